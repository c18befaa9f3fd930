#pragma once

#include "core/base/language.h"
#include "core/base/money.h"

#include <QString>
#include <functional>
#include <optional>

namespace t4e {

// One summary of the filing as the summary work file "RCSumsT4E" holds it:
// the fields the filing reports print, their digits read as numbers.
struct FilingSummary
{
    QString payerIdentifier; // the payer's own identifier (TILVOPAYERUSER_ID)
    QString name1;
    QString name2;
    qint64 remittanceNumber = 0; // the 13 digits of "#########RP####", 0 when none
    qint64 slips = 0;
    Money box14, box15, box17, box20, box21, box22;
    int fileNumber = 0; // the number of the filing file, 1 for "TERCTTAX.001"
};

// A pass over the records of the summary work file (`records`, the file's
// bytes; `path` names it in a message) in file order, which is the order of
// the filing. `each` returns false to stop. Nothing when the records went
// through (or `each` stopped them); otherwise why they cannot be read (a
// length that is no whole number of records, a record of another type, a
// count or amount that is not digits), in both languages: a damaged file
// is never printed as far as it happens to read.
std::optional<BilingualText> readFilingSummaries(const QByteArray &records, const QString &path,
                                                 const std::function<bool(const FilingSummary &)> &each);

// The number of summary records in the bytes of the file.
qint64 filingSummaryCount(const QByteArray &records);

} // namespace t4e
