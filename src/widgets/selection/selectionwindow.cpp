/*
 * Keeps an operator's picks for one job in step across three places: the tag rows in the store, a
 * set of tagged ids in memory, and the list that paints marks from that set. A subclass first gets
 * a session from beginSelection and passes it to the constructor, which loads the set and installs
 * the filter. Buttons, pop-up menu and clicks on a mark meet in act(), which writes the tag file
 * first and then brings the set and the list up to date. Continue calls the subclass's confirm()
 * and stores the result before the window closes, because whoever handles finished reads it then.
 */
#include "widgets/selection/selectionwindow.h"

#include "core/base/messageservice.h"
#include "core/forms/browsepager.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kMarkSize = 16;   // pixels
constexpr int kYieldEvery = 10; // rows between two turns of the event loop

// The order of the list's pop-up menu; nothing marks a separator.
constexpr std::optional<SelectionAction> kPopupOrder[] = {
    SelectionAction::TagOne,  SelectionAction::UntagOne, SelectionAction::FlipOne, std::nullopt,
    SelectionAction::TagAll,  SelectionAction::UntagAll, SelectionAction::FlipAll, std::nullopt,
    SelectionAction::PrevTag, SelectionAction::NextTag,
};

QPixmap checkMark()
{
    QPixmap mark(kMarkSize, kMarkSize);
    // A new pixmap has undefined content, so it must be cleared before anything is painted on it.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return mark;
}

// The blank has the size of the check mark, so a cell is laid out alike whether its record is
// tagged or not.
QPixmap blankMark()
{
    QPixmap mark(kMarkSize, kMarkSize);
    mark.fill(Qt::transparent);
    return mark;
}

// Keeps the window painting while a long action runs, without taking the
// user's input meanwhile.
void yieldToPainting()
{
    // Timers and other events still run here; only user input is held back, and Qt delivers it on
    // a later ordinary turn of the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The marks, the filter and the tag rows all use this one id, so they must all obtain it here. The
// auto number is narrowed to 32 bits, the width of the ids in the set.
qint32 taggedId(const Record &record)
{
    return qint32(record.number(record.layout().autoField()));
}

// The column shares the set instead of copying it, so a later change to the picks shows at the
// next paint. Both images are made once and kept by the function.
BrowseColumn tagMarkColumn(std::shared_ptr<const QSet<qint32>> tagged)
{
    BrowseColumn column;
    column.width = 3;
    column.alignment = Qt::AlignCenter;
    // Made with the window's column, while the application that draws them lives.
    column.decoration = [tagged, checked = checkMark(),
                         blank = blankMark()](const Record &record) -> QVariant {
        return tagged->contains(taggedId(record)) ? checked : blank;
    };
    return column;
}

// The initializer list takes plain pointers out of the session before the body moves it into the
// holder. Moving a unique_ptr leaves its object where it is, so m_store and m_tags stay valid.
SelectionWindow::SelectionWindow(BrowseSetup setup, SelectionList kind, qint16 job, Session session)
    : BrowseWindow(std::move(setup), nullptr), m_list(kind), m_job(job), m_language(BrowseWindow::language()),
      m_store(session.store.get()), m_tags(session.tags.get()), m_tagged(session.tagged)
{
    // The session outlives the list's pager and model, which read its files.
    struct Holder : QObject
    {
        Session session;
    };
    // Members of this class would be destroyed before the base class's pager. A child object is
    // deleted only in QWidget's destructor, after the pager has gone.
    auto *holder = new Holder;
    holder->session = std::move(session);
    holder->setParent(this);

    *m_tagged = m_tags->taggedRecords(m_job);
    // The function reads m_taggedOnly and the set on each call, so a change of either needs no new
    // filter, only another reading of the list.
    pager().setFilter([this](const Record &record) {
        return listedForJob(record) && (!m_taggedOnly || isTagged(taggedId(record)));
    });

    // The tag actions beside the list, Continue before Cancel.
    for (int i = 0; i <= int(SelectionAction::Continue); ++i) {
        // The cast needs the actions to be numbered from 0 without gaps up to Continue; the same
        // numbers index m_actionButtons.
        const auto action = SelectionAction(i);
        m_actionButtons[i] = addButton(selectionActionCaption(action), [this, action] { act(action); });
        m_actionButtons[i]->setObjectName(u"selectionAction%1"_s.arg(i));
    }

    m_popup = new QMenu(this);
    for (const std::optional<SelectionAction> &action : kPopupOrder) {
        if (!action) {
            m_popup->addSeparator();
            continue;
        }
        m_popup->addAction(selectionActionCaption(*action).in(m_language), this,
                           [this, which = *action] { act(which); });
    }
    list()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list(), &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The row under the pointer becomes current before the menu opens, so its actions apply to
        // that row. A click below the last row leaves the highlight alone.
        const QModelIndex index = list()->indexAt(position);
        if (index.isValid())
            pager().setCurrent(index.row());
        m_popup->popup(list()->viewport()->mapToGlobal(position));
    });

    // Escape is Cancel while the focus is in this window (not in another
    // child of the frame).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { trigger(BrowseButton::Close); });
}

SelectionWindow::~SelectionWindow() = default;

bool SelectionWindow::operatorChosen()
{
    const Globals values = globals();
    if (values.user != 0)
        return true;
    MessageService::instance().show(operatorRequiredMessage(values.language()));
    return false;
}

std::optional<SelectionWindow::Session>
SelectionWindow::beginSelection(qint16 job, FileLabel listed, RecordStore::LocationProvider listedFrom)
{
    // The tag user is set before the tag file is opened and cleared, so that the picks deleted are
    // those of the current operator.
    setTagUser(globals().user);
    Session session;
    session.store =
        std::make_unique<RecordStore>(listedFrom ? std::move(listedFrom) : currentStoreLocations());
    session.listed = session.store->open(listed);
    if (!session.listed)
        return std::nullopt;
    // Both files are opened before anything is deleted: a failure here or above returns with the
    // previous picks untouched, and the local session closes what it had opened.
    session.tags = std::make_unique<TagStore>(*session.store);
    if (!session.tags->isOpen())
        return std::nullopt;
    // Every selection starts empty; the pointer is busy while it clears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    session.tags->clearTags(job);
    QApplication::restoreOverrideCursor();
    return session;
}

// A failed opening is remembered like a good one, so later calls return nullptr without trying
// again.
RecordFile *SelectionWindow::lookupFile()
{
    if (!m_lookupTried) {
        m_lookupTried = true;
        m_lookup = m_store->open(FileLabel::Lookup);
    }
    return m_lookup;
}

QPushButton *SelectionWindow::actionButton(SelectionAction action) const
{
    return m_actionButtons[int(action)];
}

void SelectionWindow::act(SelectionAction action)
{
    // The pop-up menu and a click on a mark come here without a check of their own.
    if (!isEnabled())
        return;
    switch (action) {
    case SelectionAction::TagOne:
    case SelectionAction::UntagOne:
    case SelectionAction::FlipOne:
        tagHighlighted(action);
        break;
    case SelectionAction::PrevTag:
    case SelectionAction::NextTag:
        moveToTag(action == SelectionAction::PrevTag);
        break;
    case SelectionAction::TagAll:
    case SelectionAction::UntagAll:
    case SelectionAction::FlipAll:
        actOnAllShown(action);
        break;
    case SelectionAction::ShowTagged:
        toggleShowTagged();
        break;
    case SelectionAction::Continue:
        continueWithPicks();
        break;
    }
}

void SelectionWindow::tagHighlighted(SelectionAction action)
{
    const Record *highlighted = pager().currentRecord();
    if (!highlighted)
        return;
    const qint32 id = taggedId(*highlighted);
    if (action == SelectionAction::TagOne)
        m_tags->tagRecord(m_job, id, tagValue(*highlighted));
    else if (action == SelectionAction::UntagOne)
        m_tags->untagRecord(m_job, id);
    else
        m_tags->flipTag(m_job, id, tagValue(*highlighted));
    // The mark shows what the file holds, also when a write failed.
    if (m_tags->isTagged(m_job, id))
        m_tagged->insert(id);
    else
        m_tagged->remove(id);
    // Under Show Tagged the filter may no longer accept this row, so the pager has to refresh, not
    // just the mark.
    pager().refresh();
}

void SelectionWindow::actOnAllShown(SelectionAction action)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Untag All clears the job's picks even where the list does not show them, while the other two
    // act on the shown rows. With only tagged rows shown, Flip All therefore untags them.
    if (action == SelectionAction::UntagAll) {
        m_tags->clearTags(m_job, yieldToPainting);
    } else {
        // The rows are read first, so that the batch does not move the walk.
        QList<TagStore::Pick> picks;
        pager().forEachShown([&](const Record &record) {
            picks.append({taggedId(record), tagValue(record)});
            // With 25 rows the window gets its turn after the 10th and the 20th.
            if (picks.size() % kYieldEvery == 0)
                yieldToPainting();
            return true;
        });
        if (action == SelectionAction::TagAll)
            m_tags->tagRecords(m_job, picks, yieldToPainting);
        else
            m_tags->flipTags(m_job, picks, yieldToPainting);
    }
    *m_tagged = m_tags->taggedRecords(m_job);
    QApplication::restoreOverrideCursor();
    redisplay();
}

void SelectionWindow::moveToTag(bool backward)
{
    if (pager().moveToMatch([this](const Record &record) { return isTagged(taggedId(record)); }, backward))
        return;
    MessageService::instance().show(noMoreTaggedMessage(m_list, m_language));
    list()->setFocus();
}

void SelectionWindow::toggleShowTagged()
{
    // The title says what the list is about to show.
    setWindowTitle(selectionShowTitle(m_list, m_job, m_language, !m_taggedOnly));
    // The flag must change before the filter is set again, since the filter reads it. The button
    // then offers the opposite view: Show All while only tagged rows are listed.
    m_taggedOnly = !m_taggedOnly;
    actionButton(SelectionAction::ShowTagged)
        ->setText((m_taggedOnly ? showAllCaption() : selectionActionCaption(SelectionAction::ShowTagged))
                      .in(m_language));
    pager().setFilter(pager().filter()); // the same rule, read again
    // The highlighted record may have dropped out under the new rule; the list then starts at its
    // first row.
    if (!pager().currentRecord())
        pager().first();
    list()->setFocus();
}

// A negative count keeps the window open, 0 closes it only after a Yes, and a positive count
// closes it at once.
void SelectionWindow::continueWithPicks()
{
    const qint64 chosen = confirm();
    if (chosen < 0) {
        // The store's message has been shown; the picks stay for another try.
        list()->setFocus();
        return;
    }
    if (chosen == 0 &&
        MessageService::instance().show(noRecordsSelectedQuestion(m_language)) != MessageButton::Yes) {
        list()->setFocus();
        return;
    }
    // This must precede the closing, which emits finished: the waiting caller reads result() in
    // that signal's handler.
    m_result = chosen;
    trigger(BrowseButton::Close);
}

void SelectionWindow::redisplay()
{
    pager().refresh();
    list()->setFocus();
}

bool SelectionWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A left click on a row's tag mark flips that row.
    if (watched == list()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *click = static_cast<QMouseEvent *>(event);
        const QModelIndex index = list()->indexAt(click->position().toPoint());
        // Column 0 is the first column in the current tab's order, so each tab must put the mark
        // there.
        if (click->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
            pager().setCurrent(index.row());
            act(SelectionAction::FlipOne);
            // The press is used up here, so the table does not handle it as well. Everything else
            // goes on to the base class, which needs the resizes, wheel turns and keys.
            return true;
        }
    }
    return BrowseWindow::eventFilter(watched, event);
}

} // namespace t4e
