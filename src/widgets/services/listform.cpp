#include "widgets/services/listform.h"

#include "core/base/messageservice.h"
#include "widgets/services/entryform.h"
#include "widgets/services/windowpositions.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace t4e {

namespace {

// A window shown beside its list, from its opening to its end. The list is
// disabled meanwhile; a close of the list's window closes this window first
// and is refused when it stays open. A list window that deletes itself on
// close is deleted only after the end, so that the list's own code still
// runs on a live window when the window it waited for ends.
class BesideList : public QObject
{
public:
    BesideList(QWidget *content, QWidget *window, QWidget *list, QWidget *listWindow, QMdiArea *area,
               std::function<void()> onEnded)
        : QObject(list), m_content(content), m_window(window), m_list(list), m_listWindow(listWindow),
          m_area(area), m_onEnded(std::move(onEnded))
    {
        setObjectName(kObjectName);
        m_listWindow->installEventFilter(this);
        // Gone without ending (its window closed by the frame): the list is
        // given back all the same.
        connect(content, &QObject::destroyed, this, &BesideList::end);
    }

    // Ends once: reads the content, removes its window, gives the list back.
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_listWindow)
            m_listWindow->removeEventFilter(this);
        if (m_content && m_onEnded)
            m_onEnded();
        if (m_window)
            m_window->deleteLater(); // the content may still be on the stack of its own signal
        if (m_list)
            m_list->setEnabled(true);
        if (m_area && m_listWindow && m_listWindow->isVisible())
            m_area->setActiveSubWindow(static_cast<QMdiSubWindow *>(m_listWindow.data()));
        if (m_deleteListAfter && m_listWindow)
            m_listWindow->deleteLater();
        deleteLater();
    }

    // The list is being destroyed: its window goes at once, unread, while
    // the session it reads through is still there.
    void destroyWithList()
    {
        m_ended = true;
        if (m_listWindow)
            m_listWindow->removeEventFilter(this);
        delete m_window.data();
        delete this;
    }

    static constexpr const char *kObjectName = "t4e_beside_list";

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_listWindow || event->type() != QEvent::Close || m_ended)
            return false;
        if (m_window && m_window->isVisible() && !m_window->close()) {
            event->ignore();
            return true;
        }
        if (m_listWindow->testAttribute(Qt::WA_DeleteOnClose)) {
            m_listWindow->setAttribute(Qt::WA_DeleteOnClose, false);
            m_deleteListAfter = true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_listWindow;
    QPointer<QMdiArea> m_area;
    std::function<void()> m_onEnded;
    bool m_ended = false;
    bool m_deleteListAfter = false;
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

void destroyWindowBesideList(QWidget *list)
{
    const QList<QObject *> children = list->children();
    for (QObject *child : children) {
        if (child->objectName() == QLatin1StringView(BesideList::kObjectName))
            static_cast<BesideList *>(child)->destroyWithList();
    }
}

void runBesideList(std::unique_ptr<QWidget> content, QWidget *list, const QString &procedure,
                   const std::function<void(const std::function<void()> &end)> &connectEnd,
                   std::function<void()> onEnded)
{
    QMdiSubWindow *listSubWindow = qobject_cast<QMdiSubWindow *>(list->parentWidget());
    QMdiArea *area = listSubWindow ? listSubWindow->mdiArea() : nullptr;
    QWidget *shown = content.get();
    QWidget *window = nullptr;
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

    auto *beside =
        new BesideList(shown, window, list, listSubWindow ? static_cast<QWidget *>(listSubWindow) : list,
                       area, std::move(onEnded));
    // Queued: the content's signal returns first, then the window goes.
    QPointer<BesideList> ending = beside;
    connectEnd([ending] {
        if (ending)
            QMetaObject::invokeMethod(ending, &BesideList::end, Qt::QueuedConnection);
    });
    list->setEnabled(false);
    window->show();
    if (area)
        area->setActiveSubWindow(static_cast<QMdiSubWindow *>(window));
    else
        window->activateWindow();
}

void runListForm(std::unique_ptr<EntryForm> form, FormRequest request,
                 const std::optional<Record> &highlighted, QWidget *list, const QString &procedure,
                 FormDone done)
{
    if (request == FormRequest::Delete) {
        done(deleteThroughForm(*form, highlighted));
        return;
    }
    if (!form->start(request, highlighted)) {
        done({});
        return;
    }
    EntryForm *shown = form.get();
    runBesideList(
        std::move(form), list, procedure,
        [shown](const std::function<void()> &end) {
            if (shown->outcome() == FormOutcome::Open)
                QObject::connect(shown, &EntryForm::finished, shown, end);
            else
                end(); // ended while it opened
        },
        [shown, done = std::move(done)] { done(resultOf(*shown)); });
}

} // namespace t4e
