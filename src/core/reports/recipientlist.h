#pragma once

#include "core/base/jobprogress.h"
#include "core/report/pagesink.h"

namespace t4e {

class RecordStore;

// The recipient list ("Employee List"): for each payer of the operator's
// selection (job 3), every recipient on file, whatever its slip holds, in
// two lines: identifier, name and SIN, address, city and country, province
// and postal code.

enum class RecipientListOrder { ByName = 1, ByIdentifier = 2 };

struct RecipientListRequest
{
    RecipientListOrder order = RecipientListOrder::ByName;
    qint32 user = 0;
};

// Prints the report into `sink`. Ends Cancelled when the progress was
// cancelled (the pages made so far are in the sink), Failed when the store
// or the sink failed.
JobEnd printRecipientList(RecordStore &store, const RecipientListRequest &request, PageSink &sink,
                          JobProgress &progress);

} // namespace t4e
