#include "core/reports/reconciliation.h"

#include "core/base/picture.h"
#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr std::array<ReconColumn, 14> kColumns{{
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

// Where the six columns sit. Captions are right-aligned in 865 from their
// x; amounts and totals end where the captions end, as do the total rules
// (750 wide).
constexpr int kCaptionX[6] = {2625, 3501, 4377, 5253, 6128, 7025};
constexpr int kAmountX[6] = {2656, 3532, 4408, 5284, 6160, 7056};
constexpr int kRuleX[6] = {2740, 3615, 4491, 5367, 6243, 7140};
constexpr int kCaptionWidth = 865;
constexpr int kRuleWidth = 750;
constexpr int kRowHeight = 146; // the green-bar box's height
constexpr int kTotalHeight = 300;

const ReportFont kBand{u"Arial"_s, 8, false};

QString amountName(int i)
{
    return u"amount%1"_s.arg(i + 1);
}

QString totalName(int i)
{
    return u"total%1"_s.arg(i + 1);
}

int amountWidth(int i)
{
    return kCaptionX[i] + kCaptionWidth - kAmountX[i];
}

ReportLayout reconLayout(const std::array<std::optional<ReconColumn>, 6> &columns, const Globals &g)
{
    PageFrameTexts texts;
    texts.reportName = frameReportName(u"Reconciliation List"_s);
    texts.date = QDate::currentDate();
    texts.start = QTime::currentTime();
    texts.language = g.language();
    ReportLayout layout = pageFrameLayout(texts);

    ReportBand &header = *layout.header;
    header.controls.push_back(textControl(u"identifierHeading"_s, {52, 635, 500, 0}, u"Identifier"_s, kBand));
    header.controls.push_back(textControl(u"recipientHeading"_s, {563, 635, 2000, 0}, u"Recipient"_s, kBand));

    ReportBand row;
    row.name = u"row"_s;
    row.height = kRowHeight;
    row.controls = {greenBarBox(), fieldControl(u"identifier"_s, {52, 0, 500, 0}, u"@s6"_s, kBand),
                    fieldControl(u"name"_s, {563, 0, 2094, 0}, u"@s30"_s, kBand)};
    ReportBand total;
    total.name = u"total"_s;
    total.height = kTotalHeight;

    for (int i = 0; i < 6; ++i) {
        if (!columns[std::size_t(i)])
            continue;
        const ReconColumn &column = *columns[std::size_t(i)];
        header.controls.push_back(textControl(u"caption%1a"_s.arg(i + 1),
                                              {kCaptionX[i], 500, kCaptionWidth, 0},
                                              column.caption1.toString(), kBand, Qt::AlignRight));
        header.controls.push_back(textControl(u"caption%1b"_s.arg(i + 1),
                                              {kCaptionX[i], 625, kCaptionWidth, 0},
                                              column.caption2.toString(), kBand, Qt::AlignRight));
        header.controls.push_back(
            lineControl(u"underline%1"_s.arg(i + 1), {kCaptionX[i], 781, kCaptionWidth, 0}));
        row.controls.push_back(fieldControl(amountName(i), {kAmountX[i], 0, amountWidth(i), 0}, u"@n14.2"_s,
                                            kBand, Qt::AlignRight));
        ReportControl sum = fieldControl(totalName(i), {kAmountX[i], 94, amountWidth(i), 0}, u"@n14.2"_s,
                                         kBand, Qt::AlignRight);
        sum.sumOf = amountName(i);
        total.controls.push_back(sum);
        total.controls.push_back(lineControl(u"ruleAbove%1"_s.arg(i + 1), {kRuleX[i], 52, kRuleWidth, 0}));
        total.controls.push_back(lineControl(u"ruleBelow%1"_s.arg(i + 1), {kRuleX[i], 281, kRuleWidth, 0}));
    }
    layout.details.push_back(std::move(row));
    layout.groupFooters.push_back(std::move(total));
    return layout;
}

// "ID - NAME" when the payer has an identifier, else the name.
QString companyLine(const Record &payer)
{
    const QString identifier = payer.clippedText(pyr::USER_ID).trimmed();
    const QString name = payer.clippedText(pyr::SLIPNAME_01);
    return identifier.isEmpty() ? name : identifier + u" - "_s + name;
}

} // namespace

std::optional<ReconColumn> reconColumn(qint64 lookupId)
{
    for (const ReconColumn &column : kColumns) {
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
    const KeyDef *key =
        recipients->layout().key(request.order == ReconOrder::ByName ? u"KeyName" : u"KeyUser");
    progress.setTotal(tags->count());

    qint64 read = 0;
    bool cancelled = false;
    bool failed = false;
    const bool walked = forEachSelectedPayer(
        store, request.user, job::Reconciliation, [&](const Record &, const Record &payer) {
            if (progress.cancelled()) {
                cancelled = true;
                return false;
            }
            run.control(pageframe::kHeader, pageframe::kCompany)->value = companyLine(payer);
            run.control(pageframe::kHeader, pageframe::kTaxYear)->value = payer.clippedText(pyr::YEAR);
            run.startGroup(u"total");
            int rows = 0;
            const bool listed = recipients->walk(*key, {payer.number(pyr::AUTOINC)}, [&](const Record &slip) {
                if (slip.number(emp::PRINT_T4E) == 0)
                    return true;
                bool any = false;
                for (std::size_t i = 0; i < 6; ++i) {
                    const Money amount = columns[i] ? slip.amount(columns[i]->field) : Money();
                    any = any || !amount.isZero();
                    if (ReportControl *c = run.control(u"row", amountName(int(i))))
                        c->value = amount;
                }
                if (!any)
                    return true;
                ++rows;
                run.control(u"row", pageframe::kGreenBar)->visible = shadedRow(rows, g.greenBarOnRpt);
                run.control(u"row", u"identifier")->value = slip.clippedText(emp::USER_ID);
                run.control(u"row", u"name")->value = slip.clippedText(emp::NAME_01);
                if (!run.printBand(u"row")) {
                    failed = true;
                    return false;
                }
                return true;
            });
            if (failed || !listed) {
                failed = true;
                return false;
            }
            if (rows > 0 && !run.printGroupFooter(u"total")) {
                failed = true;
                return false;
            }
            progress.advance(++read, companyLine(payer));
            return true;
        });
    if (cancelled) {
        run.finish();
        return JobEnd::Cancelled;
    }
    if (failed || !walked)
        return JobEnd::Failed;
    return run.finish() ? JobEnd::Finished : JobEnd::Failed;
}

} // namespace t4e
