#pragma once

#include "core/records/sliprules.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

namespace t4e::test {

// A payer of `year` named `name` (its identifier the name in capitals)
// with `slips` T4E slips counted; its number.
inline qint32 addSelectablePayer(RecordStore &store, const QString &name,
                                 const QString &year = QStringLiteral("2008"), int slips = 0)
{
    RecordFile *payers = store.open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, year);
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::USER_ID, name.left(8).toUpper());
    payer.setNumber(pyr::NUMBERSLIPST4E, slips);
    payers->insert(payer);
    store.close(FileLabel::Payer);
    return qint32(payer.number(pyr::AUTOINC));
}

// A slip of `payer` for "<surname>, Ann"; `printed` puts 123.45 in box 15,
// which sets its print flag. Its number.
inline qint32 addSelectableSlip(RecordStore &store, qint64 payer, const QString &surname, bool printed)
{
    RecordFile *recipients = store.open(FileLabel::Employee);
    Record slip(recipients->layout());
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::SURNAME_1, surname);
    slip.setText(emp::GIVEN_1, QStringLiteral("Ann"));
    if (printed)
        slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(12345));
    applySlipDerivations(slip);
    recipients->insert(slip);
    store.close(FileLabel::Employee);
    return qint32(slip.number(emp::AUTOINC));
}

} // namespace t4e::test
