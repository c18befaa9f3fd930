/*
 * Checks the pages a slip run lays out, from records in a temporary store to text and images at
 * their places. Each test adds payers and slips, confirms a selection and then prints; the order
 * matters, because the run takes its payers from the confirmed selection. Two tests collect the
 * pages in a PageQueue and look at their items, the third writes a PDF and measures the words in
 * it.
 */
#include "core/report/pdffile.h"
#include "core/report/reportartwork.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/slips/slippages.h"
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
using t4e::test::QuietProgress;

class TestSlipPages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeUpStartsEachPayerOnANewPage();
    void twoUpBackTextFollowsTheRecipient();
    void valuesAtTheirPlaces();

private:
    qint64 addPayer(const QString &name);
    qint64 addSlip(qint64 payer, const QString &surname, bool french = false, Money box14 = Money());
    void selectPayers(const QList<qint64> &payers);
    PageQueue run(SlipLayout layout);

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    // Works on the files in m_folders, so init() makes it after them and cleanup() drops it before
    // them.
    std::unique_ptr<RecordStore> m_store;
};

void TestSlipPages::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    // The new program folder lacks the lookup file, so the shipped English one is copied in.
    // QFile::copy() returns false if the target already exists.
    QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u"/English.TPS"_s,
                        m_folders->locations.programDir + u"English.TPS"_s));
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    setTagUser(1);
}

void TestSlipPages::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// The starting values go in first and the test's own texts over them. The number is read after
// insert(), which assigns it; addSlip() needs it to tie a slip to its payer.
qint64 TestSlipPages::addPayer(const QString &name)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::SLIPCITY, u"OTTAWA");
    payer.setText(pyr::SLIPPROV, u"ON");
    payer.setText(pyr::SLIPPCODE, u"K1A 0B1");
    payers->insert(payer);
    return payer.number(pyr::AUTOINC);
}

// Box 14 is zero unless given, while boxes 15 and 18 are fixed at 1.00 and 18.00. The three
// printed amounts thus differ and can be found by their text.
qint64 TestSlipPages::addSlip(qint64 payer, const QString &surname, bool french, Money box14)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record slip(recipients->layout());
    applyStartingValues(slip, {});
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::NAME_01, surname);
    slip.setText(emp::CITY, u"HULL");
    // Marks the slip for printing.
    slip.setNumber(emp::PRINT_T4E, 1);
    slip.setNumber(emp::LANGUAGEISFRENCH, french ? 1 : 0);
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, box14);
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(100));
    slip.setAmount(emp::T4E_18_TAXEXEMPTBENEFITS, Money::fromCents(1800));
    recipients->insert(slip);
    return slip.number(emp::AUTOINC);
}

void TestSlipPages::selectPayers(const QList<qint64> &payers)
{
    {
        // The tag store lives only in this block, so it is gone before the selection is confirmed
        // from the same store.
        TagStore tags(*m_store);
        for (qint64 payer : payers)
            QVERIFY(tags.tagRecord(job::Slips, qint32(payer), QString::number(payer)));
    }
    QVERIFY(confirmPayerSelection(*m_store, job::Slips) > 0);
}

// A run that does not finish only gives a warning, because QVERIFY cannot be used in a function
// that returns a value. The callers notice it by the number of pages.
PageQueue TestSlipPages::run(SlipLayout layout)
{
    PageQueue queue;
    QuietProgress progress;
    const JobEnd end = printSlipRun(*m_store, 1, layout, queue, progress, 0);
    if (end != JobEnd::Finished)
        qWarning("the slip run did not finish");
    return queue;
}

void TestSlipPages::threeUpStartsEachPayerOnANewPage()
{
    const qint64 first = addPayer(u"AAA PAYER"_s);
    const qint64 second = addPayer(u"BBB PAYER"_s);
    for (const QString &name : {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s})
        addSlip(first, name);
    for (const QString &name : {u"B1"_s, u"B2"_s})
        addSlip(second, name);
    selectPayers({first, second});
    const PageQueue pages = run(SlipLayout::ThreeUp);
    // 3 slips; 1 slip and 2 blank ones; the other payer's 2, not padded.
    QCOMPARE(pages.pages().size(), std::size_t(3));
    const QList<QStringList> names{{u"A1"_s, u"A2"_s, u"A3"_s}, {u"A4"_s}, {u"B1"_s, u"B2"_s}};
    // How often the payer's name appears on each page, once for each filled slip. Page 2 has three
    // places but only A4 in them, hence 1.
    const QList<int> payerLines{3, 1, 2};
    for (int page = 0; page < 3; ++page) {
        const QStringList texts = pageTexts(pages.pages()[std::size_t(page)]);
        QStringList found;
        for (const QString &text : texts) {
            // Recipient names are the texts of two characters starting with A or B; the payers'
            // names are longer and drop out. The list keeps the page's order, so the order of the
            // slips is checked as well.
            if (text.size() == 2 && (text.startsWith(u'A') || text.startsWith(u'B')))
                found << text;
        }
        QCOMPARE(found, names[page]);
        QCOMPARE(texts.count(page < 2 ? u"AAA PAYER"_s : u"BBB PAYER"_s), payerLines[page]);
        // Blank slips print no value, not even box 14's "0.00".
        QCOMPARE(texts.count(u"0.00"_s), payerLines[page]);
    }
}

// The back text is an image in the recipient's own language, so one run can mix both: page 0
// belongs to ANGLAIS, page 1 to FRANCAIS.
void TestSlipPages::twoUpBackTextFollowsTheRecipient()
{
    const qint64 payer = addPayer(u"PAYER"_s);
    addSlip(payer, u"ANGLAIS"_s, false);
    addSlip(payer, u"FRANCAIS"_s, true);
    selectPayers({payer});
    const PageQueue pages = run(SlipLayout::TwoUp);
    QCOMPARE(pages.pages().size(), std::size_t(2));
    // Asked for by name and size, as the expected pictures. The test relies on reportArtwork()
    // giving the run the same image again, since cache keys match only for copies of one image.
    const QImage english = reportArtwork(u":/report/t4eslip2e.svg"_s, {7500, 3410});
    const QImage french = reportArtwork(u":/report/t4eslip2f.svg"_s, {7500, 3410});
    QVERIFY(!english.isNull() && !french.isNull());
    for (std::size_t page = 0; page < 2; ++page) {
        const QImage expected = page == 0 ? english : french;
        const QImage other = page == 0 ? french : english;
        int backs = 0;
        for (const PageItem &item : pages.pages()[page].items) {
            // The back text is recognised by its top left corner; other images on the page are
            // passed over.
            if (item.kind == PageItem::Kind::Image && item.rect.topLeft() == QPoint(500, 7329)) {
                ++backs;
                QCOMPARE(item.image.cacheKey(), expected.cacheKey());
                QVERIFY(item.image.cacheKey() != other.cacheKey());
            }
        }
        // Without this count a page lacking the back text would pass, as the comparisons in the
        // loop would never run.
        QCOMPARE(backs, 1);
        // The slip twice: copy 2 above, copy 3 below.
        QCOMPARE(pageTexts(pages.pages()[page]).count(page == 0 ? u"ANGLAIS"_s : u"FRANCAIS"_s), 2);
    }
}

void TestSlipPages::valuesAtTheirPlaces()
{
    const qint64 payer = addPayer(u"PAYER"_s);
    addSlip(payer, u"ZERO FOURTEEN"_s);
    selectPayers({payer});
    const QString path = m_folders->dir.filePath(u"slips.pdf"_s);
    PdfFile pdf(path);
    QuietProgress progress;
    QCOMPARE(printSlipRun(*m_store, 1, SlipLayout::TwoUp, pdf, progress, 1), JobEnd::Finished);
    // Read while `pdf` still exists, so the run itself must have completed the file.
    const auto words = test::pdfWords(path);
    // Box 14 prints 0.00 when zero, right-aligned in its 12 characters from
    // x 1900; box 15 right-aligned from 3200; the band starts 260 down.
    const auto *box14 = test::findWord(words, u"0.00"_s);
    const auto *box15 = test::findWord(words, u"1.00"_s);
    // findWord() gives null for a missing word, so the pointers are tested before their positions
    // are used.
    QVERIFY(box14 && box15);
    // Twelve characters take 1000 units, about 83.3 each. The tolerance of 30 is less than half a
    // character, so a shift by one place fails.
    QVERIFY2(qAbs(box14->right - (1900 + 1000)) < 30, qPrintable(QString::number(box14->right)));
    QVERIFY(qAbs(box15->right - (3200 + 1000)) < 30);
    QVERIFY(qAbs(box14->top - (260 + 530)) < 40);
    // Box 18 is the first "Other information" entry: its number at 4790, its
    // amount ending 10 characters after 5200.
    const auto *code = test::findWord(words, u"18"_s);
    const auto *amount = test::findWord(words, u"18.00"_s);
    QVERIFY(code && amount);
    // Ten characters are 10 x 83.3 = 833 units; the two digits of the box number below take 167.
    QVERIFY(qAbs(amount->right - (5200 + 833)) < 30);
    QVERIFY(qAbs(code->right - (4790 + 167)) < 30);
    // The payer's city line after the name, on the second line of its block.
    const auto *city = test::findWord(words, u"OTTAWA,"_s);
    // Words are split at spaces, so the city is found with its comma. Its top is again counted
    // from the start of the band at 260.
    QVERIFY(city && qAbs(city->left - 4850) < 30 && qAbs(city->top - (260 + 2160)) < 40);
    QCOMPARE(test::pdfPageCount(path), 1);
}

T4E_TEST_MAIN(TestSlipPages)
#include "tst_slippages.moc"
