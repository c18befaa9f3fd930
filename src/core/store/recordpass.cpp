/*
 * Turns a keyed walk over a file into a cancellable job: each record read is counted, filtered,
 * handed to the hook if kept, and then reported as progress.
 */
#include "core/store/recordpass.h"

#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

JobEnd runRecordPass(RecordFile &file, const RecordPass &pass, JobProgress &progress,
                     const std::function<bool(const Record &)> &hook)
{
    Q_ASSERT(pass.key);
    progress.setTotal(pass.total > 0 ? pass.total : file.count());
    qint64 done = 0;
    JobEnd end = JobEnd::Finished;
    file.walk(
        *pass.key, pass.range,
        [&](const Record &record) {
            if (progress.cancelled()) {
                end = JobEnd::Cancelled;
                return false;
            }
            // Counted before the filter runs, so records it skips still move the progress on
            // towards the total.
            ++done;
            if ((!pass.filter || pass.filter(record)) && !hook(record)) {
                end = JobEnd::Failed;
                return false;
            }
            progress.advance(done, pass.describe ? pass.describe(record) : QString());
            return true;
        },
        pass.pageSize);
    return end;
}

} // namespace t4e
