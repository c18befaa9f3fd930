#pragma once

#include "core/base/jobprogress.h"
#include "core/base/money.h"
#include "core/report/pagesink.h"

#include <QString>

namespace t4e {

class Record;
class RecordStore;

// The audit report: for each payer of the operator's selection (job 2), the
// recipients whose slips print with six fixed amount columns and a total
// line, then the payer's summary: name and address, business number,
// contact, slip count and the balance of its deductions against its
// remittances.

struct AuditRequest
{
    qint32 user = 0; // the operator whose selection it prints, and the default contact
};

// A payer's sums as the summary shows them. The names follow the summary's
// lines, which are captioned after another slip type's quantities; the
// values are the T4E boxes noted beside each.
struct AuditTotals
{
    Money gross14;             // box 14
    Money cpp16;               // box 15
    Money eiDeduction18;       // box 17
    Money pension20;           // box 20
    Money incomeTax22;         // box 22
    Money pensionAdjustment52; // box 26
    Money cpp27;               // nothing adds to it: always 0
    Money eiPayer19;           // the same as eiDeduction18
    Money deductions80;        // 16 + 27 + 18 + 19 + 22
    Money balance;             // deductions80 minus the payer's remittances
    qint32 slips = 0;
    quint32 usaAddresses = 0; // country code "USA"

    // Adds one listed recipient; `remittance` is the payer's PYR:REMITTANCE_T4.
    void add(const Record &slip, Money remittance);
};

// Prints the report into `sink`. Ends Cancelled when the progress was
// cancelled (the pages made so far are in the sink), Failed when the store
// or the sink failed.
JobEnd printAudit(RecordStore &store, const AuditRequest &request, PageSink &sink, JobProgress &progress);

} // namespace t4e
