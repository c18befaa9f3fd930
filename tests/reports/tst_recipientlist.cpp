/*
 * Prints the recipient list for chosen payers and checks its texts, column positions, page breaks,
 * shading, sort orders and French captions. The tests add payers, then slips tied to them by the
 * payer's number, then call the fixture's select() for the RecipientList job, and only then print
 * through listBody. That order matters, because the report covers the selected payers. Texts and
 * shading are read from queued pages, while distances are measured on words taken from a PDF of
 * the same report.
 */
#include "core/reports/recipientlist.h"
#include "core/selection/jobnumbers.h"
#include "reports/reportfixture.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// In thousandths of an inch, the unit in which the 125 between payers is an eighth of an inch; the
// margin is thus a quarter of an inch.
constexpr double kMargin = 250;

test::ReportBody listBody(RecipientListOrder order = RecipientListOrder::ByName)
{
    return [order](RecordStore &store, PageSink &sink, JobProgress &progress) {
        RecipientListRequest request;
        request.order = order;
        request.user = 1;
        return printRecipientList(store, request, sink, progress);
    };
}

} // namespace

class TestRecipientList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyRecipientInTwoLines();
    void payersSeparatedAndNamedInTheHeader();
    void shadingEverySecondRowOfAPayer();
    void byIdentifierBlanksFirst();
    void frenchCaptions();

private:
    test::ReportFixture &fx() { return *m_fixture; }

    std::unique_ptr<test::ReportFixture> m_fixture;
};

void TestRecipientList::init()
{
    m_fixture = std::make_unique<test::ReportFixture>();
}

void TestRecipientList::cleanup()
{
    m_fixture.reset();
}

void TestRecipientList::everyRecipientInTwoLines()
{
    // The slip stores the number of the lookup row, not the code FRA, so the row has to be found
    // first. The report turns the number back into "France".
    const qint64 france = fx().lookupId(topic::Country, u"FRA"_s);
    QVERIFY(france > 0);
    const qint64 payer = fx().addPayer(u"ACME"_s, u"AC1"_s);
    fx().addSlip(payer, u"DUPONT MARIE"_s, [france](Record &s) {
        s.setText(emp::USER_ID, u"D1"_s);
        // Stored as a number, so the leading zero is lost and eight digits remain. The report must
        // pad to nine before grouping: 046-454-286.
        s.setNumber(emp::SIN_1, 46454286);
        s.setText(emp::ADDR_01, u"5 RUE HAUTE"_s);
        s.setText(emp::ADDR_02, u"APT 3"_s);
        s.setText(emp::CITY, u"PARIS"_s);
        s.setText(emp::PROV, u"ZZ"_s);
        s.setText(emp::PCODE, u"75001"_s);
        s.setNumber(emp::PDL_COUNTRY, france);
        s.setNumber(emp::PRINT_T4E, 0); // listed all the same
    });
    fx().addSlip(payer, u"NOWHERE"_s, [](Record &s) {
        s.setText(emp::USER_ID, u"N2"_s);
        s.setNumber(emp::PDL_COUNTRY, 99999); // no such lookup row: a blank country
    });
    QVERIFY(fx().select(job::RecipientList, {payer}));
    const QStringList texts = test::allTexts(fx().pages(listBody()));
    const qsizetype at = texts.indexOf(u"D1"_s);
    QVERIFY(at >= 0);
    QCOMPARE(texts.mid(at, 10),
             (QStringList{u"D1"_s, u"DUPONT MARIE"_s, u"046-454-286"_s, u"5 RUE HAUTE"_s, u"APT 3"_s,
                          u"PARIS"_s, u"France"_s, u"ZZ"_s, u"75001"_s, u"N2"_s}));
    QCOMPARE(texts.mid(texts.indexOf(u"N2"_s), 2), (QStringList{u"N2"_s, u"NOWHERE"_s}));
    QVERIFY(texts.contains(u"AC1 - ACME"_s) && texts.contains(u"Employee List"_s));

    // Line 2 under line 1, 136 lower; the columns at their x.
    const auto words = test::pdfWords(fx().pdf(listBody()));
    const test::PdfWord *id = test::findWord(words, u"D1"_s);
    const test::PdfWord *sin = test::findWord(words, u"046-454-286"_s);
    const test::PdfWord *city = test::findWord(words, u"PARIS"_s);
    const test::PdfWord *country = test::findWord(words, u"France"_s);
    const test::PdfWord *code = test::findWord(words, u"75001"_s);
    QVERIFY(id && sin && city && country && code);
    QVERIFY(qAbs(id->left - (kMargin + 10)) < 25);
    QVERIFY(qAbs(sin->left - (kMargin + 656)) < 25);
    QVERIFY(qAbs(city->left - (kMargin + 5156)) < 25 && qAbs(country->left - (kMargin + 5156)) < 25);
    QVERIFY(qAbs(code->left - (kMargin + 7260)) < 25);
    QVERIFY(qAbs(sin->top - id->top - 136) < 15);
}

void TestRecipientList::payersSeparatedAndNamedInTheHeader()
{
    // 28 rows of 333 fill a page: the first payer's last rows begin page 2,
    // where the second payer starts; its rows go on to page 3.
    const qint64 first = fx().addPayer(u"FIRST"_s, {});
    // Two padded digits make the name order match the order of adding; unpadded, F10 would sort
    // before F2.
    for (int i = 0; i < 30; ++i)
        fx().addSlip(first, u"F%1"_s.arg(i, 2, 10, QChar(u'0')));
    const qint64 second = fx().addPayer(u"SECOND"_s, {});
    for (int i = 0; i < 30; ++i)
        fx().addSlip(second, u"S%1"_s.arg(i, 2, 10, QChar(u'0')));
    QVERIFY(fx().select(job::RecipientList, {first, second}));
    const PageQueue queue = fx().pages(listBody());
    // Page 1 takes F00 to F27, page 2 starts with F28 and F29 before the second payer, and the
    // rest of the S rows reach page 3.
    QCOMPARE(queue.pages().size(), std::size_t(3));
    QStringList companies;
    for (const ReportPage &page : queue.pages()) {
        const QStringList texts = pageTexts(page);
        // The slips are named F00 or S00 and so on, so a text that is exactly FIRST or SECOND can
        // only be the header's company line. A page with neither gives "?" and fails the
        // comparison.
        companies << (texts.contains(u"FIRST"_s)    ? u"FIRST"_s
                      : texts.contains(u"SECOND"_s) ? u"SECOND"_s
                                                    : u"?"_s);
    }
    QCOMPARE(companies, (QStringList{u"FIRST"_s, u"FIRST"_s, u"SECOND"_s}));
    // Page 2 carries both payers, yet its header names FIRST, the payer of its top row.
    QVERIFY(pageTexts(queue.pages()[1]).contains(u"S00"_s));

    // Between the payers an eighth of an inch more than a row.
    const auto words = test::pdfWords(fx().pdf(listBody()));
    const test::PdfWord *last = test::findWord(words, u"F29"_s);
    const test::PdfWord *before = test::findWord(words, u"F28"_s);
    const test::PdfWord *next = test::findWord(words, u"S00"_s);
    // Tops can be subtracted only within one page. F28, F29 and S00 are all on page 2, so the row
    // step of 333 and the payer step of 458 can be measured there.
    QVERIFY(last && before && next && last->page == next->page);
    QVERIFY(qAbs(last->top - before->top - 333) < 10);
    QVERIFY(qAbs(next->top - last->top - (333 + 125)) < 10);
}

// The count starts again with each payer. Five rows in the first payer make this visible: a count
// running on would shade S1 and S3, the sixth and eighth rows, instead of S2.
void TestRecipientList::shadingEverySecondRowOfAPayer()
{
    const qint64 first = fx().addPayer(u"FIRST"_s, {});
    for (int i = 1; i <= 5; ++i)
        fx().addSlip(first, u"F%1"_s.arg(i));
    const qint64 second = fx().addPayer(u"SECOND"_s, {});
    for (int i = 1; i <= 3; ++i)
        fx().addSlip(second, u"S%1"_s.arg(i));
    QVERIFY(fx().select(job::RecipientList, {first, second}));
    QCOMPARE(test::shadedRowTexts(fx().pages(listBody())), (QStringList{u"F2"_s, u"F4"_s, u"S2"_s}));
}

void TestRecipientList::byIdentifierBlanksFirst()
{
    const qint64 payer = fx().addPayer(u"ACME"_s, {});
    fx().addSlip(payer, u"AAA"_s, [](Record &s) { s.setText(emp::USER_ID, u"Z9"_s); });
    // No identifier is set here, so this slip has to come first when sorted by identifier.
    fx().addSlip(payer, u"BBB"_s);
    fx().addSlip(payer, u"CCC"_s, [](Record &s) { s.setText(emp::USER_ID, u"A1"_s); });
    QVERIFY(fx().select(job::RecipientList, {payer}));
    // Prints afresh on each call. Both orders use the single selection made above, so a finished
    // report must leave that selection in place.
    const auto names = [this](RecipientListOrder order) {
        QStringList found;
        for (const QString &text : test::allTexts(fx().pages(listBody(order)))) {
            if (text == u"AAA" || text == u"BBB" || text == u"CCC")
                found << text;
        }
        return found;
    };
    QCOMPARE(names(RecipientListOrder::ByIdentifier), (QStringList{u"BBB"_s, u"CCC"_s, u"AAA"_s}));
    QCOMPARE(names(RecipientListOrder::ByName), (QStringList{u"AAA"_s, u"BBB"_s, u"CCC"_s}));
}

void TestRecipientList::frenchCaptions()
{
    // Set before printing, because the report picks its captions while it runs.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    const qint64 payer = fx().addPayer(u"ACME"_s, {});
    fx().addSlip(payer, u"SMITH"_s);
    QVERIFY(fx().select(job::RecipientList, {payer}));
    const QStringList texts = test::allTexts(fx().pages(listBody()));
    // Whole texts are compared, so the ampersand must come out as a plain character. The caption
    // is passed as the message to name the one that failed.
    for (const QString &caption :
         {u"Heure:"_s, u"Année d'imposition"_s, u"Liste des Employés"_s, u"Identité"_s, u"Employé & NAS"_s,
          u"Adresse"_s, u"Ville"_s, u"Pays"_s, u"Code Postal"_s, u"Date:"_s, u"Province"_s})
        QVERIFY2(texts.contains(caption), qPrintable(caption));
    // Only captions that differ between the languages can be tested for absence; "Date:" and
    // "Province" are in the French list and so cannot appear here.
    for (const QString &english : {u"Time:"_s, u"Tax year"_s, u"Employee List"_s, u"Address"_s})
        QVERIFY2(!texts.contains(english), qPrintable(english));
}

T4E_TEST_MAIN(TestRecipientList)
#include "tst_recipientlist.moc"
