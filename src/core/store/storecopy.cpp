/*
 * Copies two record files from one store to another and then compares the counts. The target files
 * are first checked to be empty. One target transaction then takes the records page by page as a
 * walk over the source delivers them. After the commit, a separate store reopens the target for
 * the comparison.
 */
#include "core/store/storecopy.h"

#include "core/store/recordfile.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The list given to beginTransaction() names the same labels and must change with this one, since
// each label here is asked of the transaction.
constexpr FileLabel kCopied[] = {FileLabel::Payer, FileLabel::Employee};
constexpr std::size_t kRecordsPerWrite = 500;

} // namespace

StoreCopyResult copyStoreRecords(const RecordStore::LocationProvider &from,
                                 const RecordStore::LocationProvider &to)
{
    // The outcome starts as Failed, so the early returns need to set nothing.
    StoreCopyResult result;
    RecordStore source(from);
    RecordStore target(to);
    for (FileLabel label : kCopied) {
        RecordFile *file = target.open(label);
        if (!file)
            return result;
        const qint64 present = file->count();
        target.close(label);
        if (present > 0) {
            result.outcome = StoreCopyResult::Outcome::TargetNotEmpty;
            return result;
        }
    }

    std::map<FileLabel, qint64> copied;
    {
        const std::unique_ptr<RecordStore::Transaction> transaction =
            target.beginTransaction({FileLabel::Payer, FileLabel::Employee});
        if (!transaction)
            return result;
        for (FileLabel label : kCopied) {
            RecordFile *in = source.open(label);
            if (!in)
                return result;
            RecordFile *out = transaction->file(label);
            const KeyDef *key = in->layout().autoKey();
            Q_ASSERT(key);
            // With their numbers, which the target keeps; written a page at a time.
            qint64 count = 0;
            std::vector<Record> page;
            const auto writePage = [&] {
                const qsizetype written = out->insertAll(page);
                count += written;
                // A short count means a record was refused; the false result ends the copy before
                // the commit.
                const bool whole = written == qsizetype(page.size());
                page.clear();
                return whole;
            };
            const bool walked = in->walk(*key, {}, [&](const Record &record) {
                page.push_back(record);
                return page.size() < kRecordsPerWrite || writePage();
            });
            source.close(label);
            // The last call writes the remainder: 1,200 records go as 500, 500 and 200.
            if (!walked || !writePage())
                return result; // the transaction ends unwritten
            copied[label] = count;
        }
        if (!transaction->commit())
            return result;
    }

    result.payers = copied[FileLabel::Payer];
    result.recipients = copied[FileLabel::Employee];
    result.outcome = StoreCopyResult::Outcome::Copied;
    RecordStore check(to);
    for (FileLabel label : kCopied) {
        RecordFile *written = check.open(label);
        RecordFile *read = source.open(label);
        // This runs after the commit, so a mismatch or a file that won't open is reported but
        // undoes nothing.
        if (!written || !read || written->count() != copied[label] || read->count() != copied[label])
            result.outcome = StoreCopyResult::Outcome::CountsDiffer;
    }
    return result;
}

} // namespace t4e
