/*
 * Fills in one transmittal form from the first transmitter record, the request and a count over
 * the summary file, then prints it with the instructions in the request's language. The
 * transmitter is read first because the instruction bands are built from it. The pass over the
 * summaries prints nothing; it only gathers the count and the last file number, and the form is
 * filled and printed when the pass is complete. Boxes and check marks are laid out once from
 * tables and afterwards reached by name.
 */
#include "core/filingreports/transmittal.h"

#include "core/base/picture.h"
#include "core/filing/filingmessages.h"
#include "core/filingreports/summarypass.h"
#include "core/report/reportrun.h"
#include "core/store/recordstore.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const ReportFont kValueFont{u"Arial"_s, 9, false};
const ReportFont kMark{u"Arial"_s, 9, true};

// A box of the form as the drawing has it (tools/t619artwork.py): mils
// from the form's top left.
struct FormBox
{
    QStringView name;
    int x, y, width, height;
    QStringView picture = {}; // empty: a text as it is
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The boxes a value goes into, and the check boxes a mark goes into.
constexpr FormBox kBoxes[] = {
    {u"name1", 150, 1340, 4600, 260},
    {u"name2", 150, 1600, 4600, 260},
    {u"address1", 150, 1860, 4600, 260},
    {u"address2", 150, 2120, 4600, 260},
    {u"city", 150, 2380, 2500, 260},
    {u"province", 2650, 2380, 800, 260},
    {u"postalCode", 3450, 2380, 1300, 260},
    {u"technicalName", 4900, 990, 2650, 260},
    {u"technicalPhone", 4900, 1250, 2650, 260},
    {u"accountingName", 4900, 1690, 2650, 260},
    {u"accountingPhone", 4900, 1950, 2650, 260},
    {u"softwareName", 1800, 3210, 2600, 260},
    {u"softwareVersion", 4500, 3210, 1500, 260},
    {u"returnType", 150, 4030, 1700, 300},
    {u"taxYear", 2000, 4030, 1200, 300},
    {u"summaryCount", 3400, 4450, 4150, 300},
    {u"mediaShipped", 150, 7180, 3600, 300, u"@n3", Qt::AlignRight},
    {u"date", 150, 8150, 2000, 300},
};
constexpr int kCheck = 160;
constexpr FormBox kChecks[] = {
    {u"inhouseYes", 4610, 2960, kCheck, kCheck},     {u"inhouseNo", 5310, 2960, kCheck, kCheck},
    {u"softwarePackage", 150, 3260, kCheck, kCheck}, {u"diskette", 150, 3580, kCheck, kCheck},
    {u"original", 3400, 4130, kCheck, kCheck},       {u"replacement", 4800, 4130, kCheck, kCheck},
    {u"test", 6400, 4130, kCheck, kCheck},           {u"english", 150, 4520, kCheck, kCheck},
    {u"french", 1800, 4520, kCheck, kCheck},
};
// The transmitter number follows the form's own "M M" in its box.
constexpr FormBox kNumber{u"transmitterNumber", 700, 880, 1800, 300};
// Tall enough for two lines of text: the reference to the schedule and, below it, the name of the
// XML file.
constexpr FormBox kDescription{u"mediumDescription", 2150, 5280, 3400, 450};

// A value's line inside its box: under the box's label, 40 mils in from its sides.
QRect valueRect(const FormBox &box, int line = 0)
{
    return {t619::kFormX + box.x + 40, t619::kFormY + box.y + 110 + 150 * line, box.width - 80, 0};
}

ReportBand formBand()
{
    ReportBand form;
    form.name = u"form"_s;
    form.height = 11000;
    form.controls.push_back(
        imageControl(u"form"_s, {t619::kFormX, t619::kFormY, 7700, 10400}, t619::kArtwork.toString()));
    for (const FormBox &box : kBoxes)
        form.controls.push_back(fieldControl(box.name.toString(), valueRect(box), box.picture.toString(),
                                             kValueFont, box.alignment));
    for (const FormBox &box : kChecks) {
        ReportControl mark =
            textControl(box.name.toString(), {t619::kFormX + box.x, t619::kFormY + box.y + 10, box.width, 0},
                        u"X"_s, kMark, Qt::AlignHCenter);
        // Every check box gets its X at layout time but hidden; mark() then shows the ones that
        // apply.
        mark.visible = false;
        form.controls.push_back(mark);
    }
    form.controls.push_back(fieldControl(kNumber.name.toString(), valueRect(kNumber, 0).translated(0, 40),
                                         u"@P######PB"_s, kMark));
    form.controls.push_back(
        textControl(u"seeSchedule"_s, valueRect(kDescription, 0), u"See  Schedule"_s, kValueFont));
    form.controls.push_back(fieldControl(u"xmlFileName"_s, valueRect(kDescription, 1), {}, kValueFont));
    return form;
}

void setValue(ReportRun &run, QStringView name, FieldValue value)
{
    // The name has to be one that formBand gave a control, as the result of the lookup is used at
    // once.
    run.control(u"form", name)->value = std::move(value);
}

void mark(ReportRun &run, QStringView name)
{
    // Marks are only ever switched on, so a form is meant to be filled once per run; filling it
    // again for other data would leave the old marks standing.
    run.control(u"form", name)->visible = true;
}

// The transmitter's part of the form.
void fillTransmitter(ReportRun &run, const Record &transmitter, const FilingReportRequest &request)
{
    setValue(run, u"transmitterNumber", transmitter.number(tra::FEDMMNUMBER));
    // A name or an address of one line is printed on the second line.
    const std::pair<int, int> twoLines[] = {{tra::NAME01, tra::NAME02}, {tra::ADDR01, tra::ADDR02}};
    const std::pair<QStringView, QStringView> boxes[] = {{u"name1", u"name2"}, {u"address1", u"address2"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const QString first = transmitter.clippedText(twoLines[i].first);
        const QString second = transmitter.clippedText(twoLines[i].second);
        // With "ABC Ltd" in the first field and blanks in the second, box name1 stays empty and
        // name2 shows "ABC Ltd". With both fields filled, each goes to its own box.
        const bool oneLine = second.trimmed().isEmpty();
        setValue(run, boxes[i].first, oneLine ? QString() : first);
        setValue(run, boxes[i].second, oneLine ? first : second);
    }
    setValue(run, u"city", transmitter.clippedText(tra::CITY));
    setValue(run, u"province", transmitter.clippedText(tra::PROV));
    setValue(run, u"postalCode", transmitter.clippedText(tra::POSTCODE));
    setValue(run, u"technicalName", transmitter.clippedText(tra::TECHNAME));
    // The phone boxes have no picture of their own, so the number is formatted here and set as
    // text. The transmitter number above is set as a plain number because its control carries the
    // picture.
    setValue(run, u"technicalPhone",
             formatPicture(u"@P(###) ###-####PB", transmitter.number(tra::TECHPHONE)));
    setValue(run, u"accountingName", transmitter.clippedText(tra::ACCTGNAME));
    setValue(run, u"accountingPhone",
             formatPicture(u"@P(###) ###-####PB", transmitter.number(tra::ACCTGPHONE)));

    // A test filing of the transmitter number the settings name was
    // programmed by ourselves.
    const QString dataType = transmitter.clippedText(tra::FEDDATATYPE).trimmed();
    // All three conditions are needed. The test for a number above 0 keeps an unset setting from
    // matching a transmitter whose own number is 0, and a filing of any other data type is marked
    // "No" even when the numbers agree.
    const bool inhouse = request.inhouseTransmitter > 0 && dataType == u"2" &&
                         transmitter.number(tra::FEDMMNUMBER) == request.inhouseTransmitter;
    mark(run, inhouse ? u"inhouseYes" : u"inhouseNo");
    mark(run, u"softwarePackage");
    mark(run, u"diskette");
    setValue(run, u"softwareName", u"Tilvo"_s);
    setValue(run, u"softwareVersion", u"2008.00"_s);
    // The codes exclude one another, so at most one of the three boxes is marked; any other code
    // leaves them all empty.
    if (dataType == u"1")
        mark(run, u"original");
    else if (dataType == u"3")
        mark(run, u"replacement");
    else if (dataType == u"2")
        mark(run, u"test");
    // The language of correspondence the filing file declares for the transmitter.
    mark(run, transmitter.clippedText(tra::LANGUAGEISFRENCH) == u"1" ? u"french" : u"english");
}

ReportLayout transmittalLayout(const Record &transmitter, const FilingReportRequest &request)
{
    ReportLayout layout;
    layout.pageSize = {8500, 11000};
    // The detail area covers the whole page and the form band is just as high, 11000, which leaves
    // no room below the form for the instructions.
    layout.detailArea = {0, 0, 8500, 11000};
    layout.details.push_back(formBand());
    // Both languages are laid out, but printForm prints only one of the two bands, chosen by name.
    layout.details.push_back(transmittalInstructions(Language::English, transmitter, request));
    layout.details.push_back(transmittalInstructions(Language::French, transmitter, request));
    return layout;
}

} // namespace

JobEnd printFilingTransmittal(RecordStore &store, const FilingReportRequest &request, PageSink &sink,
                              JobProgress &progress)
{
    RecordFile *transmitters = store.open(FileLabel::Transmitter);
    if (!transmitters)
        return JobEnd::Failed;
    // Set up only once the file is open, so every return from here on closes it, including the one
    // for a missing transmitter.
    const auto closeFile = qScopeGuard([&store] { store.close(FileLabel::Transmitter); });
    const std::optional<Record> transmitter = transmitters->fetchNumber(1);
    if (!transmitter) {
        showFilingMessage(noTransmitterMessage(), request.language);
        return JobEnd::Failed;
    }

    ReportRun run(transmittalLayout(*transmitter, request), sink);
    qint64 summaries = 0;
    int fileNumber = 0;
    // Always lets the pass go on, so only a cancel can stop it early, and then no form is printed.
    // Each summary overwrites the file number, which leaves that of the last record: if it lies in
    // file 2, the form reports 2 media shipped. Without summaries it stays 0.
    const auto count = [&](const FilingSummary &summary) {
        ++summaries;
        fileNumber = summary.fileNumber;
        return true;
    };
    // The form can be filled only now, because the number of summaries and of media is known only
    // after the last record.
    const auto printForm = [&] {
        fillTransmitter(run, *transmitter, request);
        setValue(run, u"returnType", u"T4E"_s);
        setValue(run, u"taxYear", request.taxYear);
        setValue(run, u"summaryCount", summaries);
        setValue(run, u"xmlFileName", request.xmlFileName);
        setValue(run, u"mediaShipped", qint64(fileNumber));
        setValue(run, u"date", formatReportDate(request.started.date(), request.language));
        // The instructions are printed only if the form itself was, and a failure of either band
        // is handed back as the failure of the report.
        return run.printBand(u"form") &&
               run.printBand(request.language == Language::French ? u"instructionsFrench"
                                                                  : u"instructionsEnglish");
    };
    return passOverSummaries(run, request, progress, count, printForm);
}

} // namespace t4e
