/*
 * Lists every payer in one pass over the payer file and closes with the number of payers and two
 * sums. The layout starts from the common page frame, whose header placeHeader rearranges, and
 * adds a row band and an end band. printPayerStatus refills the one row band for each payer and
 * adds to the sums as it goes, so the end band can be printed only after the walk. The two text
 * functions turn the filing method code into the words of the row.
 */
#include "core/reports/payerstatus.h"

#include "core/report/pageframe.h"
#include "core/report/reportrun.h"
#include "core/reports/reportbody.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The slips field, at 21 with a height of 125, ends exactly at 146; the other fields end at 135.
constexpr int kStatusRowHeight = 146;

// The frame's header in this report's places: one line of date, title and
// time over the column headings.
void placeHeader(ReportBand &header)
{
    // The headings start at 313 and their rules lie at 448, on the lower edge of the header.
    header.height = 448;
    header.control(u"date")->rect.moveLeft(396);
    ReportControl *timeLabel = header.control(u"timeLabel");
    timeLabel->rect = {7135, 0, 302, 0};
    ReportControl *time = header.control(u"time");
    time->rect = {7500, 0, 490, 0};
    time->alignment = Qt::AlignRight;
    header.control(pageframe::kReportName)->rect.moveTop(0);
    // No company line and no tax year: the report covers every payer.
    for (QStringView name : {pageframe::kCompany, QStringView(u"taxYearLabel"), pageframe::kTaxYear})
        header.control(name)->visible = false;

    struct Heading
    {
        QStringView text;
        int x;
        int width;
        Qt::Alignment alignment;
    };
    // clang-format off
    const Heading headings[] = {
        {u"Identity", 52, 600, Qt::AlignLeft},         {u"Payer name", 667, 2854, Qt::AlignLeft},
        {u"Contact name", 3688, 1354, Qt::AlignLeft},  {u"Telephone", 5156, 854, Qt::AlignHCenter},
        {u"Filing", 6125, 448, Qt::AlignLeft},         {u"Done?", 6479, 396, Qt::AlignRight},
        {u"On file", 6979, 448, Qt::AlignRight},       {u"Slips", 7442, 448, Qt::AlignRight},
    };
    // Seven rules serve eight headings: the one at 6125 is 750 long and ends at 6875, where
    // "Done?" ends too (6479 + 396), so it underlines both "Filing" and "Done?".
    const std::pair<int, int> rules[] = {{52, 500}, {667, 2854}, {3688, 1354}, {5156, 854},
                                         {6125, 750}, {7083, 344}, {7546, 344}};
    // clang-format on
    int i = 0;
    for (const Heading &h : headings)
        header.controls.push_back(textControl(u"heading%1"_s.arg(++i), {h.x, 313, h.width, 0},
                                              h.text.toString(), kRowFont, h.alignment));
    // Counting starts again so that the rules are named headingRule1 to headingRule7.
    i = 0;
    for (const auto &[x, length] : rules)
        header.controls.push_back(lineControl(u"headingRule%1"_s.arg(++i), {x, 448, length, 0}));
}

ReportLayout payerStatusLayout(const Globals &g)
{
    // Date and time are taken when the layout is built, before the first payer is read.
    PageFrameTexts texts;
    texts.reportName = u"Payer Status Report - T4E"_s; // the same in both languages
    texts.date = QDate::currentDate();
    texts.start = QTime::currentTime();
    texts.language = g.language();
    ReportLayout layout = pageFrameLayout(texts);
    layout.detailArea = {250, 708, 8000, 9719};
    placeHeader(*layout.header);

    ReportBand row;
    row.name = u"row"_s;
    row.height = kStatusRowHeight;
    // The counts end where their headings end, 7031 + 396 = 6979 + 448 = 7427 and 7494 + 396 =
    // 7442 + 448 = 7890, so a heading and its field have to be moved together.
    row.controls = {
        greenBarBox({21, 0}),
        fieldControl(u"identity"_s, {52, 10, 500, 125}, u"@s8"_s, kRowFont),
        fieldControl(u"payerName"_s, {667, 10, 2854, 125}, u"@s61"_s, kRowFont),
        fieldControl(u"contact"_s, {3688, 10, 1354, 125}, u"@s22"_s, kRowFont),
        fieldControl(u"telephone"_s, {5156, 10, 854, 125}, u"@P(###) ###-####PB"_s, kRowFont,
                     Qt::AlignHCenter),
        fieldControl(u"filing"_s, {6125, 10, 448, 125}, u"@s9"_s, kRowFont),
        fieldControl(u"done"_s, {6677, 10, 198, 125}, u"@s3"_s, kRowFont),
        fieldControl(u"onFile"_s, {7031, 10, 396, 125}, u"@n6"_s, kRowFont, Qt::AlignRight),
        fieldControl(u"slips"_s, {7494, 21, 396, 125}, u"@n6"_s, kRowFont, Qt::AlignRight),
    };
    // The two sums repeat the left edge and width of the onFile and slips fields to stand under
    // their columns.
    ReportBand end;
    end.name = u"end"_s;
    end.height = 300;
    end.controls = {
        lineControl(u"endRule"_s, {52, 52, 7938, 0}),
        fieldControl(u"payerCount"_s, {156, 94, 396, 0}, u"@n6"_s, kRowFont, Qt::AlignRight),
        textControl(u"payersLabel"_s, {667, 94, 1000, 0}, u"Payers"_s, kRowFont),
        textControl(u"totalsLabel"_s, {6125, 94, 800, 0}, u"Totals"_s, kRowFont),
        fieldControl(u"onFileSum"_s, {7031, 94, 396, 0}, u"@n6"_s, kRowFont, Qt::AlignRight),
        fieldControl(u"slipsSum"_s, {7494, 94, 396, 0}, u"@n6"_s, kRowFont, Qt::AlignRight),
    };
    layout.details.push_back(std::move(row));
    layout.details.push_back(std::move(end));
    return layout;
}

int filingMethodValue(const QString &filingMethod)
{
    return filingMethod.trimmed().toInt(); // blank or not a digit: 0
}

} // namespace

QString filingStatusText(const QString &filingMethod, bool french)
{
    // "2" gives Paper and "3" gives Disk. A blank or unreadable code counts as 0 and gives Paper.
    const bool disk = filingMethodValue(filingMethod) > 2;
    if (french)
        return disk ? u"Disq"_s : u"Papier"_s;
    return disk ? u"Disk"_s : u"Paper"_s;
}

QString filingDoneText(const QString &filingMethod, bool french)
{
    // "1" and "3" are odd and give No, "2" and "4" give Yes. A blank or unreadable code counts as
    // 0, which is even, and so gives Yes.
    const bool notYet = filingMethodValue(filingMethod) % 2 == 1;
    if (french)
        return notYet ? u"Non"_s : u"Oui"_s;
    return notYet ? u"No"_s : u"Yes"_s;
}

JobEnd printPayerStatus(RecordStore &store, const PayerStatusRequest &request, PageSink &sink,
                        JobProgress &progress)
{
    const Globals g = globals();
    ReportRun run(payerStatusLayout(g), sink);

    RecordFile *payers = store.open(FileLabel::Payer);
    if (!payers)
        return JobEnd::Failed;
    // The order asked for only selects the key to walk by; the rows and sums are the same either
    // way.
    const KeyDef *key =
        payers->layout().key(request.order == PayerStatusOrder::ByName ? u"KeySumName" : u"KeyUser");
    progress.setTotal(payers->count());

    ReportPass pass(run, progress);
    ShadedRows rows(run, g.greenBarOnRpt); // one count over the whole report
    qint64 onFile = 0;
    qint64 slips = 0;
    const auto set = [&run](QStringView name, FieldValue value) { run.control(u"row", name)->value = value; };
    // The empty key value sets no limit, so the walk covers the whole file.
    const bool walked = payers->walk(*key, {}, [&](const Record &payer) {
        if (!pass.goOn())
            return false;
        // Read once, because both the filing text and the done text are derived from it.
        const QString method = payer.clippedText(pyr::FILINGMETHOD);
        set(u"identity", payer.clippedText(pyr::USER_ID));
        set(u"payerName", payer.clippedText(pyr::SLIPNAME_01) + u' ' + payer.clippedText(pyr::SLIPNAME_02));
        set(u"contact", payer.clippedText(pyr::CONTACTNAME));
        set(u"telephone", payer.number(pyr::CONTACTPHONE));
        set(u"filing", filingStatusText(method, g.languageIsFrench));
        set(u"done", filingDoneText(method, g.languageIsFrench));
        set(u"onFile", payer.number(pyr::NUMBERONFILE));
        set(u"slips", payer.number(pyr::NUMBERSLIPST4E));
        onFile += payer.number(pyr::NUMBERONFILE);
        slips += payer.number(pyr::NUMBERSLIPST4E);
        // The sums above already include this payer when its row fails, which does no harm because
        // the end band is then not printed.
        if (!rows.print(u"row"))
            return pass.fail();
        pass.advance(companyLine(payer));
        return true;
    });
    // Totals print only after a complete walk; a cancelled or failed report ends without them,
    // since they would cover just some of the payers.
    if (walked && !pass.failed()) {
        // The row counter is never restarted in this report, so it holds the number of payers
        // printed.
        run.control(u"end", u"payerCount")->value = qint64(rows.count());
        run.control(u"end", u"onFileSum")->value = onFile;
        run.control(u"end", u"slipsSum")->value = slips;
        if (!run.printBand(u"end"))
            pass.fail();
    }
    return pass.finish(walked);
}

} // namespace t4e
