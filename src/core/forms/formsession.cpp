/*
 * Carries one record from opening to writing. begin() opens the file and fills a loaded and a
 * working copy; the caller edits the working one, and commit() sends it through write() and
 * settle(), which brings both copies up to date with the outcome. m_pendingInsert is set while a
 * provisional record lies on file, and stays set until that record is saved, cancelled or found
 * gone. The copies and the file can be used only after begin() has returned true.
 */
#include "core/forms/formsession.h"

#include "core/base/messageservice.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

// The type held by the value picks the setter. Text always reports success here; only amounts and
// numbers can come back as not fitting.
bool storeValue(Record &record, int field, const Record::Value &value)
{
    if (const auto *text = std::get_if<QString>(&value)) {
        record.setText(field, *text);
        return true;
    }
    if (const auto *amount = std::get_if<Money>(&value))
        return record.setAmount(field, *amount);
    return record.setNumber(field, std::get<qint64>(value));
}

FormSession::FormSession(RecordStore &store, FileLabel label, FormRequest request)
    : m_store(store), m_label(label), m_request(request)
{
}

FormSession::~FormSession()
{
    // Comes before the close, because cancelling still works through the open file.
    if (m_pendingInsert)
        cancel();
    if (m_file)
        m_store.close(m_label);
}

bool FormSession::begin(const std::optional<Record> &record, const QString &taxYear, Numbering numbering)
{
    m_file = m_store.open(m_label);
    if (!m_file)
        return false;
    if (m_request == FormRequest::Insert && numbering == Numbering::AtSave) {
        m_loaded = m_file->blank();
        applyStartingValues(*m_loaded, taxYear); // its number stays 0 until the insert gives it one
    } else if (m_request == FormRequest::Insert) {
        m_loaded = m_file->primeForInsert(taxYear);
        if (!m_loaded)
            return false;
        // A row id of 0 means that nothing was reserved on file: there is nothing to cancel, and
        // write() adds the record instead of updating it.
        m_pendingInsert = m_loaded->rowId() != 0;
    } else {
        Q_ASSERT(record);
        m_loaded = *record;
    }
    m_working = m_loaded;
    return true;
}

FormSession::Commit FormSession::commit()
{
    if (m_request == FormRequest::View)
        return Commit::Written;
    std::unique_ptr<RecordStore::Transaction> together;
    if (m_companion) {
        // Begun before the record is written, so that the record and the companion's change fall
        // into one transaction over both files.
        together = m_store.beginTransaction({m_label, m_companion->file});
        if (!together)
            return Commit::Failed;
    }
    // The companion needs the record as it was before the write, and settle() replaces the loaded
    // copy later.
    const Record before = *m_loaded;
    Record written = *m_working;
    UpdateResult result = write(written);
    // The order counts: the companion runs only once the record is written, and the transaction is
    // committed only if the companion returned true. If either fails, the result becomes Failed
    // and settle() leaves the copies and a pending insert as they were.
    if (result.outcome == UpdateOutcome::Written && together &&
        !(m_companion->write(*together->file(m_companion->file), m_request, before, written) &&
          together->commit()))
        result = {UpdateOutcome::Failed, std::nullopt};
    together.reset(); // what was not committed is rolled back before any message shows
    return settle(result, written);
}

UpdateResult FormSession::write(Record &written)
{
    switch (m_request) {
    case FormRequest::View:
        break;
    case FormRequest::Delete:
        // Looked up again first, so that a record already gone is reported as vanished and not as
        // a failed delete.
        if (!m_file->fetchNumber(m_loaded->rowId())) {
            MessageService::instance().raise(
                MessageId::Vanished,
                {.file = m_file->externalName(), .errorText = u"the record is no longer on file"_s});
            return {UpdateOutcome::Vanished, std::nullopt};
        }
        return {m_store.deleteRecord(*m_loaded, false) ? UpdateOutcome::Written : UpdateOutcome::Failed,
                std::nullopt};
    case FormRequest::Insert:
        if (!m_pendingInsert) {
            // Not numbered yet, or a file without numbering: the record is added now.
            return {m_file->insert(written) ? UpdateOutcome::Written : UpdateOutcome::Failed, std::nullopt};
        }
        [[fallthrough]];
    case FormRequest::Change:
        // A reserved insert is saved as a change of its provisional record. The row id is taken
        // from the loaded copy, so the update keeps to that record whatever the working copy
        // holds.
        written.setRowId(m_loaded->rowId());
        return m_file->update(*m_loaded, written, m_conflictReport);
    }
    return {UpdateOutcome::Written, std::nullopt};
}

FormSession::Commit FormSession::settle(const UpdateResult &result, const Record &written)
{
    switch (result.outcome) {
    case UpdateOutcome::Written:
        m_pendingInsert = false;
        // Takes the copy that went through the write and not the one edited, since an insert
        // numbered at saving gives that copy its number.
        m_working = written;
        m_loaded = m_working;
        m_opened.reset();
        return Commit::Written;
    case UpdateOutcome::ChangedByOther:
        // Has to be kept before the next lines overwrite the working copy. The other station's
        // record then becomes the loaded one, so the next commit() is checked against it.
        m_ownEntries = m_working;
        m_loaded = result.current;
        m_working = result.current;
        m_opened.reset();
        return Commit::Conflict;
    case UpdateOutcome::Vanished:
        // Nothing left to cancel either.
        m_pendingInsert = false;
        return Commit::Vanished;
    // Nothing is reset, so the entries can be corrected and committed again.
    case UpdateOutcome::Duplicate:
    case UpdateOutcome::Failed:
        break;
    }
    return Commit::Failed;
}

bool FormSession::cancel()
{
    if (!m_pendingInsert)
        return true;
    // Cleared before the removal, so that neither a second call nor the destructor tries again,
    // even if the removal fails.
    m_pendingInsert = false;
    return m_file->cancelInsert(*m_loaded);
}

} // namespace t4e
