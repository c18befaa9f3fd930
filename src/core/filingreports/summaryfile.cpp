/*
 * Reads the fixed-length records of the summary work file and hands them one by one, as parsed
 * values, to a callback. The overall length is checked first, then for each record its type, its
 * digits and its names, and the callback sees a record only when all of these hold. The first
 * fault ends the pass with a message in both languages that gives the record number, counted from
 * 1.
 */
#include "core/filingreports/summaryfile.h"

#include "core/base/cp1252.h"
#include "core/filing/fixedlayouts.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The digits of a field as a number; nothing when it holds anything else.
std::optional<qint64> digitsOf(QByteArrayView field)
{
    // An empty field is refused instead of being read as 0, since the loop below would find
    // nothing wrong with it.
    if (field.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (char c : field) {
        // Blanks and signs are refused as well: "0012" gives 12, but "  12" gives nothing.
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A text field without its trailing blanks; nothing when it holds a byte
// that is no character of Windows-1252.
std::optional<QString> textOf(QByteArrayView field)
{
    const cp1252::Decoded decoded = cp1252::decode(field);
    if (!decoded.text)
        return std::nullopt;
    return cp1252::clipped(*decoded.text).toString();
}

BilingualText damaged(const QString &path, qint64 record, const QString &englishWhat,
                      const QString &frenchWhat)
{
    return {u"The summary file %1 is damaged: record %2, %3. Make the filing file again."_s.arg(path)
                .arg(record)
                .arg(englishWhat),
            u"Le fichier des sommaires %1 est endommagé : enregistrement %2, %3. Créez de nouveau le fichier "
            u"de production."_s.arg(path)
                .arg(record)
                .arg(frenchWhat)};
}

} // namespace

qint64 filingSummaryCount(const QByteArray &records)
{
    // Division drops a partial record at the end, so this count alone does not show that the file
    // is whole; readFilingSummaries checks the remainder itself.
    return records.size() / kSummaryWorkRecordSize;
}

std::optional<BilingualText> readFilingSummaries(const QByteArray &records, const QString &path,
                                                 const std::function<bool(const FilingSummary &)> &each)
{
    const qint64 whole = filingSummaryCount(records);
    // Checked before any record is handed out, so a file cut short yields no summaries at all.
    // With two whole records and 5 bytes more, the message names record 3 and says it ends after 5
    // bytes.
    if (const qint64 left = records.size() % kSummaryWorkRecordSize; left != 0) {
        return damaged(path, whole + 1,
                       u"it ends after %1 of its %2 bytes"_s.arg(left).arg(kSummaryWorkRecordSize),
                       u"il s'arrête après %1 de ses %2 octets"_s.arg(left).arg(kSummaryWorkRecordSize));
    }
    for (qint64 number = 1; number <= whole; ++number) {
        // The view points into `records` without copying, so the fields cut from it are good only
        // while those bytes live.
        const QByteArrayView bytes =
            QByteArrayView(records).sliced((number - 1) * kSummaryWorkRecordSize, kSummaryWorkRecordSize);
        if (sums::RCTTYPE.in(bytes) != sums::kType)
            return damaged(path, number, u"it is not a summary record"_s, u"ce n'est pas un sommaire"_s);

        FilingSummary summary;
        // The digits stand on both sides of the letters, so the first nine and the last four are
        // read apart and joined below: "123456789RP0001" gives 123456789 * 10000 + 1 =
        // 1234567890001.
        const auto number13 = digitsOf(sums::REMITTANCENUMBER.in(bytes).first(9));
        const auto last4 = digitsOf(sums::REMITTANCENUMBER.in(bytes).last(4));
        const std::pair<FixedField, Money *> amounts[] = {
            {sums::T4E_14_TOTALBENEFITSPAID, &summary.box14},  {sums::T4E_15_REGULARBENEFITS, &summary.box15},
            {sums::T4E_17_EMPLOYMENTBENEFITS, &summary.box17}, {sums::T4E_20_TUITIONTAXABLE, &summary.box20},
            {sums::T4E_21_TUITIONNONTAXABLE, &summary.box21},  {sums::T4E_22_INCOMETAX, &summary.box22},
        };
        const auto slips = digitsOf(sums::NUMBERSLIPS.in(bytes));
        const auto fileNumber = digitsOf(sums::TILVORCTDISKNUMBER.in(bytes));
        bool digitsOk = number13 && last4 && slips && fileNumber;
        // The amounts go straight into the summary, and a bad one only clears the flag, so a
        // single check after the loop covers counts and amounts alike.
        for (const auto &[field, amount] : amounts) {
            const auto cents = digitsOf(field.in(bytes));
            digitsOk = digitsOk && cents;
            if (cents)
                *amount = Money::fromCents(*cents);
        }
        if (!digitsOk)
            return damaged(path, number, u"a count or an amount is not digits"_s,
                           u"un nombre ou un montant n'est pas en chiffres"_s);
        summary.remittanceNumber = *number13 * 10000 + *last4;
        summary.slips = *slips;
        summary.fileNumber = int(*fileNumber);
        const auto identifier = textOf(sums::TILVOPAYERUSER_ID.in(bytes));
        const auto name1 = textOf(sums::SLIPNAME_01.in(bytes));
        const auto name2 = textOf(sums::SLIPNAME_02.in(bytes));
        if (!identifier || !name1 || !name2)
            return damaged(path, number, u"a name holds a byte that is no character"_s,
                           u"un nom contient un octet qui n'est pas un caractère"_s);
        summary.payerIdentifier = *identifier;
        summary.name1 = *name1;
        summary.name2 = *name2;
        // A stop asked for by the callback returns the same as a complete pass. A caller that must
        // tell the two apart has to note the stop itself, as passOverSummaries does.
        if (!each(summary))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace t4e
