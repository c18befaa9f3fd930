/*
 * Fills a store with numbered payers and their slips through two batches that stay open over the
 * whole nested loop, then finishes the batches and closes both files, so that the caller gets the
 * store back with neither left open.
 */
#pragma once

// What the selection benchmarks share: a synthetic set of payers and their
// printable slips.

#include "benchsupport.h"
#include "core/records/sliprules.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

namespace t4e::bench {

// `payerCount` payers "Payer 000000"... of 2008, each with `slipsPerPayer`
// printable slips, written in batches.
inline void addPayersWithSlips(RecordStore &store, int payerCount, int slipsPerPayer)
{
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *recipients = store.open(FileLabel::Employee);
    {
        auto payerBatch = payers->beginBatch();
        auto slipBatch = recipients->beginBatch();
        for (int p = 0; p < payerCount; ++p) {
            Record payer(payers->layout());
            applyStartingValues(payer, QStringLiteral("2008"));
            // Padded to six digits: p = 42 gives "Payer 000042".
            payer.setText(pyr::SLIPNAME_01, QStringLiteral("Payer %1").arg(p, 6, 10, QChar(u'0')));
            payers->insert(payer);
            for (int s = 0; s < slipsPerPayer; ++s) {
                Record slip(recipients->layout());
                applyStartingValues(slip, {});
                // The link is read from the payer record after its insert, so a payer has to go in
                // before its slips.
                slip.setNumber(emp::PAYERAUTOINC, payer.number(pyr::AUTOINC));
                slip.setText(emp::SURNAME_1, QStringLiteral("Name %1").arg(s));
                slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(100));
                // Runs once the amount is set and before the insert, so that the derived fields
                // are stored with it.
                applySlipDerivations(slip);
                recipients->insert(slip);
            }
        }
        slipBatch->finish();
        payerBatch->finish();
    }
    store.close(FileLabel::Employee);
    store.close(FileLabel::Payer);
}

} // namespace t4e::bench
