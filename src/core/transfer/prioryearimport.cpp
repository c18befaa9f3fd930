/*
 * Copies last year's payers and recipients into this year's files, adjusting them on the way.
 * importPriorYear() walks the old payers by number, converts each to the current layout and passes
 * it through carryPayerForward(), then does the same for its recipients with carrySlipForward().
 * The finished group goes to a PayerWriter, which renumbers it, recounts the payer's counters and
 * commits in batches. The option bytes let the user's choices travel as one value.
 */
#include "core/transfer/prioryearimport.h"

#include "core/records/payercounters.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/payerwriter.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr quint8 kYearBit = 1;
constexpr quint8 kMoneyBit = 2;
constexpr quint8 kEmptySlipsBit = 4;

// Enough records per commit that the commits over two files (each some
// tens of milliseconds of syncs) do not dominate; few enough that a station
// waiting for the files waits a second or two, well inside its 10 s.
constexpr int kImportRecordsPerFlush = 50'000;

QString yearBefore(const QString &taxYear)
{
    return QString::number(taxYear.toInt() - 1);
}

// Filing method codes: "1" paper, "2" paper filed, "3" disk, "4" disk filed.
QString unfiledMethod(const QString &method)
{
    // Drops the filed state but keeps the medium: "4" becomes "3" and "2" becomes "1". An empty
    // method becomes "1" too.
    return method > u"2"_s ? u"3"_s : u"1"_s;
}

void toZero(Record &record, int field)
{
    if (record.layout().fields[std::size_t(field)].isAmount())
        record.setAmount(field, Money());
    else
        record.setNumber(field, 0);
}

} // namespace

quint8 packPriorYearOptions(const PriorYearOptions &options)
{
    // All three options on give 1 + 2 + 4 = 7; with only the money option off the byte is 5.
    return quint8((options.yearToCurrent ? kYearBit : 0) | (options.moneyToZero ? kMoneyBit : 0) |
                  (options.dropEmptySlips ? kEmptySlipsBit : 0));
}

PriorYearOptions unpackPriorYearOptions(quint8 packed)
{
    return {(packed & kYearBit) != 0, (packed & kMoneyBit) != 0, (packed & kEmptySlipsBit) != 0};
}

void carryPayerForward(Record &payer, const PriorYearOptions &options, const QString &taxYear)
{
    payer.setNumber(pyr::NUMBERONFILE, 0);
    payer.setNumber(pyr::NUMBERSLIPST4E, 0);
    // Years are compared as their four characters.
    if (options.yearToCurrent && payer.clippedText(pyr::YEAR) < taxYear) {
        payer.setText(pyr::SUMMARYTYPE, u"0");
        payer.setText(pyr::FILINGMETHOD, unfiledMethod(payer.clippedText(pyr::FILINGMETHOD)));
        payer.setText(pyr::YEAR, taxYear);
    }
    // Reached with an earlier year only when the year option is off, as the branch above has
    // already set taxYear. With taxYear "2008", a payer of "2005" becomes "2007".
    if (payer.clippedText(pyr::YEAR) < taxYear)
        payer.setText(pyr::YEAR, yearBefore(taxYear));
    if (options.moneyToZero)
        toZero(payer, pyr::REMITTANCE_T4);
}

bool carrySlipForward(Record &slip, const QString &sourcePayerYear, const PriorYearOptions &options,
                      const QString &taxYear)
{
    // Read before the clearing below, which sets the same field to 0; read afterwards, each
    // cleared slip would look empty and be dropped.
    const bool wasEmpty = slip.number(emp::PRINT_T4E) == 0;
    if (options.moneyToZero && sourcePayerYear < taxYear) {
        for (int box : totalledBoxes())
            toZero(slip, box);
        slip.setNumber(emp::PRINT_T4E, 0);
    }
    return !(options.dropEmptySlips && wasEmpty);
}

TransferResult importPriorYear(RecordStore &source, RecordStore &destination, const PriorYearOptions &options,
                               const QString &taxYear, JobProgress &progress)
{
    RecordFile *oldPayers = source.open(FileLabel::Payer2007);
    RecordFile *oldRecipients = oldPayers ? source.open(FileLabel::Employee2007BC) : nullptr;
    // The empty result carries its default end, JobEnd::Failed, with nothing written.
    if (!oldRecipients)
        return {};
    PayerWriter writer(destination, PayerWriter::Counters::Recount, kImportRecordsPerFlush);
    if (!writer.open())
        return {};

    const qint64 total = oldPayers->count();
    progress.setTotal(total);
    progress.advance(0, {});
    const FileLayout &payerLayout = layoutOf(FileLabel::Payer);
    const FileLayout &slipLayout = layoutOf(FileLabel::Employee);
    const KeyDef &byPayer = *oldRecipients->layout().key(u"KeyPayer");
    qint64 done = 0;
    bool failed = false;
    bool cancelled = false;
    oldPayers->setQuickScan(true);
    oldRecipients->setQuickScan(true);
    const bool read = oldPayers->walk(*oldPayers->layout().key(u"KeyAutoInc"), {}, [&](const Record &old) {
        if (progress.cancelled()) {
            cancelled = true;
            return false;
        }
        Record payer = copiedInto(old, payerLayout);
        carryPayerForward(payer, options, taxYear);
        // Taken from the old record, because the copy may already bear the new year, and then its
        // recipients' amounts would not be cleared.
        const QString oldYear = old.clippedText(pyr::YEAR);
        QList<Record> slips;
        const bool slipsRead =
            oldRecipients->walk(byPayer, {old.number(pyr::AUTOINC)}, [&](const Record &oldSlip) {
                Record slip = copiedInto(oldSlip, slipLayout);
                if (carrySlipForward(slip, oldYear, options, taxYear))
                    slips << slip;
                return true;
            });
        // Recipients left out above are not in the list, so the recounted counters cover only
        // those copied.
        if (!slipsRead || !writer.add(payer, slips)) {
            failed = true;
            return false;
        }
        progress.advance(++done, payer.clippedText(pyr::SLIPNAME_01));
        return true;
    });
    // A walk cut short by a cancel is not a read failure, so the payers written so far are
    // reported as cancelled, not failed.
    return writer.finish(failed || (!read && !cancelled), cancelled);
}

} // namespace t4e
