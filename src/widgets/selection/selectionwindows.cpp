#include "widgets/selection/selectionwindows.h"

#include "widgets/selection/payerselectionwindow.h"
#include "widgets/selection/recipientselectionwindow.h"
#include "widgets/services/hostwindow.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Shows the window in its host and waits in a loop of its own until it
// closes; the host deletes it once closed.
qint64 waitForSelection(SelectionWindow *window, const QString &procedure)
{
    if (!window)
        return 0;
    qint64 result = 0;
    // The one nested loop a job keeps: its steps (file name, selection, the
    // passes) run in order in one call. Forms of the lists end on their own
    // meanwhile, since no list waits in a loop.
    QEventLoop loop;
    QObject::connect(window, &BrowseWindow::finished, &loop, [&result, &loop, window] {
        result = window->result();
        loop.quit();
    });
    // A window destroyed without closing (the frame going) ends the wait too.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    showInHost(window, procedure);
    loop.exec();
    return result;
}

} // namespace

qint64 runTagPayers(qint16 job, bool preTag, RecordStore::LocationProvider listedFrom)
{
    return waitForSelection(PayerSelectionWindow::open(job, preTag, std::move(listedFrom)), u"TagPayers"_s);
}

qint64 runTagRecipients(qint16 job)
{
    return waitForSelection(RecipientSelectionWindow::open(job), u"TagRecipients"_s);
}

} // namespace t4e
