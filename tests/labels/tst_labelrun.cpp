/*
 * Sends small label runs through printLabelRun and judges them by what was printed and which sheet
 * positions were reported. A test inserts records into a fresh store, tags and confirms the payers
 * with select(), then prints through run(), whose keeper logs each position and writes it to the
 * settings file. The PDF is read back as words with a page and edges in thousandths of an inch, so
 * an expected place is a sum of sheet margin, label pitch and line offset. The last two tests call
 * printLabelRun themselves, with a page queue and a keeper of their own.
 */
#include "core/labels/labelrun.h"
#include "core/labels/labelsheet.h"
#include "core/records/lookupcodes.h"
#include "core/report/pdffile.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/inifile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/pdftext.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::findWord;
using t4e::test::PdfWord;
using t4e::test::QuietProgress;

namespace {

// The slack is inclusive and in the page's units, so by default 30 thousandths of an inch either
// way pass. Callers give 1 when two words must share a line.
bool near(double actual, double expected, double slack = 30)
{
    return qAbs(actual - expected) <= slack;
}

} // namespace

// Label runs into a PDF, read back for what printed where: the sheet
// position of "SkipQty" at the start and after each record, the labels per
// record, the address blocks and their places, the test row, the offsets.
class TestLabelRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void skippedPlacesComeFirst_data();
    void skippedPlacesComeFirst();
    void payerLabelsFillTheirCount();
    void fourLineBlockOnLinesTwoToFive();
    void foreignPayerEndsWithItsCountry();
    void testRunPrintsOneRowOfX_data();
    void testRunPrintsOneRowOfX();
    void offsetsMoveEveryLabel();
    void cancelledRunKeepsTheLastWholeRecord();
    void recordsWithoutLabelsMakeNoPage();
    void positionThatCannotBeKeptStopsTheRun();

private:
    qint64 addPayer(const QString &name, int slips = 0, int onFile = 0);
    qint64 addRecipient(qint64 payer, const QString &given, const QString &initial, const QString &surname);
    void select(qint16 job, const QList<qint64> &payers);
    // Runs into a PDF; empty when the run did not finish.
    QString run(LabelRunRequest request, JobProgress *progress = nullptr);
    int keptSkip() const;

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<IniFile> m_settings;
    // Each position handed to the keeper, in order and noted before the write, so a test sees the
    // intermediate values that the settings file overwrites.
    QList<int> m_keptPositions;
    // Numbers the PDF files, so that a second run within one test gets its own path.
    int m_pdfs = 0;
};

// The order matters: the folders come first because the store and the settings file are built on
// them, and the language file is copied in before the store exists. The tag user is 1 to match the
// user the requests carry; with another number the tags would belong to someone else.
void TestLabelRun::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u"/English.TPS"_s,
                        m_folders->locations.programDir + u"English.TPS"_s));
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    m_settings = std::make_unique<IniFile>(m_folders->dir.filePath(u"Tilvo.ini"_s));
    m_keptPositions.clear();
    setTagUser(1);
}

// Runs the other way from init(): the store goes before the folders whose files it works on.
// Without this, the next init() would replace the folders while the old store was still alive.
void TestLabelRun::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_settings.reset();
    m_folders.reset();
}

// Gives the payer a domestic address of four lines: name, street, city with province, postal code.
// The two counts default to 0, so such a payer gets labels only from extras. The returned number
// is read after the insert and is what select() tags.
qint64 TestLabelRun::addPayer(const QString &name, int slips, int onFile)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::SLIPADDR_01, u"1 MAIN ST"_s);
    payer.setText(pyr::SLIPCITY, u"OTTAWA"_s);
    payer.setText(pyr::SLIPPROV, u"ON"_s);
    payer.setText(pyr::SLIPPCODE, u"K1A 0B1"_s);
    payer.setNumber(pyr::NUMBERSLIPST4E, slips);
    payer.setNumber(pyr::NUMBERONFILE, onFile);
    payers->insert(payer);
    return payer.number(pyr::AUTOINC);
}

// The name is stored twice on purpose: in its parts, from which the label is built, and as
// "TREMBLAY, JEAN" in NAME_01, so a label taken from the wrong field would show. The print flag is
// set, as for a slip already printed.
qint64 TestLabelRun::addRecipient(qint64 payer, const QString &given, const QString &initial,
                                  const QString &surname)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record slip(recipients->layout());
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::GIVEN_1, given);
    slip.setText(emp::INITIAL_1, initial);
    slip.setText(emp::SURNAME_1, surname);
    slip.setText(emp::NAME_01, surname + u", "_s + given);
    slip.setText(emp::ADDR_01, u"12 OAK ST"_s);
    slip.setText(emp::CITY, u"HULL"_s);
    slip.setText(emp::PROV, u"QC"_s);
    slip.setText(emp::PCODE, u"J8X 1A1"_s);
    slip.setNumber(emp::PRINT_T4E, 1);
    recipients->insert(slip);
    return slip.number(emp::AUTOINC);
}

// The payers are tagged under the job's number, and for recipient labels too it is payers that are
// selected. A QVERIFY that fails in here leaves only this helper; the calling test is marked as
// failed but carries on.
void TestLabelRun::select(qint16 job, const QList<qint64> &payers)
{
    {
        // The inner block ends the tag store's life before the selection is confirmed on the same
        // record store.
        TagStore tags(*m_store);
        for (qint64 payer : payers)
            QVERIFY(tags.tagRecord(job, qint32(payer), QString::number(payer)));
    }
    QVERIFY(confirmPayerSelection(*m_store, job) > 0);
}

// The request is taken by value, so setting the user does not touch the caller's copy. Without a
// progress of the caller's, a quiet one is used. The PDF object is gone by the time the caller
// reads the file at the returned path.
QString TestLabelRun::run(LabelRunRequest request, JobProgress *progress)
{
    request.user = 1;
    const QString path = m_folders->dir.filePath(u"labels%1.pdf"_s.arg(++m_pdfs));
    PdfFile pdf(path);
    QuietProgress quiet;
    // Notes the position first, then passes on the result of the write, so a failed write would
    // reach the run as a refusal.
    const SkipKeeper keep = [this](int skip, QString *failure) {
        m_keptPositions.append(skip);
        return writeLabelSkip(*m_settings, skip, failure);
    };
    const JobEnd end = printLabelRun(*m_store, request, keep, pdf, progress ? *progress : quiet);
    return end == JobEnd::Finished ? path : QString();
}

// Reads the position back from the settings file rather than from the log. The fallback of -1 is
// no valid position, so a key that was not written cannot pass for one.
int TestLabelRun::keptSkip() const
{
    return int(m_settings->intValue(u"Labels", u"SkipQty", -1));
}

// Places count across a row, then down. On stock 1, two across, 3 used places give row 3 / 2 = 1
// and column 3 % 2 = 1. On stock 2, three across, 5 give row 1 and column 2. 23 on a sheet of 20
// count as 3, without an extra page.
void TestLabelRun::skippedPlacesComeFirst_data()
{
    QTest::addColumn<int>("stock");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("column"); // from 0
    QTest::addColumn<int>("row");    // from 0
    // Stock 1: columns 4000 + 200 apart from x 150, text at 500; stock 2:
    // 2625 + 125 apart from x 200, text at 160. Rows 1000 apart from y 500.
    QTest::newRow("stock 1, three used: second column, second row") << 1 << 3 << 1 << 1 << 1;
    QTest::newRow("stock 1, none used") << 1 << 0 << 1 << 0 << 0;
    QTest::newRow("stock 1, nineteen used: the last place") << 1 << 19 << 1 << 1 << 9;
    QTest::newRow("stock 1, a whole sheet and three: as three") << 1 << 23 << 1 << 1 << 1;
    QTest::newRow("stock 2, five used: third column, second row") << 2 << 5 << 1 << 2 << 1;
}

void TestLabelRun::skippedPlacesComeFirst()
{
    QFETCH(int, stock);
    QFETCH(int, skip);
    QFETCH(int, page);
    QFETCH(int, column);
    QFETCH(int, row);
    const qint64 payer = addPayer(u"ACME"_s);
    select(job::PayerLabels, {payer});
    LabelRunRequest request;
    request.settings.extras = 2;
    request.settings.stock = stock;
    request.settings.skip = skip;
    // The total is the number of records in the selection, not of labels: one payer here, though
    // it gets two labels.
    request.total = 1;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());

    const auto words = test::pdfWords(pdf);
    const LabelSheet &sheet = labelSheet(stock);
    const PdfWord *first = findWord(words, u"ACME"_s);
    QVERIFY(first);
    QCOMPARE(first->page, page);
    // For stock 1, column 1, this is 150 + 1 * 4200 + 500 = 4850.
    const double left = sheet.left + column * (sheet.labelWidth + sheet.gapWidth) + sheet.textLeft;
    // The payer's block has four lines: the name on line 2, at 200.
    const double top = sheet.top + row * 1000 + 200;
    QVERIFY2(near(first->left, left), qPrintable(u"left %1, expected %2"_s.arg(first->left).arg(left)));
    // The window from 30 above to 120 below is 150 high, exactly one line step, and open at its
    // lower end. A word can thus fit only one line of the label.
    QVERIFY2(first->top >= top - 30 && first->top < top + 120,
             qPrintable(u"top %1, expected %2"_s.arg(first->top).arg(top)));
    // Nothing before it: the skipped places print empty.
    for (const PdfWord &word : words)
        QVERIFY(word.page > page || word.top >= first->top - 1 || word.left >= first->left - 1);
    // The position wraps at the sheet's end: with 19 of 20 places used, two labels fill the last
    // place and the first of a new sheet, so (19 + 2) % 20 = 1 is kept.
    QCOMPARE(keptSkip(), (skip % sheet.perSheet() + 2) % sheet.perSheet());
}

// The first payer gets 25 + 5 = 30 labels, as many as stock 2 has places in 3 columns and 10 rows.
// This tests the exact fit, where the kept position must become 0 and not 30, and the next payer
// must start a new page.
void TestLabelRun::payerLabelsFillTheirCount()
{
    const qint64 payer = addPayer(u"ACME"_s, 25, 3);
    const qint64 none = addPayer(u"BLANK"_s, 0, 7);
    select(job::PayerLabels, {payer, none});
    LabelRunRequest request;
    request.settings.slips = true;
    request.settings.extras = 5;
    request.settings.stock = 2;
    request.total = 2;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());

    const auto words = test::pdfWords(pdf);
    int acme = 0;
    int blank = 0;
    for (const PdfWord &word : words) {
        acme += word.text == u"ACME" ? 1 : 0;
        blank += word.text == u"BLANK" ? 1 : 0;
    }
    QCOMPARE(acme, 30);
    // No slips: only its five extras (its recipients on file do not count without "On file").
    QCOMPARE(blank, 5);
    // 30 labels fill one sheet of stock 2 exactly: back to its first place.
    QCOMPARE(m_keptPositions, (QList<int>{0, 5}));
    QCOMPARE(keptSkip(), 5);
    QCOMPARE(test::pdfPageCount(pdf), 2);
    // Thirty places: the last label of the first page is in the third column of the tenth row.
    const PdfWord *last = nullptr;
    // Keeps the last match, which relies on the words coming in printing order. The loop must go
    // by reference, since the pointer is used after it and has to point into the list itself.
    for (const PdfWord &word : words) {
        if (word.page == 1 && word.text == u"ACME")
            last = &word;
    }
    QVERIFY(last);
    QVERIFY(near(last->left, 200 + 2 * 2750 + 160));
    QVERIFY(last->top >= 500 + 9000 + 200 - 30 && last->top < 500 + 9000 + 320);
}

// Both recipients belong to one selected payer, and on file gives each of them one label. The
// total is therefore 2, counting recipients rather than payers.
void TestLabelRun::fourLineBlockOnLinesTwoToFive()
{
    const qint64 payer = addPayer(u"ACME"_s);
    addRecipient(payer, u"JEAN"_s, u"P"_s, u"TREMBLAY"_s);
    addRecipient(payer, u"ANNE"_s, u""_s, u"ROY"_s);
    select(job::RecipientLabels, {payer});
    LabelRunRequest request;
    request.kind = LabelCode::RecipientLabels;
    request.settings.onFile = true;
    request.total = 2;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());

    const auto words = test::pdfWords(pdf);
    // The print sequence is in name order: ROY first, TREMBLAY second.
    const auto line = [&words](const QString &text) { return findWord(words, text); };
    const PdfWord *given = line(u"JEAN"_s);
    const PdfWord *initial = line(u"P"_s);
    const PdfWord *surname = line(u"TREMBLAY"_s);
    const PdfWord *street = findWord(words, u"OAK"_s);
    QVERIFY(given && initial && surname && street);
    QVERIFY(given->right < initial->left && initial->right < surname->left);
    QVERIFY(near(given->top, surname->top, 1));
    const PdfWord *anne = line(u"ANNE"_s);
    QVERIFY(anne && findWord(words, u"ROY"_s));
    // Text starts at 150 + 500 = 650 in the first column and at 4850 in the second, so 4000 tells
    // them apart.
    QVERIFY(anne->left < 4000 && given->left > 4000); // one beside the other
    // Lines 2 to 5 at 200, 350, 500, 650 of the label's 1000 (the page's 500 above it).
    const auto onLine = [](const PdfWord *word, int line) {
        const int place = 500 + 50 + 150 * (line - 1);
        return word && word->top >= place - 30 && word->top < place + 120;
    };
    QVERIFY(onLine(given, 2));
    QVERIFY(onLine(street, 3));
    QVERIFY(onLine(findWord(words, u"HULL,"_s), 4));
    QVERIFY(onLine(findWord(words, u"J8X"_s), 5));
    QVERIFY(onLine(anne, 2));
}

// Two names, two street lines, the city line and the country make six lines, so this block fills
// every place and is not shifted. The country's name comes from the lookup file, so the test does
// not depend on its wording.
void TestLabelRun::foreignPayerEndsWithItsCountry()
{
    RecordFile *lookup = m_store->open(FileLabel::Lookup);
    QVERIFY(lookup);
    const std::optional<Record> france = findLookupCode(*lookup, topic::Country, u"FRA");
    QVERIFY(france);
    const QString country = france->clippedText(loo::DESC);
    QVERIFY(!country.isEmpty());

    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"EXPORT"_s);
    payer.setText(pyr::SLIPNAME_02, u"DIVISION"_s);
    payer.setText(pyr::SLIPADDR_01, u"3 RUE"_s);
    payer.setText(pyr::SLIPADDR_02, u"CEDEX"_s);
    payer.setText(pyr::SLIPCITY, u"PARIS"_s);
    payer.setText(pyr::SLIPPROV, u"ZZ"_s);
    payer.setText(pyr::SLIPPCODE, u"75001"_s);
    // The payer holds the number of the lookup record, not the code "FRA"; the run has to find the
    // name through it.
    payer.setNumber(pyr::PDL_SLIPCOUNTRY, france->number(loo::AUTOINC));
    QVERIFY(payers->insert(payer));
    select(job::PayerLabels, {payer.number(pyr::AUTOINC)});
    LabelRunRequest request;
    request.settings.extras = 1;
    request.total = 1;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());

    const auto words = test::pdfWords(pdf);
    const PdfWord *city = findWord(words, u"PARIS"_s);
    const PdfWord *postal = findWord(words, u"75001"_s);
    // The PDF is read back word by word, so only the first word of a longer country name can be
    // searched for.
    const PdfWord *countryWord = findWord(words, country.split(u' ').first());
    QVERIFY(city && postal && countryWord);
    // "PARIS   75001": no comma, on line 5; the country alone on line 6, at 800.
    QVERIFY(near(city->top, postal->top, 1));
    QVERIFY(postal->left - city->right > 100);
    QVERIFY(countryWord->top >= 500 + 800 - 30 && countryWord->top < 500 + 920);
    QVERIFY(countryWord->top > postal->top + 100);
}

// Stock 2 has three columns. With 4 places used the row starts at row 4 / 3 = 1, column 4 % 3 = 1,
// fills columns 1 and 2, then goes on in column 0 of row 2. Listed by column that is 2, 1, 1, and
// 4 + 3 = 7 is kept.
void TestLabelRun::testRunPrintsOneRowOfX_data()
{
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QList<int>>("rows"); // from 0, of each label in column order
    QTest::newRow("from the first place: one row") << 0 << 3 << QList<int>{0, 0, 0};
    QTest::newRow("from the fifth place: the rest of row 2, then row 3") << 4 << 7 << QList<int>{2, 1, 1};
}

// Seven extras and two payers would make 14 labels in a real run, so a test flag that was ignored
// would show in the line count and in the kept positions.
void TestLabelRun::testRunPrintsOneRowOfX()
{
    QFETCH(int, skip);
    QFETCH(int, kept);
    QFETCH(QList<int>, rows);
    const qint64 first = addPayer(u"ACME"_s);
    const qint64 second = addPayer(u"BETA"_s);
    select(job::PayerLabels, {first, second});
    LabelRunRequest request;
    request.settings.extras = 7;
    request.settings.stock = 2;
    request.settings.skip = skip;
    request.test = true;
    request.total = 2;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());

    const auto words = test::pdfWords(pdf);
    QVERIFY(!words.empty());
    QList<int> rowOfColumn{-1, -1, -1};
    int lines = 0;
    for (const PdfWord &word : words) {
        QVERIFY2(word.text.count(u'X') == word.text.size(), qPrintable(word.text));
        ++lines;
        // Columns are 2625 + 125 = 2750 apart from 200. Text starts 160 inside its label, so
        // cutting off the fraction gives the column: 2950 + 160 = 3110 gives 1.
        const int column = int((word.left - 200) / 2750);
        QVERIFY(column >= 0 && column < 3);
        // Cut at the text width of 2300, inside its label.
        QVERIFY2(word.right <= 200 + column * 2750 + 160 + 2300 + 5, qPrintable(QString::number(word.right)));
        // Takes the height within the label and accepts only 10 to 90, where the first line
        // prints. The other five lines start at 200 or lower and leave the row alone.
        if (near(word.top - 500 - std::floor((word.top - 500) / 1000) * 1000, 50, 40))
            rowOfColumn[column] = int((word.top - 500) / 1000);
    }
    // Six lines of X on each of the three labels; the second payer is not reached.
    QCOMPARE(lines, 18);
    QCOMPARE(rowOfColumn, rows);
    // One entry only: the test row reports its position once, and no second record follows.
    QCOMPARE(m_keptPositions, (QList<int>{kept}));
    QCOMPARE(keptSkip(), kept);
}

// The offsets are the limits, 1000 to the right and 198 up, and are given in the request itself.
// Two labels show that the shift applies to each label and leaves the 4200 between the columns
// unchanged.
void TestLabelRun::offsetsMoveEveryLabel()
{
    const qint64 payer = addPayer(u"ACME"_s);
    select(job::PayerLabels, {payer});
    LabelRunRequest request;
    request.settings.extras = 2;
    request.offsets = {kLargestOffset, kUppermostOffset};
    request.total = 1;
    const QString pdf = run(request);
    QVERIFY(!pdf.isEmpty());
    const auto words = test::pdfWords(pdf);
    std::vector<const PdfWord *> names;
    for (const PdfWord &word : words) {
        if (word.text == u"ACME")
            names.push_back(&word);
    }
    QCOMPARE(names.size(), std::size_t(2));
    QVERIFY(near(names[0]->left, 150 + 1000 + 500));
    QVERIFY(near(names[1]->left, 150 + 1000 + 4200 + 500));
    QVERIFY(names[0]->top >= 500 - 198 + 200 - 30 && names[0]->top < 500 - 198 + 320);
}

// The progress made with 2 stops the run once two payers are done. The positions are 1 + 3 = 4 and
// 4 + 3 = 7; the third payer adds none, so a later run can go on from place 7.
void TestLabelRun::cancelledRunKeepsTheLastWholeRecord()
{
    const QList<qint64> payers{addPayer(u"AAA"_s), addPayer(u"BBB"_s), addPayer(u"CCC"_s)};
    select(job::PayerLabels, payers);
    LabelRunRequest request;
    request.settings.extras = 3;
    request.settings.skip = 1;
    request.total = 3;
    QuietProgress progress(2);
    QVERIFY(run(request, &progress).isEmpty());
    QCOMPARE(m_keptPositions, (QList<int>{4, 7}));
    QCOMPARE(keptSkip(), 7);
}

// Calls printLabelRun directly because a page queue can be asked for its number of pages. It must
// therefore set the user itself, which run() does elsewhere.
void TestLabelRun::recordsWithoutLabelsMakeNoPage()
{
    // Payers without slips: "T4E slips" alone gives them no label.
    select(job::PayerLabels, {addPayer(u"AAA"_s), addPayer(u"BBB"_s)});
    LabelRunRequest request;
    request.user = 1;
    request.settings.slips = true;
    request.settings.skip = 3;
    request.total = 2;
    PageQueue pages;
    QuietProgress progress;
    const JobEnd end = printLabelRun(
        *m_store, request,
        [this](int skip, QString *) {
            m_keptPositions.append(skip);
            return true;
        },
        pages, progress);
    QCOMPARE(end, JobEnd::Finished);
    // The used places are not printed for nothing: no blank sheet.
    QCOMPARE(pages.pages().size(), std::size_t(0));
    // The keeper is still called once for each record, with the position unchanged at 3.
    QCOMPARE(m_keptPositions, (QList<int>{3, 3}));
}

// The keeper refuses at once. One call proves that the second payer is not tried, since labels
// printed past an unsaved position would leave the next run starting on used places.
void TestLabelRun::positionThatCannotBeKeptStopsTheRun()
{
    const QList<qint64> payers{addPayer(u"AAA"_s), addPayer(u"BBB"_s)};
    select(job::PayerLabels, payers);
    LabelRunRequest request;
    request.user = 1;
    request.settings.extras = 1;
    request.total = 2;
    PageQueue pages;
    QuietProgress progress;
    int calls = 0;
    QString failure;
    const JobEnd end = printLabelRun(
        *m_store, request,
        [&calls](int, QString *why) {
            ++calls;
            *why = u"the disk is full"_s;
            return false;
        },
        pages, progress, &failure);
    QCOMPARE(end, JobEnd::Failed);
    QCOMPARE(calls, 1);
    // The keeper's own reason must reach the caller unchanged through the last argument.
    QCOMPARE(failure, u"the disk is full"_s);
}

T4E_TEST_MAIN(TestLabelRun)
#include "tst_labelrun.moc"
