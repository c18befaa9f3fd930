/*
 * Prints the three filing reports from summary records built in memory and checks what lands on
 * the page. summaries() makes the record bytes, addTransmitter() stores the one record the
 * transmittal needs, and pdf() prints one report to a file whose words and positions are then read
 * back. The request set up in init() is shared: a test adjusts it before printing. The helpers at
 * the top turn words into rows or match them to the boxes of the form's own drawing, so positions
 * are tested without being repeated here.
 */
#include "core/filing/filingrecords.h"
#include "core/filingreports/filingreports.h"
#include "core/filingreports/summaryfile.h"
#include "core/filingreports/transmittal.h"
#include "core/report/pdffile.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/pdftext.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/samplerecords.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::PdfWord;
using t4e::test::QuietProgress;

namespace {

// A payer of the filing as its summary record holds it; amounts in cents.
struct PayerSpec
{
    // The tests fill these by position, so the order of the fields matters: identifier, two names,
    // business number, slips, then the boxes from 14 to 23.
    QString identifier;
    QString name1;
    QString name2;
    qint64 businessNumber = 0;
    qint64 slips = 1;
    qint64 box14 = 0, box15 = 0, box17 = 0, box20 = 0, box21 = 0, box22 = 0, box23 = 0;
};

// The boxes of the T619 drawing by name ("box-NAME"), in mils of the page.
QHash<QString, QRectF> formBoxes()
{
    QFile file(t619::kArtwork.toString());
    QHash<QString, QRectF> boxes;
    // An unreadable drawing gives an empty hash, not a failure. The transmittal test therefore
    // checks the number of boxes before it relies on them.
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"rect")
            continue;
        const QString id = xml.attributes().value(QLatin1String("id")).toString();
        if (!id.startsWith(u"box-"))
            continue;
        const auto number = [&](const char *attribute) {
            return xml.attributes().value(QLatin1String(attribute)).toDouble();
        };
        // The name loses its first four characters, so "box-city" is stored as "city". The
        // drawing's coordinates are shifted by the place of the form on the page, which makes them
        // comparable with the words of the PDF.
        boxes.insert(id.mid(4), QRectF(t619::kFormX + number("x"), t619::kFormY + number("y"),
                                       number("width"), number("height")));
    }
    return boxes;
}

// The whole word must fit, edges included. This is stricter than textIn(), which goes by the
// middle of a word and so still finds one that sticks out of its box.
bool inside(const PdfWord &word, const QRectF &box)
{
    return word.left >= box.left() && word.right <= box.right() && word.top >= box.top() &&
           word.bottom <= box.bottom();
}

// The words of `page` whose middle lies in `box`, in reading order, joined by blanks.
QString textIn(const std::vector<PdfWord> &words, int page, const QRectF &box)
{
    QStringList found;
    for (const PdfWord &w : words) {
        if (w.page == page && box.contains(QPointF((w.left + w.right) / 2, (w.top + w.bottom) / 2)))
            found << w.text;
    }
    return found.join(u' ');
}

// The words on the line of the first word reading `text` below `below`.
std::vector<PdfWord> rowOf(const std::vector<PdfWord> &words, const QString &text, double below = 0)
{
    // Finds the first matching word more than 20 mils under `below`, then gathers the words of the
    // same page whose tops are less than 20 mils from its own. No match gives an empty row, so a
    // caller has to check the row before it takes front().
    std::vector<PdfWord> row;
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const PdfWord &w) { return w.text == text && w.top > below + 20; });
    if (found == words.end())
        return row;
    const PdfWord *start = &*found;
    for (const PdfWord &w : words) {
        if (w.page == start->page && qAbs(w.top - start->top) < 20)
            row.push_back(w);
    }
    return row;
}

QString rowText(const std::vector<PdfWord> &row)
{
    QStringList texts;
    for (const PdfWord &w : row)
        texts << w.text;
    return texts.join(u' ');
}

} // namespace

// Each test gets a fresh store, presenter and request from init(). Checks that can fail a test sit
// in the void functions; the helpers that return a value can only warn, because QVERIFY and
// QCOMPARE leave their function with a plain return.
class TestFilingReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scheduleOfTwoPayers();
    void internalReportRowsAndTotals();
    void emptyFilingPrintsHeadersAndZeros_data();
    void emptyFilingPrintsHeadersAndZeros();
    void emptyFilingTransmittalHasZeroCounts();
    void requestFromTheGlobalsAndSettings_data();
    void requestFromTheGlobalsAndSettings();
    void greenBarEveryFourthRow_data();
    void greenBarEveryFourthRow();
    void transmittalValuesInTheirBoxes();
    void transmittalMarks_data();
    void transmittalMarks();
    void instructionPageInTheInterfaceLanguage_data();
    void instructionPageInTheInterfaceLanguage();
    void damagedSummaryFileIsRefused_data();
    void damagedSummaryFileIsRefused();
    void cancelledReportGoesOnWithTheNext();

private:
    // Gives the bytes of one summary record per payer, in the order of the list, ready for
    // m_request.summaryRecords.
    QByteArray summaries(const std::vector<PayerSpec> &payers);
    // Must be called before a transmittal is printed. `change` is run last and can override any of
    // the sample values.
    void addTransmitter(const std::function<void(Record &)> &change = {});
    // Prints one report from m_request to a fixed path and returns that path, whether or not a
    // file was produced.
    QString pdf(FilingReport report, JobEnd expected = JobEnd::Finished);

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    FilingReportRequest m_request;
};

void TestFilingReports::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    m_request = {};
    // Here the summary file is a name for messages; the tests hand over the records themselves as
    // bytes.
    m_request.summaryFile = m_folders->locations.programDir + u"RCSumsT4E"_s;
    m_request.programDir = m_folders->locations.programDir;
    m_request.xmlFileName = u"T4E-2008-48213377-042.xml"_s;
    m_request.taxYear = u"2008"_s;
    // The start time is fixed because the transmittal prints its day, expected as "5 Feb 2009".
    m_request.started = QDateTime(QDate(2009, 2, 5), QTime(14, 30, 5));
}

void TestFilingReports::cleanup()
{
    // The store goes first, as it works in the folders that are removed last.
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// The records as the filing writes them, built by the filing's own builder.
QByteArray TestFilingReports::summaries(const std::vector<PayerSpec> &payers)
{
    QByteArray records;
    // The file is opened for its layout. The payers are filled in memory and never inserted, so
    // the reports have nothing but the summary records to take them from.
    RecordFile *file = m_store->open(FileLabel::Payer);
    for (const PayerSpec &spec : payers) {
        Record payer(file->layout());
        applyStartingValues(payer, u"2008"_s);
        test::fillSamplePayer(payer, spec.name1);
        // The fields of the spec are set after the starting values and the sample, which would
        // otherwise overwrite them.
        payer.setText(pyr::USER_ID, spec.identifier);
        payer.setText(pyr::SLIPNAME_02, spec.name2);
        payer.setNumber(pyr::BUSNUMPD7A, spec.businessNumber);
        payer.setNumber(pyr::CONTACTDEFAULT, 0);
        SummaryTotals totals;
        totals.slips = spec.slips;
        totals.box14 = Money::fromCents(spec.box14);
        totals.box15 = Money::fromCents(spec.box15);
        totals.box17 = Money::fromCents(spec.box17);
        totals.box20 = Money::fromCents(spec.box20);
        totals.box21 = Money::fromCents(spec.box21);
        totals.box22 = Money::fromCents(spec.box22);
        totals.box23 = Money::fromCents(spec.box23);
        const FixedRecord record = summaryRecord(payer, {}, totals, Language::English);
        // A refused record is named in the log and its bytes are added all the same, so the
        // warning explains the odd report that may follow.
        if (record.rejected())
            qWarning("the summary of %s was refused", qPrintable(spec.name1));
        records += record.bytes();
    }
    m_store->close(FileLabel::Payer);
    return records;
}

void TestFilingReports::addTransmitter(const std::function<void(Record &)> &change)
{
    RecordFile *transmitters = m_store->open(FileLabel::Transmitter);
    Record t(transmitters->layout());
    applyStartingValues(t, u"2008"_s);
    test::fillSampleTransmitter(t, u"Services de paie Écho"_s);
    t.setText(tra::NAME02, u"Payroll Division"_s);
    t.setText(tra::ADDR02, u"Suite 400"_s);
    t.setText(tra::PROV, u"BC"_s);
    t.setText(tra::ACCTGNAME, u"Luc Gagnon"_s);
    t.setNumber(tra::ACCTGPHONE, 6045550199LL);
    // Data type 1 gives the "original" mark on the form, and language 0 the "english" one.
    t.setText(tra::FEDDATATYPE, u"1"_s);
    t.setText(tra::LANGUAGEISFRENCH, u"0"_s);
    if (change)
        change(t);
    // value(0) gives an empty message when the presenter has shown nothing, where first() would
    // need an entry.
    QVERIFY2(transmitters->insert(t), qPrintable(m_presenter->shown.value(0).text));
    m_store->close(FileLabel::Transmitter);
}

QString TestFilingReports::pdf(FilingReport report, JobEnd expected)
{
    const QString path = m_folders->dir.filePath(u"report.pdf"_s);
    // Removes what an earlier call left, so that a file found afterwards comes from this report.
    // The test of damaged records relies on this to show that a failed report leaves none.
    QFile::remove(path);
    PdfFile file(path);
    QuietProgress progress;
    const JobEnd end = printFilingReport(report, *m_store, m_request, file, progress);
    // An unexpected end is only logged, as a function with a result cannot use QCOMPARE. The
    // checks on the returned file then decide the test.
    if (end != expected)
        qWarning("the report ended %d instead of %d", int(end), int(expected));
    return path;
}

void TestFilingReports::scheduleOfTwoPayers()
{
    // Payers without amounts are enough here, as the schedule shows the remittance number, the
    // slips and the names.
    m_request.summaryRecords = summaries({{u"ACME"_s, u"Acme Ltd"_s, u"Head Office"_s, 1234567890001LL, 3},
                                          {u"BETA"_s, u"Beta Inc"_s, {}, 0, 4}});
    const auto words = test::pdfWords(pdf(FilingReport::Schedule));
    QVERIFY(test::findWord(words, u"Magentic"_s));
    // The 13 digits 1234567890001 are split: the first nine print as "12345 6789" and the last
    // four as "RP0001". The 3 after them is the number of slips.
    QCOMPARE(rowText(rowOf(words, u"Acme"_s)), u"1 RCTTAX.001 12345 6789 RP0001 3 Acme Ltd Head Office"_s);
    // A zero remittance number leaves its cell empty.
    QCOMPARE(rowText(rowOf(words, u"Beta"_s)), u"2 RCTTAX.001 4 Beta Inc"_s);
    // The footer: the summaries, and on the next line the slips.
    const std::vector<PdfWord> summaryLine = rowOf(words, u"Summaries"_s);
    // Also proves that the row is not empty, which the calls of front() below depend on.
    QCOMPARE(rowText(summaryLine), u"2 Summaries"_s);
    const std::vector<PdfWord> slipLine = rowOf(words, u"Supplementaries"_s, summaryLine.front().top);
    // The sum of the slips of both payers, 3 + 4.
    QCOMPARE(rowText(slipLine), u"7 Supplementaries"_s);
    // More than 100 mils apart, so the two counts really stand on separate lines.
    QVERIFY(slipLine.front().top > summaryLine.front().top + 100);
}

void TestFilingReports::internalReportRowsAndTotals()
{
    // After the slip count come boxes 14, 15, 17, 20, 21, 22 and 23 in cents. ACME has 123456789
    // in box 14, 50000 in 17, 12345 in 22 and 99900 in 23; BETA has 100 in box 14 and 55 in 22.
    m_request.summaryRecords = summaries(
        {{u"ACME"_s, u"Acme Ltd"_s, {}, 1234567890001LL, 3, 123456789, 0, 50000, 0, 0, 12345, 99900},
         {u"BETA"_s, u"Beta Inc"_s, {}, 0, 4, 100, 0, 0, 0, 0, 55}});
    const auto words = test::pdfWords(pdf(FilingReport::Internal));
    QVERIFY(test::findWord(words, u"Internal"_s));
    // Blank when zero, thousands separators; box 23 is not shown.
    QCOMPARE(rowText(rowOf(words, u"ACME"_s)), u"ACME Acme Ltd 3 1,234,567.89 500.00 123.45"_s);
    QCOMPARE(rowText(rowOf(words, u"BETA"_s)), u"BETA Beta Inc 4 1.00 0.55"_s);
    // Box 23 of ACME, 99900 cents, would print as 999.00 if it were shown.
    QVERIFY(!test::findWord(words, u"999.00"_s));
    // The totals show every column, zero as 0.00, each under its heading.
    const std::vector<PdfWord> totals = rowOf(words, u"Summaries"_s);
    // Box 14 adds up to 123456789 + 100 = 123456889 cents, printed as 1,234,568.89, and box 22 to
    // 12345 + 55 = 12400 cents, printed as 124.00.
    QCOMPARE(rowText(totals), u"2 Summaries 7 1,234,568.89 0.00 500.00 0.00 0.00 124.00"_s);
    const PdfWord *tax = test::findWord(words, u"Tax"_s);
    QVERIFY(tax);
    // The last total and its heading must end within 25 mils of each other, which shows that the
    // amounts are aligned to the right under their column.
    QVERIFY(qAbs(totals.back().right - tax->right) < 25);
}

void TestFilingReports::emptyFilingPrintsHeadersAndZeros_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("zeros");
    // The 0 after "Summaries" is the number of slips; the six amounts are boxes 14, 15, 17, 20, 21
    // and 22.
    QTest::newRow("internal") << int(FilingReport::Internal) << u"Identifier"_s
                              << u"0 Summaries 0 0.00 0.00 0.00 0.00 0.00 0.00"_s;
    QTest::newRow("schedule") << int(FilingReport::Schedule) << u"Remittance"_s << u"0 Summaries"_s;
}

void TestFilingReports::emptyFilingPrintsHeadersAndZeros()
{
    QFETCH(int, report);
    QFETCH(QString, heading);
    QFETCH(QString, zeros);
    // The summary records are still empty from init(), and that must count as a filing of no
    // payers, not as a damaged one.
    const QString path = pdf(FilingReport(report));
    QCOMPARE(test::pdfPageCount(path), 1);
    const auto words = test::pdfWords(path);
    QVERIFY(test::findWord(words, heading));
    QCOMPARE(rowText(rowOf(words, u"Summaries"_s)), zeros);
}

void TestFilingReports::emptyFilingTransmittalHasZeroCounts()
{
    addTransmitter();
    const QString path = pdf(FilingReport::Transmittal);
    // The form and the page of instructions, the same two pages as for a filing with payers.
    QCOMPARE(test::pdfPageCount(path), 2);
    const auto words = test::pdfWords(path);
    const QHash<QString, QRectF> boxes = formBoxes();
    QCOMPARE(textIn(words, 1, boxes[u"summaryCount"_s]), u"0"_s);
    // With no summaries nothing is shipped, while a filing of two payers shows a 1 here.
    QCOMPARE(textIn(words, 1, boxes[u"mediaShipped"_s]), u"0"_s);
    // This transmitter has both name lines, so the first one is in its usual box. With one line
    // alone it would go to "name2".
    QCOMPARE(textIn(words, 1, boxes[u"name1"_s]), u"Services de paie Écho"_s);
}

void TestFilingReports::requestFromTheGlobalsAndSettings_data()
{
    QTest::addColumn<QString>("setting"); // "" for none
    QTest::addColumn<qint64>("inhouse");
    QTest::newRow("no setting") << QString() << 0LL;
    QTest::newRow("a number") << u"123456"_s << 123456LL;
    // A setting that is not wholly a number counts as none, and so does a negative one: both give
    // 0.
    QTest::newRow("not a number") << u"MM123456"_s << 0LL;
    QTest::newRow("negative") << u"-5"_s << 0LL;
}

void TestFilingReports::requestFromTheGlobalsAndSettings()
{
    QFETCH(QString, setting);
    QFETCH(qint64, inhouse);
    const Globals before = globals();
    // The globals outlive this test, so they are put back however it ends, also when a failed
    // check returns early. `before` is declared ahead of the guard and so is still alive when the
    // guard runs.
    const auto restore = qScopeGuard([&before] { SharedGlobals::instance().reset(before); });
    SharedGlobals::instance().update([this](Globals &g) {
        g.settingsDir = m_folders->dir.path() + u"/"_s;
        g.programDir = m_folders->locations.programDir;
        g.xmlFileName = u"T4E-2008-11111111-003.xml"_s;
        g.greenBarOnRpt = false;
        g.languageIsFrench = true;
    });
    // A null string, as in the first row, means that the key is not written at all.
    if (!setting.isNull()) {
        IniFile settings(programSettingsPath());
        QVERIFY(settings.setValue(kFilingSection, kInhouseTransmitterKey, setting));
    }
    const FilingReportRequest request = filingReportRequest("records");
    QCOMPARE(request.inhouseTransmitter, inhouse);
    QCOMPARE(request.summaryRecords, QByteArray("records"));
    QCOMPARE(request.summaryFile, m_folders->locations.programDir + u"RCSumsT4E"_s);
    QCOMPARE(request.xmlFileName, u"T4E-2008-11111111-003.xml"_s);
    QCOMPARE(request.taxYear, u"2008"_s);
    QVERIFY(!request.greenBar);
    QCOMPARE(int(request.language), int(Language::French));
}

void TestFilingReports::greenBarEveryFourthRow_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<bool>("greenBar");
    QTest::addColumn<QList<int>>("shaded");
    for (const auto &[name, report] :
         {std::pair{"internal", FilingReport::Internal}, std::pair{"schedule", FilingReport::Schedule}}) {
        // Nine payers are printed, so shading every fourth row marks the 4th and the 8th and
        // leaves the 9th plain.
        QTest::addRow("%s, green bar on", name) << int(report) << true << QList<int>{4, 8};
        QTest::addRow("%s, green bar off", name) << int(report) << false << QList<int>{};
    }
}

void TestFilingReports::greenBarEveryFourthRow()
{
    QFETCH(int, report);
    QFETCH(bool, greenBar);
    QFETCH(QList<int>, shaded);
    std::vector<PayerSpec> payers;
    for (int i = 1; i <= 9; ++i)
        payers.push_back({u"P%1"_s.arg(i), u"Payer %1"_s.arg(i), {}, 0, i});
    m_request.summaryRecords = summaries(payers);
    m_request.greenBar = greenBar;
    // The queue keeps the pages as items instead of drawing them, which lets the test read the
    // fill of a box directly.
    PageQueue queue;
    QuietProgress progress;
    QCOMPARE(int(printFilingReport(FilingReport(report), *m_store, m_request, queue, progress)),
             int(JobEnd::Finished));
    QCOMPARE(queue.pages().size(), std::size_t(1));
    QList<int> found;
    const ReportPage &page = queue.pages().front();
    for (const PageItem &box : page.items) {
        // Only boxes of the bar's grey, 233 in each channel, are looked at; other boxes and items
        // are passed over.
        if (box.kind != PageItem::Kind::Box || box.fill != QColor(233, 233, 233))
            continue;
        for (const PageItem &text : page.items) {
            // A payer is on a shaded row when its name and the grey box have the same top. Cutting
            // six characters turns "Payer 4" into 4. A row with two such boxes would be listed
            // twice and fail the comparison.
            if (text.kind == PageItem::Kind::Text && text.text.startsWith(u"Payer ") &&
                text.rect.top() == box.rect.top())
                found << text.text.mid(6).toInt();
        }
    }
    QCOMPARE(found, shaded);
}

void TestFilingReports::transmittalValuesInTheirBoxes()
{
    // Runs after the sample values are set, so it clears the second name line that
    // addTransmitter() has just filled.
    addTransmitter([](Record &t) { t.setText(tra::NAME02, {}); }); // one name line
    m_request.summaryRecords =
        summaries({{u"ACME"_s, u"Acme Ltd"_s, {}, 0, 3}, {u"BETA"_s, u"Beta"_s, {}, 0, 4}});
    const QHash<QString, QRectF> boxes = formBoxes();
    // Without this an unread drawing would only show up later, as a missing box.
    QVERIFY(boxes.size() > 20);
    const auto words = test::pdfWords(pdf(FilingReport::Transmittal));
    // The values come from three places: the transmitter record, the request (file name, year,
    // date) and the summaries. The summary count is 2, the number of payers, and not their 7
    // slips.
    const std::pair<const char *, QString> expected[] = {
        {"transmitterNumber", u"123456"_s},
        {"name1", {}}, // the name of one line goes on the second
        {"name2", u"Services de paie Écho"_s},
        {"address1", u"100 Government St"_s},
        {"address2", u"Suite 400"_s},
        {"city", u"Victoria"_s},
        {"province", u"BC"_s},
        {"postalCode", u"V8W 1A1"_s},
        {"technicalName", u"Marie Tremblay"_s},
        {"technicalPhone", u"(250) 555-1234"_s},
        {"accountingName", u"Luc Gagnon"_s},
        {"accountingPhone", u"(604) 555-0199"_s},
        {"softwareName", u"Tilvo"_s},
        {"softwareVersion", u"2008.00"_s},
        {"returnType", u"T4E"_s},
        {"taxYear", u"2008"_s},
        {"summaryCount", u"2"_s},
        {"mediumDescription", u"See Schedule T4E-2008-48213377-042.xml"_s},
        {"mediaShipped", u"1"_s},
        {"date", u"5 Feb 2009"_s},
    };
    for (const auto &[box, text] : expected) {
        // Looking up an unknown name gives an empty rectangle, in which no text is found. "name1"
        // is expected to be empty, so a misspelt box would pass there if its presence were not
        // checked first.
        QVERIFY2(boxes.contains(QLatin1String(box)), box);
        const QRectF &rect = boxes[QLatin1String(box)];
        QCOMPARE(textIn(words, 1, rect), text);
        // A value begins at the left of its box (the file number alone is
        // at the right), not after blanks of its picture.
        const auto first = std::find_if(words.begin(), words.end(),
                                        [&rect](const PdfWord &w) { return w.page == 1 && inside(w, rect); });
        // An empty box has no first word to measure. The transmitter number is left out of the
        // check along with the file number.
        if (first != words.end() && qstrcmp(box, "mediaShipped") != 0 &&
            qstrcmp(box, "transmitterNumber") != 0)
            QVERIFY2(first->left < rect.left() + 100, box);
    }
    // Every word of the form page lies whole inside one box of the drawing.
    for (const PdfWord &w : test::wordsOfPage(words, 1)) {
        // Catches text that runs over the edge of its box, which the test by the middle of a word
        // would let through.
        const bool placed =
            std::any_of(boxes.cbegin(), boxes.cend(), [&w](const QRectF &b) { return inside(w, b); });
        QVERIFY2(placed, qPrintable(w.text));
    }
    // The file number goes to the right of its box, without leading zeros.
    const QRectF shipped = boxes[u"mediaShipped"_s];
    // The loop above has already found this "1" on page 1, so findWord() has a word to return.
    QVERIFY(test::findWord(words, u"1"_s, 1)->right > shipped.right() - 100);
}

void TestFilingReports::transmittalMarks_data()
{
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<qint64>("inhouseSetting");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QStringList>("marks");
    // These two boxes are marked whatever the transmitter and the settings say; each row adds its
    // own marks to them.
    const QStringList always{u"softwarePackage"_s, u"diskette"_s};
    QTest::newRow("original") << u"1"_s << 0LL << u"0"_s
                              << always + QStringList{u"inhouseNo"_s, u"original"_s, u"english"_s};
    QTest::newRow("replacement") << u"3"_s << 0LL << u"0"_s
                                 << always + QStringList{u"inhouseNo"_s, u"replacement"_s, u"english"_s};
    QTest::newRow("test") << u"2"_s << 0LL << u"0"_s
                          << always + QStringList{u"inhouseNo"_s, u"test"_s, u"english"_s};
    // A data type other than 1, 2 and 3 leaves all three type boxes blank.
    QTest::newRow("other type") << u"7"_s << 0LL << u"0"_s
                                << always + QStringList{u"inhouseNo"_s, u"english"_s};
    // "inhouseYes" takes both conditions at once: a test (type 2) and a setting equal to the
    // transmitter's number, 123456. The next two rows break one condition each, and both fall back
    // to "inhouseNo".
    QTest::newRow("test of our own number")
        << u"2"_s << 123456LL << u"0"_s << always + QStringList{u"inhouseYes"_s, u"test"_s, u"english"_s};
    QTest::newRow("original of our own number")
        << u"1"_s << 123456LL << u"0"_s << always + QStringList{u"inhouseNo"_s, u"original"_s, u"english"_s};
    QTest::newRow("test of another number")
        << u"2"_s << 654321LL << u"0"_s << always + QStringList{u"inhouseNo"_s, u"test"_s, u"english"_s};
    // The language mark follows the transmitter record. The language of the request, which rules
    // the instruction page, stays as it was.
    QTest::newRow("French-speaking transmitter")
        << u"1"_s << 0LL << u"1"_s << always + QStringList{u"inhouseNo"_s, u"original"_s, u"french"_s};
}

void TestFilingReports::transmittalMarks()
{
    QFETCH(QString, dataType);
    QFETCH(qint64, inhouseSetting);
    QFETCH(QString, french);
    QFETCH(QStringList, marks);
    addTransmitter([&](Record &t) {
        t.setText(tra::FEDDATATYPE, dataType);
        t.setText(tra::LANGUAGEISFRENCH, french);
    });
    m_request.inhouseTransmitter = inhouseSetting;
    const QHash<QString, QRectF> boxes = formBoxes();
    QStringList found;
    for (const PdfWord &w : test::wordsOfPage(test::pdfWords(pdf(FilingReport::Transmittal)), 1)) {
        // The marks are printed as a single X, so every other word of the form is skipped.
        if (w.text != u"X")
            continue;
        for (auto box = boxes.cbegin(); box != boxes.cend(); ++box) {
            // The mark must lie wholly inside a box to count. One that sticks out is missing from
            // the list and fails the comparison.
            if (inside(w, *box))
                found << box.key();
        }
    }
    // The boxes come out of a hash and the words in page order, so both lists are sorted before
    // they are compared.
    found.sort();
    marks.sort();
    QCOMPARE(found, marks);
}

void TestFilingReports::instructionPageInTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("notThere");
    QTest::newRow("English") << int(Language::English)
                             << QStringList{u"XML Data File"_s, u"Magnetic Media Instructions"_s,
                                            u"Internet Instructions"_s}
                             << u"Fichier"_s;
    QTest::newRow("French") << int(Language::French)
                            << QStringList{u"Fichier XML"_s, u"Instructions Support Magnétique"_s,
                                           u"Instructions Internet"_s}
                            << u"Instructions"_s + u" Magnetic"_s;
}

void TestFilingReports::instructionPageInTheInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, headings);
    QFETCH(QString, notThere);
    addTransmitter();
    // Set in the request alone; the transmitter record keeps its English setting in both rows.
    m_request.language = Language(language);
    const QString path = pdf(FilingReport::Transmittal);
    QCOMPARE(test::pdfPageCount(path), 2);
    const std::vector<PdfWord> page = test::wordsOfPage(test::pdfWords(path), 2);
    QString text;
    // Joining the words with blanks lets a heading of several words be found, although the PDF
    // gives them one by one.
    for (const PdfWord &w : page)
        text += w.text + u' ';
    for (const QString &heading : headings)
        QVERIFY2(text.contains(heading), qPrintable(heading));
    QVERIFY(!text.contains(notThere));
    QVERIFY(text.contains(u"T4E-2008-48213377-042.xml"_s));
    QVERIFY(text.contains(m_request.programDir));
    // The sample transmitter's number, 123456, with "MM" in front.
    QVERIFY(text.contains(u"MM123456"_s));
    QVERIFY(text.contains(u"K1A 1A2"_s));
    // The web addresses stay inside the page.
    for (const PdfWord &w : page)
        QVERIFY2(w.right < 8250, qPrintable(w.text));
}

void TestFilingReports::damagedSummaryFileIsRefused_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<int>("cut");     // bytes taken off the end
    QTest::addColumn<int>("spoilAt"); // a byte (from 0) turned into a letter, -1 none
    QTest::addColumn<QString>("message");
    for (const auto &[name, report] :
         {std::pair{"internal", FilingReport::Internal}, std::pair{"schedule", FilingReport::Schedule},
          std::pair{"transmittal", FilingReport::Transmittal}}) {
        // A record is 532 bytes long. Two of them make 1064, and cutting 10 leaves 1054, so the
        // second has 522. The letter goes to byte 532 + 255 = 787, which is byte 255 of the second
        // record, counted from 0.
        QTest::addRow("%s, cut short", name) << int(report) << 10 << -1 << u"record 2, it ends after 522"_s;
        // The first digit of box 14's total of the second record.
        QTest::addRow("%s, letter in an amount", name)
            << int(report) << 0 << 532 + 255 << u"record 2, a count or an amount is not digits"_s;
    }
}

void TestFilingReports::damagedSummaryFileIsRefused()
{
    QFETCH(int, report);
    QFETCH(int, cut);
    QFETCH(int, spoilAt);
    QFETCH(QString, message);
    // The transmitter is there for all three reports, so that the damage is the one reason left
    // for a transmittal to fail.
    addTransmitter();
    QByteArray records = summaries({{u"A"_s, u"Acme"_s, {}, 0, 1}, {u"B"_s, u"Beta"_s, {}, 0, 1}});
    // A cut of 0 leaves the bytes as they are, so each row does one kind of damage.
    records.chop(cut);
    if (spoilAt >= 0)
        records[spoilAt] = 'x';
    m_request.summaryRecords = records;
    const QString path = pdf(FilingReport(report), JobEnd::Failed);
    // The first record is sound, yet no file may remain: a report of part of the filing must not
    // be mistaken for the whole.
    QVERIFY(!QFile::exists(path));
    // The user is told once, and the message names both the faulty record and the summary file.
    QCOMPARE(m_presenter->shown.size(), 1);
    QVERIFY2(m_presenter->shown.first().text.contains(message), qPrintable(m_presenter->shown.first().text));
    QVERIFY(m_presenter->shown.first().text.contains(m_request.summaryFile));
}

// A progress whose user cancels once, at the first record of the first report.
class CancelOnce : public JobProgress
{
public:
    void setTotal(qint64) override {}
    void advance(qint64, const QString &) override {}
    // The counter goes up with each question: the first gets 0 == 0 and so true, and each later
    // one false. Asking therefore uses up the cancellation.
    bool cancelled() const override { return m_asked++ == 0; }

private:
    // Mutable because cancelled() is const in the interface and still has to count.
    mutable int m_asked = 0;
};

void TestFilingReports::cancelledReportGoesOnWithTheNext()
{
    addTransmitter();
    m_request.summaryRecords = summaries({{u"ACME"_s, u"Acme Ltd"_s, {}, 0, 3}});
    const QString path = m_folders->dir.filePath(u"all.pdf"_s);
    PdfFile file(path);
    CancelOnce progress;
    // The whole run ends as Cancelled although the later reports were printed; one cancelled
    // report is enough for that.
    QCOMPARE(int(printFilingReports(*m_store, m_request, file, progress)), int(JobEnd::Cancelled));
    // `file` is still alive here, so the PDF must be complete by the time printFilingReports()
    // returns.
    const auto words = test::pdfWords(path);
    // The cancelled report leaves no page behind, which is why the schedule starts on page 1 and
    // the transmittal form follows on page 2.
    QVERIFY(!test::findWord(words, u"Internal"_s));
    QCOMPARE(test::findWord(words, u"Magentic"_s)->page, 1);
    QCOMPARE(test::findWord(words, u"Tilvo"_s)->page, 2);
    // One page of schedule and the two of the transmittal.
    QCOMPARE(test::pdfPageCount(path), 3);
}

T4E_TEST_MAIN(TestFilingReports)
#include "tst_filingreports.moc"
