/*
 * Runs two nested walks, tagged payers outside and the payer's slips inside, and refills one set
 * of report controls before the row band is printed. The chosen Lookup numbers are turned into
 * slip fields first, because the layout, the control pointers and the row test all work by the
 * same six slots. ReportPass carries a cancel or failure out of both walks, and the count in
 * ShadedRows decides whether a payer gets a total.
 */
#include "core/reports/reconciliation.h"

#include "core/base/picture.h"
#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Searched by number, not by position, so the entries may stand in any order, but the numbers must
// stay unique because the first match wins.
constexpr std::array<ReconColumn, 14> kReconColumns{{
    {500, emp::T4E_14_TOTALBENEFITSPAID, u"Total", u"Benefits"},
    {501, emp::T4E_15_REGULARBENEFITS, u"Regular", u"Benefits"},
    {502, emp::T4E_17_EMPLOYMENTBENEFITS, u"Employment", u"Benefits"},
    {503, emp::T4E_18_TAXEXEMPTBENEFITS, u"Tax Exempt", u"Benefits"},
    {504, emp::T4E_20_TUITIONTAXABLE, u"Tuition", u"Taxable"},
    {505, emp::T4E_21_TUITIONNONTAXABLE, u"Tuition", u"Non Taxable"},
    {506, emp::T4E_22_INCOMETAX, u"Income", u"Tax Deducted"},
    {507, emp::T4E_23_INCOMETAXQUE, u"Que Income", u"Tax Deducted"},
    {508, emp::T4E_24_NONRESIDENTTAX, u"Non-resident", u"Income tax"},
    {509, emp::T4E_26_OVERPAYMENTREPAID, u"Repaid", u"Overpayment"},
    {510, emp::T4E_27_REVERSAL_INCOMETAX, u"Reversal", u"Income Tax"},
    {511, emp::T4E_30_TOTALREPAYMENT, u"Total", u"Repayment"},
    {512, emp::T4E_33_CONSOLIDATEDREVENUE, u"Consolidated", u"Revenue"},
    {513, emp::T4E_36_QUEPARENTAL, u"Quebec", u"Parental"},
}};

// Where the six columns' captions begin.
constexpr int kReconCaptionX[6] = {2625, 3501, 4377, 5253, 6128, 7025};

// An empty slot leaves its place blank and the others do not move up: with slots 0 and 2 chosen,
// the captions begin at 2625 and 4377.
ReportLayout reconLayout(const std::array<std::optional<ReconColumn>, 6> &columns, const Globals &g)
{
    ReportLayout layout = amountListLayout(frameReportName(u"Reconciliation List"_s), u"Recipient"_s, g);
    for (int i = 0; i < 6; ++i) {
        if (const std::optional<ReconColumn> &column = columns[std::size_t(i)])
            addAmountColumn(layout, i, kReconCaptionX[i], column->caption1.toString(),
                            column->caption2.toString(), u"@n14.2"_s);
    }
    return layout;
}

} // namespace

// A slot holding 0 matches no entry and so comes back empty, which is how the report recognises an
// unused column.
std::optional<ReconColumn> reconColumn(qint64 lookupId)
{
    for (const ReconColumn &column : kReconColumns) {
        if (column.lookupId == lookupId)
            return column;
    }
    return std::nullopt;
}

JobEnd printReconciliation(RecordStore &store, const ReconRequest &request, PageSink &sink,
                           JobProgress &progress)
{
    const Globals g = globals();
    std::array<std::optional<ReconColumn>, 6> columns;
    for (std::size_t i = 0; i < 6; ++i)
        columns[i] = reconColumn(request.columns[i]);
    ReportRun run(reconLayout(columns, g), sink);

    RecordFile *tags = store.open(FileLabel::TagFile);
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!tags || !recipients)
        return JobEnd::Failed;
    // Both keys are walked with the payer's number as their leading value, so the choice changes
    // the order of the slips within a payer, not which slips are read.
    const KeyDef *key =
        recipients->layout().key(request.order == ReconOrder::ByName ? u"KeyName" : u"KeyUser");
    progress.setTotal(tags->count());

    ReportPass pass(run, progress);
    ShadedRows rows(run, g.greenBarOnRpt);
    // The row's controls, found once: a run never adds or removes controls.
    // An unused column has no amount control.
    ReportControl *identifier = run.control(u"row", u"identifier");
    ReportControl *name = run.control(u"row", u"name");
    std::array<ReportControl *, 6> amounts{};
    for (int i = 0; i < 6; ++i)
        amounts[std::size_t(i)] = run.control(u"row", amountName(i));
    const bool walked = forEachSelectedPayer(
        store, request.user, job::Reconciliation, [&](const Record &, const Record &payer) {
            // Cancelling is looked at here and not in the inner walk, so a payer already begun is
            // printed to its end, total included.
            if (!pass.goOn())
                return false;
            setPayerHeader(run, payer);
            // The group and the row count must both start afresh before the payer's first slip;
            // otherwise the total or the shading would carry on from the payer before.
            run.startGroup(u"total");
            rows.restart();
            const bool listed = recipients->walk(*key, {payer.number(pyr::AUTOINC)}, [&](const Record &slip) {
                // Returning true without printing skips the slip and lets the walk go on.
                if (slip.number(emp::PRINT_T4E) == 0)
                    return true;
                // The amounts are tested one by one, not as a sum, so a slip with 100.00 and
                // -100.00 still counts as having something to show.
                bool any = false;
                for (std::size_t i = 0; i < 6; ++i) {
                    const Money amount = columns[i] ? slip.amount(columns[i]->field) : Money();
                    any = any || !amount.isZero();
                    if (amounts[i])
                        amounts[i]->value = amount;
                }
                // The values already put into the controls do no harm here: the next slip
                // overwrites them before a row is printed.
                if (!any)
                    return true;
                identifier->value = slip.clippedText(emp::USER_ID);
                name->value = slip.clippedText(emp::NAME_01);
                return rows.print(u"row") || pass.fail();
            });
            // The inner walk can stop because the store failed or because a row could not be
            // printed; both end the whole pass as failed.
            if (pass.failed() || !listed)
                return pass.fail();
            // A payer with no printed row gets no total line, though it still advances the
            // progress.
            if (rows.count() > 0 && !run.printGroupFooter(u"total"))
                return pass.fail();
            pass.advance(companyLine(payer));
            return true;
        });
    return pass.finish(walked);
}

} // namespace t4e
