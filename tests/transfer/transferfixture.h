#pragma once

#include "core/records/demodata.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

#include <QDir>
#include <QString>

namespace t4e::test {

// Last year's files as the previous edition wrote them: the payer and
// recipient files of the same data model under their 2007 names, made with
// the store's own code. Four payers, one per case of the year rules, with
// counters that are deliberately wrong (the import recounts them):
//   "Filed 2007"   year 2007, method "2" (paper, filed), summary "1", remittance 123.45;
//                  a printed slip (box 15 100.00, box 22 10.00) and one not printed
//                  (box 24 5.00 only)
//   "Current 2008" year 2008, method "2", summary "1", remittance 50.00;
//                  a printed slip (box 15 200.00) and an empty one
//   "Old 2005"     year 2005, method "4" (disk, filed), summary "1"; no slip
//   "Next 2009"    year 2009, method "3", summary "2"; one printed slip (box 17 300.00)
struct PriorYearPayer
{
    const char16_t *name;
    const char16_t *year;
    const char16_t *method;
    const char16_t *summary;
    qint64 remittanceCents;
};
inline constexpr PriorYearPayer kPriorYearPayers[] = {
    {u"Filed 2007", u"2007", u"2", u"1", 12345},
    {u"Current 2008", u"2008", u"2", u"1", 5000},
    {u"Old 2005", u"2005", u"4", u"1", 0},
    {u"Next 2009", u"2009", u"3", u"2", 0},
};

inline Record priorYearSlip(const FileLayout &layout, qint64 payer, const QString &surname, qint64 sinEight)
{
    Record slip(layout);
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::SURNAME_1, surname);
    slip.setText(emp::GIVEN_1, u"Anne");
    slip.setText(emp::NAME_01, surname + QStringLiteral(", Anne"));
    slip.setText(emp::ADDR_01, u"1 Rue Principale");
    slip.setText(emp::CITY, u"Victoria");
    slip.setNumber(emp::SIN_1, withCheckDigit(sinEight));
    slip.setNumber(emp::T4E_07_REPAYMENTRATE, 30);
    return slip;
}

// Writes the two files into `folder` (which must exist); false on a store failure.
inline bool makePriorYearFolder(const QString &folder, const QString &programDir)
{
    StoreLocations locations;
    locations.programDir = programDir;
    locations.fileParent = QDir(folder).filePath(QStringLiteral("T4EP070.TPS"));
    locations.fileChild = QDir(folder).filePath(QStringLiteral("T4EC070.TPS"));
    locations.lookupFileName = QStringLiteral("English.TPS");
    RecordStore store([locations] { return locations; });
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *slips = payers ? store.open(FileLabel::Employee) : nullptr;
    if (!slips)
        return false;
    qint64 sin = 12'345'670;
    for (const PriorYearPayer &old : kPriorYearPayers) {
        Record payer(payers->layout());
        applyStartingValues(payer, QString::fromUtf16(old.year));
        payer.setText(pyr::SLIPNAME_01, QStringView(old.name));
        payer.setText(pyr::YEAR, QStringView(old.year));
        payer.setText(pyr::FILINGMETHOD, QStringView(old.method));
        payer.setText(pyr::SUMMARYTYPE, QStringView(old.summary));
        payer.setAmount(pyr::REMITTANCE_T4, Money::fromCents(old.remittanceCents));
        payer.setNumber(pyr::NUMBERONFILE, 99);
        payer.setNumber(pyr::NUMBERSLIPST4E, 99);
        if (!payers->insert(payer))
            return false;
        const qint64 id = payer.number(pyr::AUTOINC);
        QList<Record> records;
        const QString name = QString::fromUtf16(old.name);
        if (name == u"Filed 2007") {
            Record printed = priorYearSlip(slips->layout(), id, QStringLiteral("Printed"), ++sin);
            printed.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(10000));
            printed.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(10000));
            printed.setAmount(emp::T4E_22_INCOMETAX, Money::fromCents(1000));
            printed.setNumber(emp::PRINT_T4E, 1);
            Record unprinted = priorYearSlip(slips->layout(), id, QStringLiteral("Unprinted"), ++sin);
            unprinted.setAmount(emp::T4E_24_NONRESIDENTTAX, Money::fromCents(500));
            records << printed << unprinted;
        } else if (name == u"Current 2008") {
            Record printed = priorYearSlip(slips->layout(), id, QStringLiteral("Kept"), ++sin);
            printed.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(20000));
            printed.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(20000));
            printed.setNumber(emp::PRINT_T4E, 1);
            records << printed << priorYearSlip(slips->layout(), id, QStringLiteral("Empty"), ++sin);
        } else if (name == u"Next 2009") {
            Record printed = priorYearSlip(slips->layout(), id, QStringLiteral("Ahead"), ++sin);
            printed.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, Money::fromCents(30000));
            printed.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(30000));
            printed.setNumber(emp::PRINT_T4E, 1);
            records << printed;
        }
        for (Record &slip : records) {
            if (!slips->insert(slip))
                return false;
        }
    }
    return true;
}

} // namespace t4e::test
