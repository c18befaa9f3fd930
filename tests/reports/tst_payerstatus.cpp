/*
 * Prints the payer status report from a handful of test payers and checks the result in two forms:
 * the texts of the queued pages, and the words with their positions in a PDF. statusBody turns a
 * sort order into the callable that the fixture's pages() and pdf() take, and rowOf cuts one
 * payer's row out of the flat list of texts. A test adds its payers and sets any globals first and
 * prints afterwards, because the report works from the store and globals as they stand when it
 * runs.
 */
#include "core/reports/payerstatus.h"
#include "reports/reportfixture.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Added to an expected x, since report columns count from the margin and the PDF words from the
// page edge: the identity column at 52 is looked for at 302.
constexpr double kMargin = 250;

test::ReportBody statusBody(PayerStatusOrder order)
{
    // The order is captured by value because the fixture calls this after statusBody has returned,
    // when a reference to the parameter would dangle.
    return [order](RecordStore &store, PageSink &sink, JobProgress &progress) {
        PayerStatusRequest request;
        request.order = order;
        return printPayerStatus(store, request, sink, progress);
    };
}

// The row of the payer whose identity is `identity`: its texts from the identity on.
QStringList rowOf(const QStringList &texts, const QString &identity, int count)
{
    // Takes the first exact match, so a test's identity must not occur as a whole text earlier in
    // the report. If it is absent, the empty list makes the caller's QCOMPARE fail and show what
    // was expected.
    const qsizetype at = texts.indexOf(identity);
    return at < 0 ? QStringList() : texts.mid(at, count);
}

} // namespace

class TestPayerStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filingTexts_data();
    void filingTexts();
    void rowsAndTotals();
    void placesOnThePage();
    void byIdentifierBlanksFirst();
    void shadingRunsOverTheWholeReport();

private:
    test::ReportFixture &fx() { return *m_fixture; }
    // Sets just the fields that differ between the tests. The lambda captures the parameters by
    // reference, so it may run only while this call lasts.
    qint64 addPayer(const QString &name, const QString &identity, const QString &method, int onFile,
                    int slips)
    {
        return fx().addPayer(name, identity, [&](Record &p) {
            p.setText(pyr::FILINGMETHOD, method);
            p.setNumber(pyr::NUMBERONFILE, onFile);
            p.setNumber(pyr::NUMBERSLIPST4E, slips);
        });
    }

    std::unique_ptr<test::ReportFixture> m_fixture;
};

// QtTest calls this before each test function and before each data row, so the seven rows of
// filingTexts can all add a payer ID1 without meeting one another's.
void TestPayerStatus::init()
{
    m_fixture = std::make_unique<test::ReportFixture>();
}

void TestPayerStatus::cleanup()
{
    m_fixture.reset();
}

// The code carries two facts: 1 and 2 mean paper, 3 and 4 disk, and the even ones are done. A
// blank code is expected to read like 2, so it gives Paper and Yes.
void TestPayerStatus::filingTexts_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("filing");
    QTest::addColumn<QString>("done");

    QTest::newRow("1") << u"1"_s << false << u"Paper"_s << u"No"_s;
    QTest::newRow("2") << u"2"_s << false << u"Paper"_s << u"Yes"_s;
    QTest::newRow("3") << u"3"_s << false << u"Disk"_s << u"No"_s;
    QTest::newRow("4") << u"4"_s << false << u"Disk"_s << u"Yes"_s;
    QTest::newRow("3, French") << u"3"_s << true << u"Disq"_s << u"Non"_s;
    QTest::newRow("2, French") << u"2"_s << true << u"Papier"_s << u"Oui"_s;
    QTest::newRow("blank") << QString() << false << u"Paper"_s << u"Yes"_s;
}

void TestPayerStatus::filingTexts()
{
    QFETCH(QString, method);
    QFETCH(bool, french);
    QFETCH(QString, filing);
    QFETCH(QString, done);
    // Through a report, so the row shows what the language makes of the code.
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    addPayer(u"ACME"_s, u"ID1"_s, method, 1, 1);
    const QStringList texts = test::allTexts(fx().pages(statusBody(PayerStatusOrder::ByName)));
    // The row is identity, name, filing, done; mid(2) drops the first two. The payer has no
    // contact, and blank cells add no text, so filing follows the name directly.
    QCOMPARE(rowOf(texts, u"ID1"_s, 4).mid(2), (QStringList{filing, done}));
    // The title and headings stay English.
    QVERIFY(texts.contains(u"Payer Status Report - T4E"_s) && texts.contains(u"Done?"_s));
}

// Three payers with 3, 0 and 5 on file and 2, 0 and 4 slips, which gives the totals 8 and 6
// checked at the end.
void TestPayerStatus::rowsAndTotals()
{
    fx().addPayer(u"ACME"_s, u"A1"_s, [](Record &p) {
        p.setText(pyr::SLIPNAME_02, u"HOLDINGS"_s);
        p.setText(pyr::CONTACTNAME, u"PAUL ROY"_s);
        // Ten digits kept as one number, too large for 32 bits, hence the LL. The report is
        // expected to put in the brackets, space and dash.
        p.setNumber(pyr::CONTACTPHONE, 2505550000LL);
        p.setText(pyr::FILINGMETHOD, u"4"_s);
        p.setNumber(pyr::NUMBERONFILE, 3);
        p.setNumber(pyr::NUMBERSLIPST4E, 2);
    });
    addPayer(u"BARE"_s, u"B2"_s, u"1"_s, 0, 0);
    addPayer(u"CEDAR"_s, u"C3"_s, u"2"_s, 5, 4);
    const QStringList texts = test::allTexts(fx().pages(statusBody(PayerStatusOrder::ByName)));
    // Seven texts stop just short of the slip count. The second name line is joined to the first
    // with one space.
    QCOMPARE(rowOf(texts, u"A1"_s, 7), (QStringList{u"A1"_s, u"ACME HOLDINGS"_s, u"PAUL ROY"_s,
                                                    u"(250) 555-0000"_s, u"Disk"_s, u"Yes"_s, u"3"_s}));
    // A payer without slips is listed with 0 in both counts.
    QCOMPARE(rowOf(texts, u"B2"_s, 6),
             (QStringList{u"B2"_s, u"BARE"_s, u"Paper"_s, u"No"_s, u"0"_s, u"0"_s}));
    // The end: every payer read, and the sums of the two count columns.
    const qsizetype end = texts.indexOf(u"Payers"_s);
    // The payer count stands directly before the word "Payers", so the next check starts at end -
    // 1 and needs a text there.
    QVERIFY(end > 0);
    QCOMPARE(texts.mid(end - 1, 5), (QStringList{u"3"_s, u"Payers"_s, u"Totals"_s, u"8"_s, u"6"_s}));
    // No company line and no tax year in this report's header.
    QVERIFY(!texts.contains(u"Tax year"_s) && !texts.contains(u"2008"_s));
}

void TestPayerStatus::placesOnThePage()
{
    // 123 and 45 differ from each other and from the other words looked up, so findWord can tell
    // the two count columns apart.
    addPayer(u"ACME"_s, u"A1"_s, u"3"_s, 123, 45);
    const auto words = test::pdfWords(fx().pdf(statusBody(PayerStatusOrder::ByName)));
    const test::PdfWord *heading = test::findWord(words, u"Identity"_s);
    const test::PdfWord *identity = test::findWord(words, u"A1"_s);
    const test::PdfWord *onFile = test::findWord(words, u"123"_s);
    const test::PdfWord *slips = test::findWord(words, u"45"_s);
    const test::PdfWord *done = test::findWord(words, u"Done?"_s);
    const test::PdfWord *time = test::findWord(words, u"Time:"_s);
    const test::PdfWord *title = test::findWord(words, u"Status"_s);
    // Must come before the position checks, which dereference these pointers; a failed QVERIFY
    // leaves the test here.
    QVERIFY(heading && identity && onFile && slips && done && time && title);
    // Headings at y 313 of the header, rows from y 708 of the page.
    QVERIFY(qAbs(heading->left - (kMargin + 52)) < 25);
    QVERIFY(heading->top > kMargin + 313 - 20 && heading->top < kMargin + 313 + 60);
    // A band one row high, 708 to 854, so the first payer has to be in the first row.
    QVERIFY(identity->top > 708 && identity->top < 708 + 146);
    // Counts end at the right of their 396 from 7031 and 7494; "Done?" at the right of 6479 + 396.
    QVERIFY(qAbs(onFile->right - (kMargin + 7031 + 396)) < 25);
    QVERIFY(qAbs(slips->right - (kMargin + 7494 + 396)) < 25);
    QVERIFY(qAbs(done->right - (kMargin + 6479 + 396)) < 25);
    // Date, title and time share the first line.
    QVERIFY(qAbs(time->left - (kMargin + 7135)) < 25 && qAbs(time->top - title->top) < 40);
    const test::PdfWord *payers = test::findWord(words, u"Payers"_s);
    QVERIFY(payers && qAbs(payers->left - (kMargin + 667)) < 25);
}

// A blank identity sorts ahead of A1 and Z9, giving BBB, CCC, AAA. By name the order is the
// reverse of none of these but plain AAA, BBB, CCC, so the two orders cannot be confused.
void TestPayerStatus::byIdentifierBlanksFirst()
{
    addPayer(u"AAA"_s, u"Z9"_s, u"1"_s, 0, 0);
    addPayer(u"BBB"_s, {}, u"1"_s, 0, 0);
    addPayer(u"CCC"_s, u"A1"_s, u"1"_s, 0, 0);
    const auto names = [this](PayerStatusOrder order) {
        QStringList found;
        for (const QString &text : test::allTexts(fx().pages(statusBody(order)))) {
            if (text == u"AAA" || text == u"BBB" || text == u"CCC")
                found << text;
        }
        return found;
    };
    QCOMPARE(names(PayerStatusOrder::ByIdentifier), (QStringList{u"BBB"_s, u"CCC"_s, u"AAA"_s}));
    QCOMPARE(names(PayerStatusOrder::ByName), (QStringList{u"AAA"_s, u"BBB"_s, u"CCC"_s}));
}

void TestPayerStatus::shadingRunsOverTheWholeReport()
{
    // Nine rows show the fourth and eighth shaded and the ninth plain. One-digit numbers keep the
    // name order equal to the order of adding.
    for (int i = 1; i <= 9; ++i)
        addPayer(u"PAYER %1"_s.arg(i), u"P%1"_s.arg(i), u"1"_s, 0, 0);
    QCOMPARE(test::shadedRowTexts(fx().pages(statusBody(PayerStatusOrder::ByName))),
             (QStringList{u"P4"_s, u"P8"_s}));
    SharedGlobals::instance().update([](Globals &g) { g.greenBarOnRpt = false; });
    QVERIFY(test::shadedRowTexts(fx().pages(statusBody(PayerStatusOrder::ByName))).isEmpty());
}

T4E_TEST_MAIN(TestPayerStatus)
#include "tst_payerstatus.moc"
