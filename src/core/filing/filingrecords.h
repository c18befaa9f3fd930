#pragma once

#include "core/base/language.h"
#include "core/filing/fixedrecord.h"
#include "core/store/record.h"
#include "core/store/recordrow.h"

#include <QList>

namespace t4e {

// The records of the fixed-format filing file, built from the program's
// records. Each builder returns the record with the first value it could
// not write (FixedRecord::rejected()), named in `language`.

// The contact of the current operator: given name, one blank and surname,
// cut to 22 characters, with the operator's telephone. Blank and 0 without
// an operator.
struct OperatorContact
{
    QString name;
    qint64 phone = 0;
};
OperatorContact operatorContact(const std::optional<Record> &user);

// The transmitter record, its summary count left blank until the end.
// `province` and `country` are the codes of its Lookup records, empty when
// a record is missing.
FixedRecord transmitterRecord(const Record &transmitter, QStringView province, QStringView country,
                              Language language);
// The summary count patched into a transmitter record already written: the
// six digits of RCT:SUMMARYCOUNT, refused (rejected()) beyond them rather
// than spilling into the transmitter's name.
FixedRecord summaryCountField(qint64 summaries, Language language);

// The other-information amounts of a slip in the six slots, by box order:
// codes 18, 24, 26, 27, 30, 33 and 36, those above zero, the first six.
struct OtherAmount
{
    int code;
    Money amount;
};
QList<OtherAmount> otherInformationSlots(const Record &recipient);

// One slip record of a recipient of the payer whose business number is given.
// The same rules from a record or from the row of a walk that holds it.
FixedRecord slipRecord(const Record &recipient, qint64 businessNumber, Language language);
FixedRecord slipRecord(const RecordRow &recipient, qint64 businessNumber, Language language);

// The payer's totals, summed from the slips written.
struct SummaryTotals
{
    Money box14, box15, box17, box20, box21, box22, box23, box24;
    qint64 slips = 0;
    void add(const Record &recipient);
    void add(const RecordRow &recipient);
};

// The summary record with its bookkeeping group: 532 bytes, the first 432
// of which go into the filing file.
FixedRecord summaryRecord(const Record &payer, const OperatorContact &contact, const SummaryTotals &totals,
                          Language language);
FixedRecord summaryRecord(const RecordRow &payer, const OperatorContact &contact, const SummaryTotals &totals,
                          Language language);

} // namespace t4e
