#pragma once

// What the tests of a desktop job share: the windows it opens found as a
// user sees them, the selection window answered as a user would, and a
// printer that hands what it was sent to the test.

#include "support/visiblewindow.h"
#include "widgets/report/reportrunner.h"
#include "widgets/selection/recipientselectionwindow.h"
#include "widgets/selection/selectionwindow.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace t4e::test {

// Continues the job's selection window once it shows, every recipient
// tagged in the recipient window; seen() names the window's class once it
// has shown.
class SelectionAnswer
{
public:
    SelectionAnswer() : m_seen(std::make_shared<QString>())
    {
        m_watch.setInterval(20);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            SelectionWindow *window = visibleWindow<SelectionWindow>();
            if (!window)
                return;
            m_watch.stop();
            *m_seen = QString::fromLatin1(window->metaObject()->className());
            if (qobject_cast<RecipientSelectionWindow *>(window))
                window->act(SelectionAction::TagAll);
            window->act(SelectionAction::Continue);
        });
        m_watch.start();
    }

    std::shared_ptr<const QString> seen() const { return m_seen; }

private:
    QTimer m_watch;
    std::shared_ptr<QString> m_seen;
};

// A printer that is installed and passes every run's pages to `printed`.
inline ReportRequest::Printer
recordingPrinter(std::function<void(const std::vector<ReportPage> &pages, const PrintOrder &order)> printed)
{
    ReportRequest::Printer printer;
    printer.anyInstalled = [] { return true; };
    printer.print = [printed = std::move(printed)](const std::vector<ReportPage> &pages,
                                                   const PrintOrder &order, QString *) {
        printed(pages, order);
        return true;
    };
    return printer;
}

} // namespace t4e::test
