#pragma once

#include "core/base/jobprogress.h"
#include "core/report/pagesink.h"

#include <QString>

namespace t4e {

class RecordStore;

// The payer status report: every payer on file, one row each with its
// contact, how and whether its return was filed and its slip counts, then
// the number of payers and the sums of the two counts. No selection.

enum class PayerStatusOrder { ByName = 1, ByIdentifier = 2 };

struct PayerStatusRequest
{
    PayerStatusOrder order = PayerStatusOrder::ByName;
};

// The "Filing" and "Done?" texts of a filing method code ("1" to "4"):
// above 2 on disk, odd not yet filed; in French "Papier"/"Disq", "Oui"/"Non".
QString filingStatusText(const QString &filingMethod, bool french);
QString filingDoneText(const QString &filingMethod, bool french);

// Prints the report into `sink`. Ends Cancelled when the progress was
// cancelled (the pages made so far are in the sink), Failed when the store
// or the sink failed.
JobEnd printPayerStatus(RecordStore &store, const PayerStatusRequest &request, PageSink &sink,
                        JobProgress &progress);

} // namespace t4e
