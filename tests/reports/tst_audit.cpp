/*
 * Prints the audit report from records made for the test and checks its amounts, labels and
 * layout. A test adds payers and slips to the fixture, selects the payers for the audit job and
 * runs printAudit() through body(). The result is read in one of two ways: as page texts, where
 * the order of the items matters, or as a PDF, where words are found by their position. The
 * selection has to come before the run, and a fresh fixture for each run keeps records and
 * language from carrying over.
 */
#include "core/reports/audit.h"
#include "core/selection/jobnumbers.h"
#include "reports/reportfixture.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The page's left margin and where the summary's columns sit, in mils.
constexpr double kMargin = 250;
// Box numbers are matched by their left edge, 250 + 6385 = 6635, and values by their right edge,
// 250 + 7990 = 8240, because amounts of different lengths line up on the right.
constexpr double kBoxX = kMargin + 6385;
constexpr double kValueRight = kMargin + 7990;
constexpr double kLabelX = kMargin + 1740;

Money cents(qint64 value)
{
    return Money::fromCents(value);
}

// Box 15 100.00, box 17 50.00, box 22 30.00: deductions 100 + 0 + 50 + 50 + 30 = 230.00.
void deductingSlip(Record &slip)
{
    // Box 17 counts twice in that sum, as the employee's premium and again as the employer's,
    // while box 15 counts once because the employer's share is 0.
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, cents(10000));
    slip.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, cents(5000));
    slip.setAmount(emp::T4E_22_INCOMETAX, cents(3000));
}

// The texts that follow each occurrence of `label` (a summary line's label,
// its box number and value come right after it).
QStringList after(const QStringList &texts, const QString &label, int count = 2)
{
    // A label must equal a whole text to match. One entry is added per occurrence, so a report on
    // two payers gives two, in print order, such as 88|3 and 88|1. An absent label gives an empty
    // list, and near the end of the texts an entry may hold fewer than count parts.
    QStringList found;
    for (qsizetype i = texts.indexOf(label); i >= 0; i = texts.indexOf(label, i + 1))
        found << texts.mid(i + 1, count).join(u'|');
    return found;
}

// The word on the same line as `anchor` whose right edge is near `right`.
const test::PdfWord *wordEndingAt(const std::vector<test::PdfWord> &words, const test::PdfWord &anchor,
                                  double right)
{
    // Lines are matched within 20 mils and edges within 25, as positions read back from a PDF are
    // not exact. The result points into words, so that vector must outlive it; null means nothing
    // stands there.
    for (const test::PdfWord &w : words) {
        if (w.page == anchor.page && qAbs(w.top - anchor.top) < 20 && qAbs(w.right - right) < 25)
            return &w;
    }
    return nullptr;
}

const test::PdfWord *wordStartingAt(const std::vector<test::PdfWord> &words, const test::PdfWord &anchor,
                                    double left)
{
    // The same search by left edge, used for box numbers. Null can be the expected answer here, as
    // for a balance line without a box.
    for (const test::PdfWord &w : words) {
        if (w.page == anchor.page && qAbs(w.top - anchor.top) < 20 && qAbs(w.left - left) < 25)
            return &w;
    }
    return nullptr;
}

} // namespace

class TestAudit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void balanceLine_data();
    void balanceLine();
    void columnsAndTotals();
    void summaryLines();
    void payersKeptApart();
    void contact_data();
    void contact();
    void addressBlock_data();
    void addressBlock();
    void headingsHiddenOverTheSummary();

private:
    // Valid between init() and cleanup(); outside them there is no fixture to refer to.
    test::ReportFixture &fx() { return *m_fixture; }
    PageQueue pages() { return fx().pages(body()); }
    test::ReportBody body()
    {
        return [](RecordStore &store, PageSink &sink, JobProgress &progress) {
            AuditRequest request;
            // The same number the fixture gives to setTagUser(), so that the report and the
            // selection belong to one user.
            request.user = 1;
            return printAudit(store, request, sink, progress);
        };
    }

    std::unique_ptr<test::ReportFixture> m_fixture;
};

void TestAudit::init()
{
    // Qt Test calls this before each data row too, so a row that switches to French does not
    // affect the one after it.
    m_fixture = std::make_unique<test::ReportFixture>();
}

void TestAudit::cleanup()
{
    // Runs after a failed check as well, so the store is closed before the next fixture is made.
    m_fixture.reset();
}

void TestAudit::balanceLine_data()
{
    QTest::addColumn<qint64>("remittance");
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("firstWord");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("balance");

    // The slip's deductions are 230.00 and the balance is deductions less remittance. Remitting
    // 300.00 gives -70.00 and box 84, remitting 200.00 gives 30.00 and box 86, and an equal
    // remittance gives 0.00 with no box.
    QTest::newRow("equal") << qint64(23000) << false << u"Difference"_s << QString() << u"0.00"_s;
    QTest::newRow("refund") << qint64(30000) << false << u"REFUND"_s << u"84"_s << u"-70.00"_s;
    QTest::newRow("due") << qint64(20000) << false << u"BALANCE"_s << u"86"_s << u"30.00"_s;
    QTest::newRow("equal, French") << qint64(23000) << true << u"Différence"_s << QString() << u"0.00"_s;
    QTest::newRow("refund, French") << qint64(30000) << true << u"Paiement"_s << u"84"_s << u"-70.00"_s;
    QTest::newRow("due, French") << qint64(20000) << true << u"Solde"_s << u"86"_s << u"30.00"_s;
}

void TestAudit::balanceLine()
{
    QFETCH(qint64, remittance);
    QFETCH(bool, french);
    QFETCH(QString, firstWord);
    QFETCH(QString, box);
    QFETCH(QString, balance);
    // The fixture has just set English, so the language is changed after it and before the report
    // runs.
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    const qint64 payer = fx().addPayer(
        u"ACME"_s, {}, [remittance](Record &p) { p.setAmount(pyr::REMITTANCE_T4, cents(remittance)); });
    fx().addSlip(payer, u"SMITH"_s, deductingSlip);
    QVERIFY(fx().select(job::AuditReport, {payer}));

    const auto words = test::pdfWords(fx().pdf(body()));
    const test::PdfWord *label = test::findWord(words, firstWord);
    QVERIFY2(label, qPrintable(firstWord));
    QVERIFY(qAbs(label->left - kLabelX) < 25);
    const test::PdfWord *value = wordEndingAt(words, *label, kValueRight);
    QVERIFY(value);
    QCOMPARE(value->text, balance);
    const test::PdfWord *boxWord = wordStartingAt(words, *label, kBoxX);
    // A missing word is compared as an empty text, so the rows without a box also fail if
    // something is printed in the box column.
    QCOMPARE(boxWord ? boxWord->text : QString(), box);
    // The balance sits under the remittances (box 82), 198 mils lower.
    const test::PdfWord *remittances = test::findWord(words, u"Remittances"_s);
    QVERIFY(remittances);
    QVERIFY(qAbs(label->top - remittances->top - 198) < 15);
    // The report name follows the language; the other labels do not.
    QVERIFY(test::findWord(words, french ? u"Verification"_s : u"Audit"_s));
    QVERIFY(test::findWord(words, u"Business"_s));
}

void TestAudit::columnsAndTotals()
{
    const qint64 payer = fx().addPayer(u"ACME"_s, u"AC"_s);
    // Each column gets a different amount, so two columns that change places cannot go unnoticed.
    fx().addSlip(payer, u"SMITH JOHN"_s, [](Record &s) {
        s.setText(emp::USER_ID, u"S1"_s);
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(101));
        s.setAmount(emp::T4E_15_REGULARBENEFITS, cents(202));
        s.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, cents(303));
        s.setAmount(emp::T4E_18_TAXEXEMPTBENEFITS, cents(999)); // not a column
        s.setAmount(emp::T4E_20_TUITIONTAXABLE, cents(404));
        s.setAmount(emp::T4E_22_INCOMETAX, cents(505));
        s.setAmount(emp::T4E_26_OVERPAYMENTREPAID, cents(606));
    });
    // Only the outer columns are filled: 1.01 + 1,000.00 = 1,001.01 and 6.06 + 1.00 = 7.06. The
    // four between keep the first slip's amounts as totals, and the first total also shows the
    // thousands separator.
    fx().addSlip(payer, u"TREMBLAY ANNE"_s, [](Record &s) {
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(100000));
        s.setAmount(emp::T4E_26_OVERPAYMENTREPAID, cents(100));
    });
    QVERIFY(fx().select(job::AuditReport, {payer}));
    const auto words = test::pdfWords(fx().pdf(body()));
    // Offsets from the margin to the columns, in the same order as the three lists below. Adding
    // 865 gives the right edge that caption and amounts share: 250 + 2625 + 865 = 3740 for Gross.
    const int captionX[6] = {2625, 3521, 4417, 5313, 6208, 7125};
    const QString captions[6] = {u"Gross"_s, u"CPP"_s, u"EI"_s, u"Reg'd"_s, u"Tax"_s, u"Adjustment"_s};
    const QString row[6] = {u"1.01"_s, u"2.02"_s, u"3.03"_s, u"4.04"_s, u"5.05"_s, u"6.06"_s};
    const QString totals[6] = {u"1,001.01"_s, u"2.02"_s, u"3.03"_s, u"4.04"_s, u"5.05"_s, u"7.06"_s};
    const test::PdfWord *smith = test::findWord(words, u"SMITH"_s, 1);
    const test::PdfWord *acme = test::findWord(words, u"AC"_s, 1);
    QVERIFY(smith && acme);
    QVERIFY(qAbs(smith->left - (kMargin + 563)) < 25);
    for (int i = 0; i < 6; ++i) {
        const double right = kMargin + captionX[i] + 865;
        // The text alone is not enough, as words such as CPP and EI also occur in the summary's
        // labels; the right edge picks out the column's caption.
        const auto caption = std::find_if(words.begin(), words.end(), [&](const test::PdfWord &w) {
            return w.page == 1 && w.text == captions[i] && qAbs(w.right - right) < 25;
        });
        QVERIFY2(caption != words.end(), qPrintable(captions[i]));
        const test::PdfWord *amount = wordEndingAt(words, *smith, right);
        QVERIFY2(amount, qPrintable(row[i]));
        QCOMPARE(amount->text, row[i]);
    }
    // No page is given, so the amount that has no column must be absent from the summary too.
    QVERIFY(!test::findWord(words, u"9.99"_s));
    QVERIFY(test::findWord(words, u"Employee"_s, 1) && test::findWord(words, u"Identifier"_s, 1));
    // The total line: below the second row, the sums of each column.
    const test::PdfWord *tremblay = test::findWord(words, u"TREMBLAY"_s, 1);
    QVERIFY(tremblay);
    for (int i = 0; i < 6; ++i) {
        const double right = kMargin + captionX[i] + 865;
        bool found = false;
        for (const test::PdfWord &w : words) {
            // The band from 100 to 400 mils under the second row leaves out the rows themselves.
            // Without it, a total of 2.02 would be found in the first slip's row, which holds the
            // same amount.
            if (w.page == 1 && w.top > tremblay->top + 100 && w.top < tremblay->top + 400 &&
                qAbs(w.right - right) < 25 && w.text == totals[i])
                found = true;
        }
        QVERIFY2(found, qPrintable(totals[i]));
    }
}

void TestAudit::summaryLines()
{
    const qint64 payer = fx().addPayer(u"ACME"_s, {}, [](Record &p) {
        p.setAmount(pyr::REMITTANCE_T4, cents(1000));
        // The number is printed in groups: 12345 and 6789 from the first nine digits, then RP and
        // the last four, 0001.
        p.setNumber(pyr::BUSNUMPD7A, 1234567890001LL);
    });
    fx().addSlip(payer, u"ONE"_s, [](Record &s) {
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(10000));
        s.setAmount(emp::T4E_15_REGULARBENEFITS, cents(1500));
        s.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, cents(1700));
        s.setAmount(emp::T4E_20_TUITIONTAXABLE, cents(2000));
        s.setAmount(emp::T4E_22_INCOMETAX, cents(2200));
        s.setAmount(emp::T4E_26_OVERPAYMENTREPAID, cents(2600));
        s.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, cents(2700)); // not the employer's CPP
    });
    // A second slip with one amount: it raises the slip count to 2 and the employee's premiums to
    // 17.00 + 3.00 = 20.00.
    fx().addSlip(payer, u"TWO"_s, [](Record &s) { s.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, cents(300)); });
    QVERIFY(fx().select(job::AuditReport, {payer}));
    const QStringList texts = test::allTexts(pages());
    // Each line: label, box, value. 16 + 0 + 18 + 19 + 22 = 15 + 20 + 20 + 22 = 77.00.
    QCOMPARE(after(texts, u"Business number"_s, 1), QStringList{u"12345 6789 RP0001"_s});
    QCOMPARE(after(texts, u"Number of slips filed"_s), QStringList{u"88|2"_s});
    QCOMPARE(after(texts, u"Employment income"_s), QStringList{u"14|100.00"_s});
    QCOMPARE(after(texts, u"Registered pension plan contributions"_s), QStringList{u"20|20.00"_s});
    QCOMPARE(after(texts, u"Pension adjustment"_s), QStringList{u"52|26.00"_s});
    QCOMPARE(after(texts, u"CPP contributions - employee"_s), QStringList{u"16|15.00"_s});
    // Stays at 0.00 although the first slip holds 27.00 in its field 27, which shows that the line
    // does not add up that field.
    QCOMPARE(after(texts, u"CPP contributions - employer"_s), QStringList{u"27|0.00"_s});
    QCOMPARE(after(texts, u"EI premiums - employee"_s), QStringList{u"18|20.00"_s});
    QCOMPARE(after(texts, u"EI premiums - employer"_s), QStringList{u"19|20.00"_s});
    QCOMPARE(after(texts, u"Income tax deducted"_s), QStringList{u"22|22.00"_s});
    QCOMPARE(after(texts, u"Total deductions reported"_s), QStringList{u"80|77.00"_s});
    QCOMPARE(after(texts, u"Remittances"_s), QStringList{u"82|10.00"_s});
    // 77.00 deducted less 10.00 remitted leaves 67.00; being above zero, it is labelled as due and
    // takes box 86.
    QCOMPARE(after(texts, u"BALANCE DUE"_s), QStringList{u"86|67.00"_s});

    // The labels' places: each y from the summary's first line.
    const auto words = test::pdfWords(fx().pdf(body()));
    // The report is run again for the same selection, this time into a PDF, from which the places
    // are read. This word marks the summary's first line, and the others are measured from it.
    const test::PdfWord *top = test::findWord(words, u"Name"_s);
    QVERIFY(top);
    const std::pair<QString, int> lines[] = {{u"Business"_s, 1990},   {u"Telephone"_s, 2469},
                                             {u"Extension"_s, 2625},  {u"Employment"_s, 3198},
                                             {u"Registered"_s, 3354}, {u"Remittances"_s, 5083}};
    for (const auto &[word, y] : lines) {
        // Searched on the summary's own page, because a difference in height means nothing between
        // words on two pages.
        const test::PdfWord *label = test::findWord(words, word, top->page);
        QVERIFY2(label, qPrintable(word));
        // The first line has y 125, so that much is taken off: Business, with y 1990, must stand
        // 1865 mils below Name.
        QVERIFY2(qAbs(label->top - top->top - (y - 125)) < 15, qPrintable(word));
        QVERIFY(qAbs(label->left - kLabelX) < 25);
    }
    const test::PdfWord *employment = test::findWord(words, u"Employment"_s, top->page);
    const test::PdfWord *box14 = wordStartingAt(words, *employment, kBoxX);
    QVERIFY(box14 && box14->text == u"14");
}

void TestAudit::payersKeptApart()
{
    const qint64 first = fx().addPayer(u"FIRST"_s, {});
    fx().addSlip(first, u"ALL ZERO"_s, [](Record &s) { s.setText(emp::COUNTRY_CODE, u"USA"_s); });
    // Listed and summed, but not counted as an address in the USA: the first payer's count is 1,
    // from the slip with the code USA.
    fx().addSlip(first, u"IN US"_s, [](Record &s) {
        s.setText(emp::COUNTRY_CODE, u"US"_s);
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(10000));
    });
    fx().addSlip(first, u"IN CANADA"_s, [](Record &s) {
        s.setText(emp::COUNTRY_CODE, u"CAN"_s);
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(5000));
    });
    // Has the code USA and an amount so that counting it by mistake would show in three places: 4
    // slips instead of 3, 2 addresses instead of 1, and 227.00 instead of 150.00.
    fx().addSlip(first, u"NOT PRINTED"_s, [](Record &s) {
        s.setNumber(emp::PRINT_T4E, 0);
        s.setText(emp::COUNTRY_CODE, u"USA"_s);
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(7700));
    });
    // Selected between the two others, so a summary printed for it would put an extra entry in the
    // middle of the lists compared below.
    const qint64 nothing = fx().addPayer(u"NOTHING TO LIST"_s, {});
    fx().addSlip(nothing, u"ALSO NOT PRINTED"_s, [](Record &s) { s.setNumber(emp::PRINT_T4E, 0); });
    const qint64 second = fx().addPayer(u"SECOND"_s, {});
    fx().addSlip(second, u"SOUTH"_s, [](Record &s) {
        s.setText(emp::COUNTRY_CODE, u"USA"_s);
        s.setAmount(emp::T4E_14_TOTALBENEFITSPAID, cents(100));
    });
    QVERIFY(fx().select(job::AuditReport, {first, nothing, second}));
    const QStringList texts = test::allTexts(pages());
    QVERIFY(texts.contains(u"ALL ZERO"_s));
    QVERIFY(!texts.contains(u"NOT PRINTED"_s) && !texts.contains(u"ALSO NOT PRINTED"_s));
    // The payer without a listed recipient prints nothing, not even its name.
    QVERIFY(!texts.contains(u"NOTHING TO LIST"_s));
    QCOMPARE(after(texts, u"Number of slips filed"_s), (QStringList{u"88|3"_s, u"88|1"_s}));
    QCOMPARE(after(texts, u"Number of addresses in USA"_s, 1), (QStringList{u"1"_s, u"1"_s}));
    // The first payer has 0.00 + 100.00 + 50.00. The second starts again from zero and shows 1.00,
    // not 151.00.
    QCOMPARE(after(texts, u"Employment income"_s), (QStringList{u"14|150.00"_s, u"14|1.00"_s}));
}

void TestAudit::contact_data()
{
    QTest::addColumn<bool>("useDefault");
    QTest::addColumn<bool>("operatorOnFile");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("extension");

    // The stored digits 2505550000 are printed as (250) 555-0000, and extension 42 is filled up
    // with zeros to 0042.
    QTest::newRow("the payer's") << false << true << u"PAUL ROY"_s << u"(250) 555-0000"_s << u"0042"_s;
    QTest::newRow("the operator's") << true << true << u"ANNE TREMBLAY"_s << u"(613) 555-1234"_s << QString();
    // With the default asked for and no operator on file the contact stays blank; it does not fall
    // back to the name and phone stored with the payer.
    QTest::newRow("no operator record") << true << false << QString() << QString() << QString();
}

void TestAudit::contact()
{
    QFETCH(bool, useDefault);
    QFETCH(bool, operatorOnFile);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, extension);
    if (operatorOnFile) {
        RecordFile *users = fx().store->open(FileLabel::Users);
        Record op(users->layout());
        applyStartingValues(op, {});
        // The report's request names user 1, so the operator's record must have this key to be
        // found.
        op.setNumber(usr::AUTOINC, 1);
        op.setText(usr::USERNAME, u"ANNE"_s);
        op.setText(usr::CONTACTGIVENNAME, u"ANNE"_s);
        op.setText(usr::CONTACTSURNAME, u"TREMBLAY"_s);
        op.setNumber(usr::CONTACTPHONE, 6135551234LL);
        QVERIFY(users->insert(op));
    }
    const qint64 payer = fx().addPayer(u"ACME"_s, {}, [useDefault](Record &p) {
        p.setNumber(pyr::CONTACTDEFAULT, useDefault ? 1 : 0);
        p.setText(pyr::CONTACTNAME, u"PAUL ROY"_s);
        p.setNumber(pyr::CONTACTPHONE, 2505550000LL);
        p.setNumber(pyr::CONTACTPHONEEXTN, 42);
    });
    fx().addSlip(payer, u"SMITH"_s);
    QVERIFY(fx().select(job::AuditReport, {payer}));
    const QStringList texts = test::allTexts(pages());
    // Empty values leave no text behind, so they are left out of the expected list too. The labels
    // around them stay, and the next line's label at the end shows that nothing else was printed
    // in between.
    QStringList expected{u"76"_s};
    if (!name.isEmpty())
        expected << name;
    expected << u"Telephone"_s << u"78"_s;
    if (!phone.isEmpty())
        expected << phone;
    expected << u"Extension"_s;
    if (!extension.isEmpty())
        expected << extension;
    expected << u"Number of slips filed"_s;
    const qsizetype at = texts.indexOf(u"Contact name"_s);
    QVERIFY(at >= 0);
    QCOMPARE(texts.mid(at + 1, expected.size()), expected);
}

void TestAudit::addressBlock_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QStringList>("lines");

    // Both rows store France as the country. With the province ON it is not printed, and the
    // postal code gets a line of its own after the city and province.
    QTest::newRow("Canada") << u"ON"_s << u"DIVISION B"_s
                            << QStringList{u"ACME"_s, u"DIVISION B"_s, u"1 MAIN ST"_s, u"OTTAWA,  ON"_s,
                                           u"K1A 0A1"_s};
    // Outside North America: three blanks before the postal code, no comma;
    // the blank second name closes up.
    QTest::newRow("elsewhere") << u"ZZ"_s << QString()
                               << QStringList{u"ACME"_s, u"1 MAIN ST"_s, u"OTTAWA   K1A 0A1"_s, u"France"_s};
}

void TestAudit::addressBlock()
{
    QFETCH(QString, province);
    QFETCH(QString, name2);
    QFETCH(QStringList, lines);
    const qint64 france = fx().lookupId(topic::Country, u"FRA"_s);
    QVERIFY(france > 0);
    // Capturing by reference is sound here because addPayer() runs the fill before it returns.
    const qint64 payer = fx().addPayer(u"ACME"_s, {}, [&](Record &p) {
        p.setText(pyr::SLIPNAME_02, name2);
        p.setText(pyr::SLIPADDR_01, u"1 MAIN ST"_s);
        p.setText(pyr::SLIPCITY, u"OTTAWA"_s);
        p.setText(pyr::SLIPPROV, province);
        p.setText(pyr::SLIPPCODE, u"K1A 0A1"_s);
        p.setNumber(pyr::PDL_SLIPCOUNTRY, france);
    });
    fx().addSlip(payer, u"SMITH"_s);
    QVERIFY(fx().select(job::AuditReport, {payer}));
    const QStringList texts = test::allTexts(pages());
    const qsizetype at = texts.indexOf(u"Name & Address"_s);
    QVERIFY(at >= 0);
    // One text more than the block is compared: the business number's label must follow at once,
    // so an extra or blank address line would fail.
    QCOMPARE(texts.mid(at + 1, lines.size() + 1), lines + QStringList{u"Business number"_s});
    if (province == u"ZZ")
        QVERIFY(texts.at(at + 4).contains(u"France"));
}

void TestAudit::headingsHiddenOverTheSummary()
{
    // 60 rows and the total fill the first page; the summary begins the
    // second, and the next payer's rows go on to a third.
    const qint64 first = fx().addPayer(u"FIRST"_s, {});
    // Numbers are padded to two digits, F00 to F59, so that the order by name is also the order by
    // number.
    for (int i = 0; i < 60; ++i)
        fx().addSlip(first, u"F%1"_s.arg(i, 2, 10, QChar(u'0')));
    const qint64 second = fx().addPayer(u"SECOND"_s, {});
    for (int i = 0; i < 30; ++i)
        fx().addSlip(second, u"S%1"_s.arg(i, 2, 10, QChar(u'0')));
    QVERIFY(fx().select(job::AuditReport, {first, second}));
    const PageQueue queue = pages();
    // Two pages for each payer: rows on the first and third, summaries on the second and fourth.
    QCOMPARE(queue.pages().size(), std::size_t(4));
    const QStringList headings{u"Identifier"_s, u"Employee"_s, u"Gross"_s, u"Adjustment"_s};
    const auto shows = [&queue](std::size_t page, const QString &text) {
        return pageTexts(queue.pages()[page]).contains(text);
    };
    for (const QString &heading : headings) {
        QVERIFY2(shows(0, heading), qPrintable(heading));
        // The column headings belong to the rows and must be gone from a summary page, then return
        // on the third page with the next payer's rows.
        QVERIFY2(!shows(1, heading), qPrintable(heading));
        QVERIFY2(shows(2, heading), qPrintable(heading));
    }
    QVERIFY(shows(1, u"Name & Address"_s) && shows(2, u"S29"_s));
    // The report's name, unlike the column headings, stays on the summary pages as well.
    for (std::size_t page = 0; page < 4; ++page)
        QVERIFY(shows(page, u"T4 Audit Report - Details"_s));
    // Shading: the fourth, eighth ... row of each payer.
    const QStringList shaded = test::shadedRowTexts(queue);
    // Names count from 00, so the fourth row is F03 and the eighth F07. These slips are given no
    // identifier, so the first text after a shaded box is the name.
    QCOMPARE(shaded.mid(0, 2), (QStringList{u"F03"_s, u"F07"_s}));
    QVERIFY(shaded.contains(u"S03"_s) && !shaded.contains(u"S00"_s) && !shaded.contains(u"F60"_s));
}

T4E_TEST_MAIN(TestAudit)
#include "tst_audit.moc"
