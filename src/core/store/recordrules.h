#pragma once

#include "core/base/messageid.h"
#include "core/store/record.h"

#include <QString>
#include <optional>

namespace t4e {

// The values a new record of each file starts with, before a form shows it.
// `taxYear` is the year a new payer is prepared for.
void applyStartingValues(Record &record, const QString &taxYear);

// A field check that failed: the standard message to raise, with its
// %Field and %Message values, and the field to put the cursor in.
struct FieldCheckFailure
{
    MessageId message{};
    int field = -1;
    QString fieldName; // as the message names it: "EMP:T4E_07_RepaymentRate"
    QString detail;    // the range or the list: "0 .. 100"
};

// The checks a record must pass before it is written.
std::optional<FieldCheckFailure> checkRecord(const Record &record);

} // namespace t4e
