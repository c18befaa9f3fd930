#pragma once

#include "core/filing/filingrecords.h"
#include "core/filingcheck/filingproblem.h"

#include <functional>

namespace t4e {

using ProblemSink = std::function<void(const FilingProblem &)>;

// Whose record a problem is found in: payer 0 for the transmitter,
// recipient 0 for a payer's own record.
struct ProblemPlace
{
    qint64 payer = 0;
    QString payerName;
    qint64 recipient = 0;
    QString recipientName;

    static ProblemPlace ofPayer(const Record &payer);
    static ProblemPlace ofPayer(const RecordRow &payer);
    static ProblemPlace ofSlip(const Record &recipient, const Record &payer);
    // A slip of the payer whose place is known (its name read once).
    static ProblemPlace ofSlip(const RecordRow &recipient, const ProblemPlace &payer);
};

// The checks of each record of a filing. Each builds the record exactly as
// the filing job does (the same builders of filingrecords.h, so every value
// the job refuses is reported here, as an error of the filing job), then
// applies the authority's rules the job does not enforce. Every problem
// goes to `sink`; the record built is returned for the schema pass (usable
// only when it has no rejections()). The same rules from a record or from
// the row of a walk that holds it, as the filing job builds from either.
FixedRecord checkTransmitter(const Record &transmitter, QStringView province, QStringView country,
                             Language language, const ProblemSink &sink);
FixedRecord checkSlip(const Record &recipient, const Record &payer, Language language,
                      const ProblemSink &sink);
// `place` is the slip's (ProblemPlace::ofSlip), `businessNumber` its payer's.
FixedRecord checkSlip(const RecordRow &recipient, qint64 businessNumber, const ProblemPlace &place,
                      Language language, const ProblemSink &sink);
FixedRecord checkSummary(const Record &payer, const OperatorContact &contact, const SummaryTotals &totals,
                         Language language, const ProblemSink &sink);
FixedRecord checkSummary(const RecordRow &payer, const OperatorContact &contact, const SummaryTotals &totals,
                         Language language, const ProblemSink &sink);

// The problem of a record that has no transmitter, of a payer with no slip
// to print, and of a summary count beyond its digits.
FilingProblem missingTransmitterProblem(Language language);
FilingProblem noPrintableSlipProblem(const Record &payer, Language language);
void checkSummaryCount(qint64 summaries, Language language, const ProblemSink &sink);

} // namespace t4e
