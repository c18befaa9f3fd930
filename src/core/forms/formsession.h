#pragma once

#include "core/forms/formrequest.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "core/store/recordfile.h"

#include <functional>
#include <optional>

namespace t4e {

class RecordFile;
class RecordStore;

// A value into a record field of its kind; false when it does not fit.
bool storeValue(Record &record, int field, const Record::Value &value);

// The record side of one entry form, without any widget: the record read
// when the form opened, the record being edited, and the write that OK
// makes. An insert works on the provisional record the file numbered at
// once; a change is written only if the stored record is still the one
// read (otherwise the other station's values are taken up and the user's
// own entries kept for recall); a delete takes the record's dependants
// with it.
class FormSession
{
public:
    // A change of another file that belongs to this form's write (a slip's
    // payer counters): made after the record is written, in the same
    // transaction, so that both are stored or neither. It gets the file, the
    // record as stored before and as written; false drops both.
    struct Companion
    {
        FileLabel file;
        std::function<bool(RecordFile &file, FormRequest request, const Record &before, const Record &after)>
            write;
    };
    // How an insert gets its number: reserved at once by a provisional
    // record that other stations see while the form is open, or only when
    // the record is saved (the command line, which has no form to keep open).
    enum class Numbering { Reserved, AtSave };

    FormSession(RecordStore &store, FileLabel label, FormRequest request);
    ~FormSession(); // an insert neither saved nor cancelled is cancelled
    FormSession(const FormSession &) = delete;
    FormSession &operator=(const FormSession &) = delete;

    // Opens the file and prepares the record: an insert primes a new one
    // (false when numbering failed and the user gave up); the other
    // requests work on `record`, as the caller read it.
    bool begin(const std::optional<Record> &record = std::nullopt, const QString &taxYear = {},
               Numbering numbering = Numbering::Reserved);
    void setCompanion(Companion companion) { m_companion = std::move(companion); }
    // How a change another station made first is reported; a form shows the
    // other station's values (message 8).
    void setConflictReport(ConflictReport report) { m_conflictReport = report; }

    FormRequest request() const { return m_request; }
    const Record &loaded() const { return *m_loaded; }
    Record &working() { return *m_working; }
    const Record &working() const { return *m_working; }
    // Whether the record differs from the one the form opened with.
    bool hasChanges() const { return !m_working->sameValues(m_opened ? *m_opened : *m_loaded); }
    // The form's own preparation of the record (defaults, corrections made
    // on opening) is done: what the working record holds now counts as no
    // change of the user's. The write still checks against the record read.
    void markOpened() { m_opened = m_working; }

    enum class Commit {
        Written,
        Conflict, // another station changed the record: its values are now loaded and working
        Vanished, // the record is gone
        Failed,   // refused or not written; the message has been shown
    };
    Commit commit();
    // Writes nothing; an insert's provisional record is removed.
    bool cancel();

    // The user's own entries refused by the last conflict, for recall.
    const std::optional<Record> &ownEntries() const { return m_ownEntries; }

private:
    UpdateResult write(Record &written);
    Commit settle(const UpdateResult &result, const Record &written);

    RecordStore &m_store;
    FileLabel m_label;
    FormRequest m_request;
    RecordFile *m_file = nullptr;
    std::optional<Record> m_loaded;
    std::optional<Record> m_working;
    std::optional<Record> m_ownEntries;
    std::optional<Record> m_opened; // after the form's preparation; empty: the record read
    bool m_pendingInsert = false;
    std::optional<Companion> m_companion;
    ConflictReport m_conflictReport = ConflictReport::ShowTheirs;
};

} // namespace t4e
