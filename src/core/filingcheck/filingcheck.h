#pragma once

#include "core/filingcheck/filingrules.h"

namespace t4e {

class JobProgress;
class RecordStore;

struct FilingCheckRequest
{
    qint32 user = 0; // the operator whose filing selection (job 7) is checked
    Language language = Language::English;
    qint64 onlyPayer = 0; // when not 0, that payer of the selection alone (a row checked again)
    // The schema validates the submission in documents that end, at a
    // return's end, after this many records (libxml2's memory grows with
    // the slips one validation reads).
    qint64 recordsPerDocument = 50'000;
};

struct FilingCheckResult
{
    bool ran = false; // false: the store could not be read, or the schema not loaded
    QString failure;  // why it did not run, when the store did not say it itself
    bool cancelled = false;
    qint64 payers = 0; // payers checked
    qint64 slips = 0;  // slips that print, checked
    qint64 errors = 0;
    qint64 warnings = 0;
};

// The check before filing: every payer the filing would take (the filing
// selection of `request.user`), each slip that prints and each summary built
// as the filing job builds them, every problem given to `sink` instead of
// stopping at the first; then the submission those records make, written to
// memory only and validated against the authority's schema as it is written,
// each of the schema's complaints given as the problem of the payer or slip
// whose element it is. One payer at a time: memory stays bounded whatever
// the number of slips. Cancel is heard between two payers.
FilingCheckResult runFilingCheck(RecordStore &store, const FilingCheckRequest &request, JobProgress &progress,
                                 const ProblemSink &sink);

} // namespace t4e
