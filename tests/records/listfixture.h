#pragma once

#include "core/base/messageservice.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "support/keytyping.h"
#include "support/recordingpresenter.h"
#include "widgets/services/browsewindow.h"
#include "widgets/services/entryform.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

namespace t4e::test {

// Types into a field as a user does after tabbing into it, and leaves it
// with Enter (through the completion list when it shows).
inline void typeInto(QLineEdit *editor, const QString &text)
{
    editor->setFocus(Qt::TabFocusReason);
    editor->selectAll();
    typeKeys(editor, text);
    QCompleter *completer = editor->completer();
    QTest::keyClick(completer && completer->popup()->isVisible() ? static_cast<QWidget *>(completer->popup())
                                                                 : editor,
                    Qt::Key_Return);
}

// Types into a field and leaves it with Tab, which accepts it (in the
// active window, where focus moves as it does for the user).
inline void typeAndLeave(QLineEdit *editor, const QString &text)
{
    QWidget *window = editor->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the form's window is not active");
    }
    editor->setFocus(Qt::TabFocusReason);
    editor->selectAll();
    typeKeys(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
}

// Acts on the form a list opens next, from inside the list's wait for it,
// as the user does. A form the action leaves open is cancelled afterwards
// (answering Yes to "Changes will be lost!"), so that the wait always ends.
template <typename List, typename Form>
void onNextForm(List &list, RecordingPresenter &presenter, std::function<void(Form &)> action)
{
    QPointer<List> watched = &list;
    QMetaObject::invokeMethod(
        &list,
        [watched, &presenter, action = std::move(action)] {
            Form *form = watched ? watched->openForm() : nullptr;
            QVERIFY2(form, "no form open");
            action(*form);
            if (watched && watched->openForm() && watched->openForm()->outcome() == FormOutcome::Open) {
                presenter.answers.push_front(MessageButton::Yes);
                watched->openForm()->cancel();
            }
        },
        Qt::QueuedConnection);
}

// Presses a list's button and waits until the form it opened has ended: a
// list is disabled while its form is open and given back at the form's end.
template <typename List> bool triggerAndWait(List &list, BrowseButton which)
{
    QPointer<List> watched = &list;
    if (!list.trigger(which))
        return false;
    return QTest::qWaitFor([&watched] { return !watched || watched->isEnabled(); }, 20000);
}

// A record written straight into the store, as another station would.
inline Record storeRecord(FileLabel label, const std::function<void(Record &)> &fill)
{
    RecordStore store(currentStoreLocations());
    RecordFile *file = store.open(label);
    const Record provisional = *file->primeForInsert(QStringLiteral("2008"));
    Record record = provisional;
    fill(record);
    const UpdateResult result = file->update(provisional, record);
    if (result.outcome != UpdateOutcome::Written)
        qFatal("the record was not written");
    return record;
}

inline std::optional<Record> fetchRecord(FileLabel label, qint64 number)
{
    RecordStore store(currentStoreLocations());
    return store.open(label)->fetchNumber(number);
}

} // namespace t4e::test
