/*
 * Prints the reconciliation report straight from a record store and checks which columns and rows
 * come out, where they stand, how they are shaded and in what order. The class builds its own
 * setting: init() makes temporary folders and a store on them, addPayer and addSlip fill the
 * store, and select() tags the payers and confirms the choice. After that a ReconRequest says
 * which columns and which order to print, and pdf() or pages() runs the report into a file or a
 * page queue. The user number in the request has to match the one init() sets for tagging.
 */
#include "core/report/pageframe.h"
#include "core/report/pdffile.h"
#include "core/reports/reconciliation.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/pdftext.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::QuietProgress;

namespace {

// The tests fill this by position, as in {name, identifier, box14, box15, box17, prints}.
// Reordering the amounts would still compile and would silently move values to other boxes.
struct SlipSpec
{
    QString name;
    QString identifier;
    qint64 box14 = 0; // cents
    qint64 box15 = 0;
    qint64 box17 = 0;
    // Becomes the slip's PRINT_T4E flag, 1 or 0; the tests leave it out unless a slip is to be
    // held back.
    bool prints = true;
};

} // namespace

class TestReconciliation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyTheChosenColumnPrints();
    void rowsLeftOut();
    void greenBarRestartsWithEachPayer();
    void byIdentifierBlanksFirst();

private:
    qint64 addPayer(const QString &name, const QString &identifier);
    void addSlip(qint64 payer, const SlipSpec &spec);
    void select(const QList<qint64> &payers);
    QString pdf(const ReconRequest &request);
    PageQueue pages(const ReconRequest &request);

    // Declared before the store, which gets its provider from these folders, so that even without
    // cleanup() the store would be destroyed first.
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
};

void TestReconciliation::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    // Tags belong to a user, and the requests below ask for user 1. With another number here the
    // report would look for a different user's selection.
    setTagUser(1);
    // Set explicitly, because the shading test depends on this global being on.
    SharedGlobals::instance().update([](Globals &g) { g.greenBarOnRpt = true; });
}

void TestReconciliation::cleanup()
{
    // The store goes first, while the folders it was opened on still exist.
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

qint64 TestReconciliation::addPayer(const QString &name, const QString &identifier)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    // Starting values come before the test's own fields, so that they cannot overwrite them.
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::USER_ID, identifier);
    payers->insert(payer);
    // Read back after the insert. The tests pass this number to addSlip, which stores it in
    // PAYERAUTOINC to tie the slip to its payer, and to select().
    return payer.number(pyr::AUTOINC);
}

void TestReconciliation::addSlip(qint64 payer, const SlipSpec &spec)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record slip(recipients->layout());
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::NAME_01, spec.name);
    slip.setText(emp::USER_ID, spec.identifier);
    // Amounts come in as whole cents: 12345 prints as 123.45.
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(spec.box14));
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(spec.box15));
    slip.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, Money::fromCents(spec.box17));
    slip.setNumber(emp::PRINT_T4E, spec.prints ? 1 : 0);
    recipients->insert(slip);
}

// Chooses the payers for the report; call it after they are added and before printing. A failed
// check returns only from this helper: the test is marked as failed but carries on in its caller.
void TestReconciliation::select(const QList<qint64> &payers)
{
    {
        // The inner block ends the TagStore before the selection is confirmed from the store.
        TagStore tags(*m_store);
        for (qint64 payer : payers)
            QVERIFY(tags.tagRecord(job::Reconciliation, qint32(payer), QString::number(payer)));
    }
    // The confirmed count must equal the number tagged, so a payer that was dropped shows up here
    // and not as a puzzling gap in the report.
    QCOMPARE(confirmPayerSelection(*m_store, job::Reconciliation), payers.size());
}

// Returns the path, not the file object. PdfFile is local, so it is already destroyed when the
// caller opens the PDF.
QString TestReconciliation::pdf(const ReconRequest &request)
{
    const QString path = m_folders->dir.filePath(u"recon.pdf"_s);
    PdfFile file(path);
    QuietProgress progress;
    // An unfinished report gives only a warning, as a helper with a return value cannot use
    // QVERIFY; the caller's checks then run on whatever was written.
    if (printReconciliation(*m_store, request, file, progress) != JobEnd::Finished)
        qWarning("the report did not finish");
    return path;
}

// Same run as pdf(), but the pages stay in memory as items, which lets a test see texts and shaded
// boxes in page order.
PageQueue TestReconciliation::pages(const ReconRequest &request)
{
    PageQueue queue;
    QuietProgress progress;
    if (printReconciliation(*m_store, request, queue, progress) != JobEnd::Finished)
        qWarning("the report did not finish");
    return queue;
}

void TestReconciliation::onlyTheChosenColumnPrints()
{
    const qint64 payer = addPayer(u"ACME LTD"_s, u"AC1"_s);
    addSlip(payer, {u"SMITH JOHN"_s, u"S1"_s, 50000, 30000, 12345});
    addSlip(payer, {u"TREMBLAY ANNE"_s, u"T2"_s, 70000, 10000, 100});
    select({payer});
    ReconRequest request;
    request.user = 1;
    // The place in the list is the column and the number says what it shows; 0 leaves the column
    // out.
    request.columns = {0, 0, 502, 0, 0, 0}; // only Col_3: box 17
    const auto words = test::pdfWords(pdf(request));
    // The third column's caption, right-aligned in 865 from x 4377.
    const test::PdfWord *caption = test::findWord(words, u"Employment"_s);
    QVERIFY(caption);
    QVERIFY(qAbs(caption->right - (250 + 4377 + 865)) < 25);
    // Captions of columns that were not chosen. The payer's total line therefore must not carry
    // the word "Total" either.
    QVERIFY(!test::findWord(words, u"Total"_s) && !test::findWord(words, u"Regular"_s));
    // Its amounts and the payer's total end at the caption's right edge.
    for (const QString &amount : {u"123.45"_s, u"1.00"_s, u"124.45"_s}) {
        // The last amount is the payer's total, 123.45 + 1.00 = 124.45. It must end at the same
        // right edge as the rows, 250 + 4377 + 865 = 5492.
        const test::PdfWord *word = test::findWord(words, amount);
        QVERIFY2(word, qPrintable(amount));
        QVERIFY(qAbs(word->right - (250 + 4377 + 865)) < 25);
    }
    // The other columns' amounts print nowhere.
    QVERIFY(!test::findWord(words, u"500.00"_s) && !test::findWord(words, u"300.00"_s));
    QVERIFY(test::findWord(words, u"AC1"_s) && test::findWord(words, u"SMITH"_s) &&
            test::findWord(words, u"S1"_s));
    const test::PdfWord *name = test::findWord(words, u"Reconciliation"_s);
    QVERIFY(name && test::findWord(words, u"T4E"_s));
}

// Two separate reasons keep a slip out: no amount in a chosen column, or a print flag of 0. NOT
// PRINTED has 50.00 in the chosen column, so only its flag holds it back; if it were counted, the
// total would be 75.00 and not 25.00.
void TestReconciliation::rowsLeftOut()
{
    const qint64 payer = addPayer(u"ACME"_s, {});
    addSlip(payer, {u"ZERO CHOSEN"_s, {}, 9900, 0, 0});        // amounts only in a column not chosen
    addSlip(payer, {u"NOT PRINTED"_s, {}, 0, 5000, 0, false}); // print flag 0
    addSlip(payer, {u"LISTED"_s, {}, 0, 2500, 0});
    // Its only slip has nothing in the chosen column, so this payer gets neither a row nor a total
    // line, and the report stays on one page.
    const qint64 empty = addPayer(u"NOTHING"_s, {});
    addSlip(empty, {u"ALSO ZERO"_s, {}, 100, 0, 0});
    select({payer, empty});
    ReconRequest request;
    request.user = 1;
    request.columns = {501, 0, 0, 0, 0, 0};
    const PageQueue queue = pages(request);
    QCOMPARE(queue.pages().size(), std::size_t(1));
    const QStringList texts = pageTexts(queue.pages().front());
    QVERIFY(texts.contains(u"LISTED"_s));
    QVERIFY(!texts.contains(u"ZERO CHOSEN"_s) && !texts.contains(u"NOT PRINTED"_s) &&
            !texts.contains(u"ALSO ZERO"_s));
    // One total line: the payer that printed a row; 25.00 as the row and as the total.
    QCOMPARE(texts.count(u"25.00"_s), 2);
    // A payer without an identifier: its name alone as the company line.
    QVERIFY(texts.contains(u"ACME"_s));
}

// Every fourth row of a payer is shaded. The first payer has five rows, so a count running on
// would shade S3, the eighth row overall, where S4 is expected.
void TestReconciliation::greenBarRestartsWithEachPayer()
{
    const qint64 first = addPayer(u"FIRST"_s, {});
    const qint64 second = addPayer(u"SECOND"_s, {});
    // Amounts start at 1.00, since a slip with 0 in the chosen column would be left out and shift
    // the count.
    for (int i = 1; i <= 5; ++i)
        addSlip(first, {u"F%1"_s.arg(i), {}, 0, 100 * i, 0});
    for (int i = 1; i <= 4; ++i)
        addSlip(second, {u"S%1"_s.arg(i), {}, 0, 100 * i, 0});
    select({first, second});
    ReconRequest request;
    request.user = 1;
    request.columns = {501, 0, 0, 0, 0, 0};
    const PageQueue queue = pages(request);
    // Rows and boxes in page order: a shaded box precedes its row's texts.
    QStringList shadedRows;
    // Remembers a shaded box until the name of its row turns up.
    bool shadeNext = false;
    for (const PageItem &item : queue.pages().front().items) {
        // The fill colour tells the shading apart from other boxes on the page.
        if (item.kind == PageItem::Kind::Box && item.fill == QColor(233, 233, 233))
            shadeNext = true;
        else if (item.kind == PageItem::Kind::Text && shadeNext && item.text.size() == 2) {
            // Only names such as F4 are two characters long; an amount like 4.00 has four and is
            // passed over. Clearing the flag lets each box claim one name.
            shadedRows << item.text;
            shadeNext = false;
        }
    }
    QCOMPARE(shadedRows, (QStringList{u"F4"_s, u"S4"_s}));
}

void TestReconciliation::byIdentifierBlanksFirst()
{
    const qint64 payer = addPayer(u"ACME"_s, {});
    addSlip(payer, {u"AAA"_s, u"Z9"_s, 0, 100, 0});
    addSlip(payer, {u"BBB"_s, {}, 0, 200, 0});
    addSlip(payer, {u"CCC"_s, u"A1"_s, 0, 300, 0});
    // One selection serves both runs below, so the first report must not use it up.
    select({payer});
    ReconRequest request;
    request.user = 1;
    request.columns = {501, 0, 0, 0, 0, 0};
    QStringList names;
    request.order = ReconOrder::ByIdentifier;
    for (const QString &text : pageTexts(pages(request).pages().front())) {
        if (text == u"AAA" || text == u"BBB" || text == u"CCC")
            names << text;
    }
    QCOMPARE(names, (QStringList{u"BBB"_s, u"CCC"_s, u"AAA"_s}));
    // Without this the second order would be appended to the first and the comparison would see
    // six names.
    names.clear();
    request.order = ReconOrder::ByName;
    for (const QString &text : pageTexts(pages(request).pages().front())) {
        if (text == u"AAA" || text == u"BBB" || text == u"CCC")
            names << text;
    }
    QCOMPARE(names, (QStringList{u"AAA"_s, u"BBB"_s, u"CCC"_s}));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class.
T4E_TEST_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
