/*
 * Supplies the table that pairs recipient fields with short bilingual labels for the slip facts.
 * It is built once, on the first call, and the returned span points into static storage, so
 * callers may keep it.
 */
#include "core/records/slipfactlabels.h"

#include "core/store/layouts.h"

namespace t4e {

using namespace Qt::StringLiterals;

// The order of the entries is the order on screen, and box 21 has to stay directly below box 20
// for its ditto mark to make sense. Boxes 33 and 36 follow 18 because, with 15 and 17, they make
// up box 14 above them.
std::span<const SlipFactBox> slipFactBoxes()
{
    // Box 21 repeats "Tuition" from the line above with a ditto mark.
    static const SlipFactBox boxes[] = {
        {emp::T4E_07_REPAYMENTRATE, {u"07 Repayment rate"_s, u"07 Taux de remboursement"_s}},
        {emp::T4E_14_TOTALBENEFITSPAID, {u"14 Total benefits"_s, u"14 Total des prestations"_s}},
        {emp::T4E_15_REGULARBENEFITS, {u"15 Regular"_s, u"15 Régulières"_s}},
        {emp::T4E_17_EMPLOYMENTBENEFITS, {u"17 Employment"_s, u"17 Emploi"_s}},
        {emp::T4E_18_TAXEXEMPTBENEFITS, {u"18 Tax exempt"_s, u"18 Exonérées"_s}},
        {emp::T4E_33_CONSOLIDATEDREVENUE, {u"33 Consolidated"_s, u"33 Trésor"_s}},
        {emp::T4E_36_QUEPARENTAL, {u"36 Quebec"_s, u"36 Québec"_s}},
        {emp::T4E_20_TUITIONTAXABLE, {u"20 Tuition - taxable"_s, u"20 Scolarité - imposable"_s}},
        {emp::T4E_21_TUITIONNONTAXABLE, {u"21    \"  non-taxable"_s, u"21    \"  non imposable"_s}},
        {emp::T4E_22_INCOMETAX, {u"22 Income tax"_s, u"22 Impôt sur le revenu"_s}},
        {emp::T4E_23_INCOMETAXQUE, {u"23 Quebec tax"_s, u"23 Impôt du Québec"_s}},
        {emp::T4E_24_NONRESIDENTTAX, {u"24 Non-resident tax"_s, u"24 Impôt des non-résidents"_s}},
        {emp::T4E_26_OVERPAYMENTREPAID, {u"26 Overpayment"_s, u"26 Trop-payé"_s}},
        {emp::T4E_27_REVERSAL_INCOMETAX, {u"27 Tax reversal"_s, u"27 Annulation d'impôt"_s}},
    };
    return boxes;
}

} // namespace t4e
