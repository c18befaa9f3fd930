/*
 * Rebuilds each payer's two slip counters from the recipient file and lists the payers whose
 * stored values disagree. recountPayers loads the payers into a map first, because the slip pass
 * needs it to tell a counted slip from an orphan, and compares the two sides last. repairCounters
 * runs the same recount inside a batch on the payer file and writes back only the differences.
 */
#include "core/integrity/countercheck.h"

#include "core/records/payercounters.h"
#include "core/store/recordfile.h"

#include <map>

namespace t4e {

namespace {

struct StoredPayer
{
    QString name;
    qint64 onFile = 0;
    qint64 slips = 0;
};

} // namespace

CounterFindings recountPayers(RecordFile *payers, RecordFile *recipients)
{
    CounterFindings findings;
    std::map<qint64, StoredPayer> stored;
    if (payers) {
        findings.ok = payers->walk(*payers->layout().key(u"KeyAutoInc"), {}, [&](const Record &payer) {
            stored[payer.number(pyr::AUTOINC)] = {payer.clippedText(pyr::SLIPNAME_01),
                                                  payer.number(pyr::NUMBERONFILE),
                                                  payer.number(pyr::NUMBERSLIPST4E)};
            return true;
        });
    }

    std::map<qint64, SlipTotals> counted;
    if (recipients && findings.ok) {
        findings.ok = recipients->walk(*recipients->layout().key(u"KeyPayer"), {}, [&](const Record &slip) {
            const qint64 payer = slip.number(emp::PAYERAUTOINC);
            // Keeps `counted` free of payers that do not exist. When `payers` is null, `stored` is
            // empty and every slip becomes an orphan.
            if (stored.count(payer))
                addSlip(counted[payer], slip);
            else
                findings.orphans.append({slip.number(emp::AUTOINC), payer, slip.clippedText(emp::NAME_01)});
            return true;
        });
    }

    for (const auto &[id, payer] : stored) {
        findings.payers.insert(id);
        // A payer without slips has no entry in `counted` and is compared with fresh totals, so
        // counters left over from deleted slips still show up.
        const SlipTotals totals = counted.count(id) ? counted.at(id) : SlipTotals{};
        if (totals.onFile != payer.onFile || totals.slipCount != payer.slips)
            findings.counters.append(
                {id, payer.name, payer.onFile, totals.onFile, payer.slips, totals.slipCount});
    }
    return findings;
}

bool repairCounters(RecordFile &payers, RecordFile *recipients)
{
    // The batch starts before the recount, so the differences come from the same state they are
    // written to.
    auto transaction = payers.beginBatch();
    if (!transaction)
        return false;
    const CounterFindings findings = recountPayers(&payers, recipients);
    if (!findings.ok)
        return false;
    for (const CounterDifference &difference : findings.counters) {
        SlipTotals totals;
        totals.onFile = difference.onFile;
        totals.slipCount = difference.slips;
        if (!storeCounters(payers, difference.payer, totals))
            return false; // the transaction is dropped: nothing written
    }
    return transaction->finish();
}

} // namespace t4e
