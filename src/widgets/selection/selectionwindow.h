#pragma once

#include "core/selection/selectiontexts.h"
#include "core/store/recordstore.h"
#include "widgets/services/browsewindow.h"

#include <QSet>
#include <memory>
#include <optional>

class QMenu;

namespace t4e {

class RecordStore;
class TagStore;

// What the payer and recipient selections share: a list of one file with
// the tag mark in its first column, the tag buttons and the list's pop-up
// menu, Show Tagged, Continue and Cancel. The picks are the tag rows of the
// current operator for the window's job; the window keeps a copy of which
// records are tagged to paint the marks and filter the list.
//
// A left click on a row's mark flips it. Tag All and Flip All act on every
// row the list would show in its order and filter, in one batch of the tag
// file, with the busy pointer and the window repainted every 10 rows.
// Continue confirms the picks (the subclass's confirm()) and closes the
// window with their number; when nothing was chosen it asks whether to
// cancel. Cancel and Escape close it with 0.
class SelectionWindow : public BrowseWindow
{
    Q_OBJECT

public:
    ~SelectionWindow() override;

    qint16 job() const { return m_job; }
    // The number chosen when Continue closed the window; 0 otherwise.
    qint64 result() const { return m_result; }
    bool showsTaggedOnly() const { return m_taggedOnly; }
    // Whether the record (PYR:AUTOINC or EMP:AUTOINC) is tagged.
    bool isTagged(qint32 record) const { return m_tagged->contains(record); }

    QPushButton *actionButton(SelectionAction action) const;
    QMenu *popupMenu() const { return m_popup; }
    // Runs an action as its button and menu item do.
    void act(SelectionAction action);

protected:
    // The parts of the window's session, owned by the window; `tagged` is
    // shared with the list's mark column (tagMarkColumn).
    struct Session
    {
        std::unique_ptr<RecordStore> store;
        std::unique_ptr<TagStore> tags;
        std::shared_ptr<QSet<qint32>> tagged = std::make_shared<QSet<qint32>>();
        RecordFile *listed = nullptr; // the file of the list, of `store`
    };
    // Shows "Operator Required" when no operator is chosen.
    static bool operatorChosen();
    // A new selection of the current operator (now the tag user) for `job`:
    // a session with the listed file and the tag file open, and the
    // operator's previous picks of the job deleted. Nothing when a file
    // cannot be used (its message has been shown). `listedFrom` names the
    // files of the list; empty: those of the current data directory.
    static std::optional<Session> beginSelection(qint16 job, FileLabel listed,
                                                 RecordStore::LocationProvider listedFrom = {});
    // `session.tags` holds the operator's picks of `job`, already cleared
    // and pre-tagged by the caller.
    SelectionWindow(BrowseSetup setup, SelectionList kind, qint16 job, Session session);

    RecordStore &store() { return *m_store; }
    // The lookup file of the session, opened the first time an address
    // abroad needs its country; nullptr when it cannot be used.
    RecordFile *lookupFile();

    // The value stored with the record's tag.
    virtual QString tagValue(const Record &record) const = 0;
    // Whether the job lists the record at all.
    virtual bool listedForJob(const Record &record) const = 0;
    // Confirms the picks: the number chosen, -1 when the store failed.
    virtual qint64 confirm() = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tagHighlighted(SelectionAction action);
    void actOnAllShown(SelectionAction action);
    void moveToTag(bool backward);
    void toggleShowTagged();
    void continueWithPicks();
    void redisplay();

    SelectionList m_list;
    qint16 m_job;
    Language m_language;
    RecordStore *m_store;
    RecordFile *m_lookup = nullptr;
    bool m_lookupTried = false;
    TagStore *m_tags;
    std::shared_ptr<QSet<qint32>> m_tagged;
    bool m_taggedOnly = false;
    qint64 m_result = 0;
    QPushButton *m_actionButtons[int(SelectionAction::Continue) + 1] = {};
    QMenu *m_popup = nullptr;
};

// The first column of both selection lists: the tag mark, a check mark for
// a tagged record and a blank image otherwise.
BrowseColumn tagMarkColumn(std::shared_ptr<const QSet<qint32>> tagged);

// The id a tag row holds for a listed record: its auto number
// (PYR:AUTOINC or EMP:AUTOINC).
qint32 taggedId(const Record &record);

} // namespace t4e
