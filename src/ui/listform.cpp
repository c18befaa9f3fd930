#include "ui/listform.h"

#include "i18n/messageservice.h"
#include "ui/entryform.h"
#include "ui/windowpositions.h"

#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace t4e {

namespace {

// While a list waits for its form: a close of the list's window closes the
// form first and is refused when the form stays open. A list window that
// deletes itself on close is deleted only once the wait is over, so that the
// list's own code still runs on a live window when the form returns.
class ListCloseGuard : public QObject
{
public:
    ListCloseGuard(QWidget *listWindow, QWidget *formWindow)
        : m_listWindow(listWindow), m_formWindow(formWindow)
    {
        m_listWindow->installEventFilter(this);
    }

    ~ListCloseGuard() override
    {
        if (!m_listWindow)
            return;
        m_listWindow->removeEventFilter(this);
        if (m_deleteAfterWait)
            m_listWindow->deleteLater();
    }

    ListCloseGuard(const ListCloseGuard &) = delete;
    ListCloseGuard &operator=(const ListCloseGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_listWindow || event->type() != QEvent::Close)
            return false;
        if (m_formWindow && m_formWindow->isVisible() && !m_formWindow->close()) {
            event->ignore();
            return true;
        }
        if (m_listWindow->testAttribute(Qt::WA_DeleteOnClose)) {
            m_listWindow->setAttribute(Qt::WA_DeleteOnClose, false);
            m_deleteAfterWait = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_listWindow;
    QPointer<QWidget> m_formWindow;
    bool m_deleteAfterWait = false;
};

FormResult resultOf(const EntryForm &form)
{
    if (form.outcome() != FormOutcome::Completed)
        return {};
    return {true, form.record()};
}

// The confirmed delete, done by the form without showing it.
FormResult deleteThroughForm(EntryForm &form, const std::optional<Record> &highlighted)
{
    if (MessageService::instance().raise(MessageId::ConfirmDelete) != MessageButton::Yes)
        return {};
    if (!form.start(FormRequest::Delete, highlighted))
        return {};
    if (!form.accept()) {
        // Refused or gone (the message has been shown): the form ends unwritten.
        form.cancel();
        return {};
    }
    return resultOf(form);
}

} // namespace

void runBesideList(std::unique_ptr<QWidget> content, QWidget *list, const QString &procedure,
                   const std::function<void(QEventLoop &loop)> &endsLoop,
                   const std::function<void()> &onEnded)
{
    QPointer<QMdiSubWindow> listWindow = qobject_cast<QMdiSubWindow *>(list->parentWidget());
    QMdiArea *area = listWindow ? listWindow->mdiArea() : nullptr;
    QPointer<QWidget> shown = content.get();
    QPointer<QWidget> window;
    if (area) {
        auto *subWindow = new QMdiSubWindow; // no delete on close: the content is read afterwards
        subWindow->setWidget(content.release());
        area->addSubWindow(subWindow);
        window = subWindow;
    } else {
        window = content.release();
    }
    window->resize(window->sizeHint());
    keepWindowGeometry(window, procedure);

    QPointer<QWidget> waiting = list;
    ListCloseGuard guard(listWindow ? static_cast<QWidget *>(listWindow) : list, window);
    list->setEnabled(false);
    window->show();
    if (area)
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(window.data()));
    else
        window->activateWindow();

    if (shown) {
        QEventLoop loop;
        QObject::connect(shown, &QObject::destroyed, &loop, &QEventLoop::quit);
        endsLoop(loop);
        loop.exec();
    }
    if (shown && onEnded)
        onEnded();
    delete window;
    if (waiting)
        waiting->setEnabled(true);
    if (area && listWindow && listWindow->isVisible())
        area->setActiveSubWindow(listWindow);
}

FormResult runListForm(std::unique_ptr<EntryForm> form, FormRequest request,
                       const std::optional<Record> &highlighted, QWidget *list, const QString &procedure)
{
    if (request == FormRequest::Delete)
        return deleteThroughForm(*form, highlighted);
    if (!form->start(request, highlighted))
        return {};

    EntryForm *shown = form.get();
    FormResult result;
    runBesideList(
        std::move(form), list, procedure,
        [shown](QEventLoop &loop) {
            if (shown->outcome() == FormOutcome::Open)
                QObject::connect(shown, &EntryForm::finished, &loop, &QEventLoop::quit);
            else
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        [&result, shown] { result = resultOf(*shown); });
    return result;
}

} // namespace t4e
