#pragma once

#include "core/base/jobprogress.h"
#include "core/store/record.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace t4e {

class RecordFile;
struct KeyDef;

// A pass over one key of one file, the way reports and batch jobs read:
// the leading components of the key held to `range`, records in key order,
// a filter that skips records, and a hook per record kept. It reads a page
// at a time, so it never holds the whole file.
struct RecordPass
{
    const KeyDef *key = nullptr;
    QVariantList range{};
    std::function<bool(const Record &)> filter{};      // empty: every record
    std::function<QString(const Record &)> describe{}; // the progress line; empty: none
    int pageSize = 100;
    qint64 total = 0; // steps for the thermometer; 0: the file's record count
};

// Runs the pass, calling `hook` for each record the filter keeps; the hook
// returns false to end the pass as failed. Stops before the next record
// once the user cancelled; the hook is not called again.
JobEnd runRecordPass(RecordFile &file, const RecordPass &pass, JobProgress &progress,
                     const std::function<bool(const Record &)> &hook);

} // namespace t4e
