/*
 * Tests how a payer's counts of slips on file and of printed slips are kept. The table-driven test
 * checks counterChange alone, which turns an edit and the printed state before and after it into
 * two deltas. Two further tests pass deltas to applyCounterChange and look at the payer file
 * afterwards. The last two fill the recipient file, let countSlips total it, and check that the
 * payer record changes through storeCounters and not through the counting itself.
 */
#include "core/records/payercounters.h"
#include "core/records/sliprules.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Lets the enum serve as a column type in the test table, where QTest handles values through the
// meta-type system.
Q_DECLARE_METATYPE(t4e::SlipEdit)

// The payer's two counters: kept around each slip form, recounted by the totals.
class TestPayerCounters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around each test function and each data row, so no record carries
    // over from one case to the next.
    void init();
    void cleanup();
    void changes_data();
    void changes();
    void appliedToThePayer();
    void missingPayerIsSkipped();
    void totalsOverThePrintedSlips();
    void cancelledTotalsWriteNothing();

private:
    qint64 addPayer();
    void addSlip(qint64 payer, int box, qint64 cents);

    // Declared in the order they are built; the store is made from the folders' provider, so it
    // has to go before them.
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
};

namespace {

// Counts the steps; cancels after `cancelAfter` of them when set.
class Progress : public JobProgress
{
public:
    void setTotal(qint64 steps) override { total = steps; }
    void advance(qint64 done, const QString &) override { last = done; }
    // A negative limit never cancels. With a limit of 2 this turns true once advance() has
    // reported 2.
    bool cancelled() const override { return cancelAfter >= 0 && last >= cancelAfter; }
    // Starts at -1 so that a job that never calls setTotal differs from one that announces 0
    // steps.
    qint64 total = -1;
    qint64 last = 0;
    qint64 cancelAfter = -1;
};

} // namespace

void TestPayerCounters::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
}

void TestPayerCounters::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// Returns the new payer's key. Nothing is inserted explicitly here, yet callers fetch the payer by
// this key, so they rely on primeForInsert having put the record on file.
qint64 TestPayerCounters::addPayer()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    return payers->primeForInsert(u"2008"_s)->number(pyr::AUTOINC);
}

// A negative box leaves the amounts at their starting values. A failed QVERIFY in here by default
// returns only from this helper, and the calling test carries on.
void TestPayerCounters::addSlip(qint64 payer, int box, qint64 cents)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record r(layoutOf(FileLabel::Employee));
    applyStartingValues(r, u"2008"_s);
    r.setNumber(emp::PAYERAUTOINC, payer);
    if (box >= 0)
        r.setAmount(box, Money::fromCents(cents));
    // Runs once the amount is set: a slip given only box 15 is expected to show up in the box 14
    // total too.
    applySlipDerivations(r);
    QVERIFY(recipients->insert(r));
}

void TestPayerCounters::changes_data()
{
    QTest::addColumn<SlipEdit>("edit");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("onFile");
    QTest::addColumn<int>("slips");
    QTest::newRow("insert printed") << SlipEdit::Insert << false << true << 1 << 1;
    QTest::newRow("insert not printed") << SlipEdit::Insert << false << false << 1 << 0;
    // The slips delta is the printed state after minus before, here 0 - 1 = -1; a change never
    // moves the on-file count.
    QTest::newRow("change to all zeros") << SlipEdit::Change << true << false << 0 << -1;
    QTest::newRow("change to printed") << SlipEdit::Change << false << true << 0 << 1;
    QTest::newRow("change, still printed") << SlipEdit::Change << true << true << 0 << 0;
    QTest::newRow("delete not printed") << SlipEdit::Delete << false << false << -1 << 0;
    // The slip is gone whatever its after flag says, so a printed one takes 1 off both counters.
    QTest::newRow("delete printed") << SlipEdit::Delete << true << true << -1 << -1;
}

void TestPayerCounters::changes()
{
    QFETCH(SlipEdit, edit);
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(int, onFile);
    QFETCH(int, slips);
    const CounterChange change = counterChange(edit, before, after);
    QCOMPARE(change.onFile, onFile);
    QCOMPARE(change.slips, slips);
}

void TestPayerCounters::appliedToThePayer()
{
    const qint64 payer = addPayer();
    RecordFile *payers = m_store->open(FileLabel::Payer);
    // Deltas add up on the stored record: on file 0 + 1 + 1 + 0 = 2, slips 0 + 1 + 0 - 1 = 0.
    QVERIFY(applyCounterChange(*payers, payer, {1, 1}));
    QVERIFY(applyCounterChange(*payers, payer, {1, 0}));
    QVERIFY(applyCounterChange(*payers, payer, {0, -1}));
    const Record stored = *payers->fetchNumber(payer);
    QCOMPARE(stored.number(pyr::NUMBERONFILE), 2);
    QCOMPARE(stored.number(pyr::NUMBERSLIPST4E), 0);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestPayerCounters::missingPayerIsSkipped()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    // The payer file is empty, so key 77 matches nothing. The call still reports success and must
    // not create a payer.
    QVERIFY(applyCounterChange(*payers, 77, {1, 1}));
    QCOMPARE(payers->count(), 0);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestPayerCounters::totalsOverThePrintedSlips()
{
    const qint64 payer = addPayer();
    const qint64 other = addPayer();
    addSlip(payer, emp::T4E_15_REGULARBENEFITS, 10000);
    addSlip(payer, emp::T4E_22_INCOMETAX, 2550);
    addSlip(payer, -1, 0);                              // all zero: on file only
    addSlip(payer, emp::T4E_24_NONRESIDENTTAX, 700);    // not printed: adds nothing to box 24
    addSlip(other, emp::T4E_15_REGULARBENEFITS, 99999); // another payer's

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Progress progress;
    SlipTotals totals;
    // On file counts all four of the payer's slips, printed or not; only the box 15 and box 22
    // slips count as printed. The fifth record belongs to the other payer and still counts as a
    // progress step.
    QCOMPARE(countSlips(*recipients, *payers, payer, progress, totals), JobEnd::Finished);
    QCOMPARE(totals.onFile, 4);
    QCOMPARE(totals.slipCount, 2);
    // Amounts in totals.boxes sit at the same index as their field in totalledBoxes(), so the
    // field asked for must be in that list.
    const auto box = [&totals](int field) {
        const auto &boxes = totalledBoxes();
        return totals.boxes[std::size_t(std::find(boxes.begin(), boxes.end(), field) - boxes.begin())];
    };
    QCOMPARE(box(emp::T4E_15_REGULARBENEFITS), Money::fromCents(10000));
    // No slip sets box 14 directly; its 10000 comes from box 15, and the 2550 of tax is not part
    // of it.
    QCOMPARE(box(emp::T4E_14_TOTALBENEFITSPAID), Money::fromCents(10000));
    QCOMPARE(box(emp::T4E_22_INCOMETAX), Money::fromCents(2550));
    QCOMPARE(box(emp::T4E_24_NONRESIDENTTAX), Money());
    // The payer's stored count is 0: progress is measured against the file.
    QCOMPARE(progress.total, 5);

    // addSlip inserts without touching the counters, so the 4 and 2 read back come from this call.
    QVERIFY(storeCounters(*payers, payer, totals));
    const Record stored = *payers->fetchNumber(payer);
    QCOMPARE(stored.number(pyr::NUMBERONFILE), 4);
    QCOMPARE(stored.number(pyr::NUMBERSLIPST4E), 2);
}

void TestPayerCounters::cancelledTotalsWriteNothing()
{
    const qint64 payer = addPayer();
    for (int i = 0; i < 5; ++i)
        addSlip(payer, emp::T4E_15_REGULARBENEFITS, 100);
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    RecordFile *payers = m_store->open(FileLabel::Payer);
    Progress progress;
    progress.cancelAfter = 2;
    SlipTotals totals;
    QCOMPARE(countSlips(*recipients, *payers, payer, progress, totals), JobEnd::Cancelled);
    // Only an upper bound, so the test does not depend on exactly when countSlips polls for
    // cancellation.
    QVERIFY(totals.onFile < 5);
    // Five slips are on file, but the stored count is still 0 because the cancelled count wrote
    // nothing to the payer.
    QCOMPARE(payers->fetchNumber(payer)->number(pyr::NUMBERONFILE), 0);
}

T4E_TEST_GUILESS_MAIN(TestPayerCounters)
#include "tst_payercounters.moc"
