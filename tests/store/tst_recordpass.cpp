/*
 * Checks runRecordPass(), which walks a file along one key, hands records to a hook and reports
 * its progress. Before each test init() fills a fresh store with seven payers, and tests add
 * recipients or tags where they need them. The tests then compare the order of the visits, the
 * steps reported and the way the pass ended. Small page sizes put the page edges inside runs of
 * equal keys, where a record could be skipped or visited twice.
 */
#include "core/store/recordpass.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Stands in for a progress window: records what the pass reports and
// cancels once `cancelAfter` steps are done.
class ScriptedProgress : public JobProgress
{
public:
    void setTotal(qint64 value) override { total = value; }
    void advance(qint64 done, const QString &text) override
    {
        steps << done;
        texts << text;
    }
    // The default of -1 never cancels. With 3, the answer turns true as soon as the third
    // advance() has been recorded.
    bool cancelled() const override { return cancelAfter >= 0 && steps.size() >= cancelAfter; }

    qint64 total = -1;
    QList<qint64> steps;
    QStringList texts;
    int cancelAfter = -1;
};

} // namespace

class TestRecordPass : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyRecordOnceInKeyOrder_data();
    void everyRecordOnceInKeyOrder();
    void equalKeysAcrossPages_data();
    void equalKeysAcrossPages();
    void rangeAndFilter();
    void cancelStopsBeforeTheNextRecord();
    void hookCanEndThePass();

private:
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    RecordFile *m_payers = nullptr;

    qint64 addPayer(const QString &name);
    void addRecipient(qint64 payer, const QString &name);
};

// The payers are added in this order to an empty file, so they get the numbers 1 to 7, which the
// tests use to tell the names apart. The payer file stays open until cleanup(), which keeps
// m_payers usable throughout a test.
void TestRecordPass::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    m_payers = m_store->open(FileLabel::Payer);
    // Names equal without regard to case stand together under the name key.
    for (const QString &name : {u"zeta"_s, u"Élan"_s, u"acme"_s, u"ACME"_s, u"Beta"_s, u"élan"_s, u"Acme"_s})
        addPayer(name);
}

// The store goes first, so that its files are closed before their folders are removed and the
// presenter is still there for a message from the closing. No test here expects a message.
void TestRecordPass::cleanup()
{
    m_store.reset();
    QVERIFY(m_presenter->shown.isEmpty());
    m_presenter.reset();
    m_folders.reset();
}

// primeForInsert() stores a provisional record with its number, and update() then replaces it with
// the named one. The provisional copy is passed as well because update() compares it with what is
// stored.
qint64 TestRecordPass::addPayer(const QString &name)
{
    const Record provisional = *m_payers->primeForInsert(u"2008"_s);
    Record payer = provisional;
    payer.setText(pyr::SLIPNAME_01, name);
    m_payers->update(provisional, payer);
    return payer.number(pyr::AUTOINC);
}

void TestRecordPass::addRecipient(qint64 payer, const QString &name)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    const Record provisional = *recipients->primeForInsert(u"2008"_s);
    Record recipient = provisional;
    recipient.setNumber(emp::PAYERAUTOINC, payer);
    recipient.setText(emp::NAME_01, name);
    recipients->update(provisional, recipient);
    m_store->close(FileLabel::Employee);
}

void TestRecordPass::everyRecordOnceInKeyOrder_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::newRow("one page") << 100;
    // With two to a page the numbers fall as 3 4, 7 5, 1 2, 6: the first edge cuts the three
    // spellings of acme, the third the two of élan.
    QTest::newRow("pages end inside a run of equal names") << 2;
    QTest::newRow("a run longer than a page") << 1;
}

void TestRecordPass::everyRecordOnceInKeyOrder()
{
    QFETCH(int, pageSize);
    ScriptedProgress progress;
    QList<qint64> numbers;
    const JobEnd end =
        runRecordPass(*m_payers,
                      {.key = m_payers->layout().key(u"KeySumName"),
                       .describe = [](const Record &r) { return r.clippedText(pyr::SLIPNAME_01); },
                       .pageSize = pageSize},
                      progress, [&numbers](const Record &r) {
                          numbers << r.number(pyr::AUTOINC);
                          return true;
                      });
    QCOMPARE(end, JobEnd::Finished);
    // These are acme 3, ACME 4, Acme 7, Beta 5, zeta 1, Élan 2 and élan 6. Equal names follow
    // their numbers, and the accented É sorts after z.
    QCOMPARE(numbers, (QList<qint64>{3, 4, 7, 5, 1, 2, 6}));
    // The job gave no total, yet the progress is told 7, the number of records in the file.
    QCOMPARE(progress.total, 7);
    QCOMPARE(progress.steps, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(progress.texts.first(), u"acme"_s);
    QCOMPARE(progress.texts.last(), u"élan"_s);
}

void TestRecordPass::equalKeysAcrossPages_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::newRow("one page") << 100;
    QTest::newRow("pages of two") << 2;
    QTest::newRow("pages of one") << 1;
}

void TestRecordPass::equalKeysAcrossPages()
{
    // The tag value key ends with the value, compared without case, and
    // holds no record number: equal values differ only by their row.
    QFETCH(int, pageSize);
    RecordFile *tags = m_store->open(FileLabel::TagFile);
    qint64 pointer = 0;
    for (const QString &value : {u"b"_s, u"B"_s, u"a"_s, u"b"_s, u"A"_s, u"c"_s, u"x"_s}) {
        Record tag(layoutOf(FileLabel::TagFile));
        // The value x goes to user 2, outside the range {1, 7} of the pass below, so its pointer 7
        // must not turn up.
        tag.setNumber(tf::USR, value == u"x" ? 2 : 1);
        tag.setNumber(tf::TBL, 7);
        tag.setNumber(tf::PTR, ++pointer);
        tag.setText(tf::VAL, value);
        QVERIFY(tags->insert(tag));
    }
    ScriptedProgress progress;
    QList<qint64> pointers;
    const JobEnd end =
        runRecordPass(*tags, {.key = tags->layout().key(u"ValKey"), .range = {1, 7}, .pageSize = pageSize},
                      progress, [&pointers](const Record &r) {
                          pointers << r.number(tf::PTR);
                          return true;
                      });
    QCOMPARE(end, JobEnd::Finished);
    // The a's are 3 and 5, the b's 1, 2 and 4, and c is 6. With pages of two, the second page ends
    // at 2 and the third must go on at 4, which has the same key: the position has to include the
    // row, or 4 would be lost or 1 and 2 repeated.
    QCOMPARE(pointers, (QList<qint64>{3, 5, 1, 2, 4, 6}));
    m_store->close(FileLabel::TagFile);
}

void TestRecordPass::rangeAndFilter()
{
    const qint64 mine = addPayer(u"Mine"_s);
    const qint64 other = addPayer(u"Other"_s);
    for (const QString &name : {u"Cole"_s, u"Abbott"_s, u"Bryce"_s, u"Dunn"_s})
        addRecipient(mine, name);
    // Aaron would sort before the other names, so a pass that ignored the range would show it
    // first.
    addRecipient(other, u"Aaron"_s);

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    ScriptedProgress progress;
    QStringList names;
    const JobEnd end =
        runRecordPass(*recipients,
                      {.key = recipients->layout().key(u"KeyName"),
                       .range = {mine},
                       .filter = [](const Record &r) { return r.clippedText(emp::NAME_01) != u"Bryce"; },
                       .pageSize = 2,
                       .total = 4},
                      progress, [&names](const Record &r) {
                          names << r.clippedText(emp::NAME_01);
                          return true;
                      });
    QCOMPARE(end, JobEnd::Finished);
    // Bryce is read but dropped by the filter, so the hook is not called for it.
    QCOMPARE(names, (QStringList{u"Abbott"_s, u"Cole"_s, u"Dunn"_s}));
    // The thermometer counts every record read, kept or not.
    QCOMPARE(progress.steps, (QList<qint64>{1, 2, 3, 4}));
    QCOMPARE(progress.total, 4);
    m_store->close(FileLabel::Employee);
}

void TestRecordPass::cancelStopsBeforeTheNextRecord()
{
    ScriptedProgress progress;
    // Three steps with pages of two put the cancel in the middle of the second page, so it has to
    // be looked at between records and not just between pages.
    progress.cancelAfter = 3;
    int calls = 0;
    const JobEnd end = runRecordPass(*m_payers, {.key = m_payers->layout().key(u"KeySumName"), .pageSize = 2},
                                     progress, [&calls](const Record &) {
                                         ++calls;
                                         return true;
                                     });
    QCOMPARE(end, JobEnd::Cancelled);
    QCOMPARE(calls, 3);
}

void TestRecordPass::hookCanEndThePass()
{
    ScriptedProgress progress;
    int calls = 0;
    const JobEnd end = runRecordPass(*m_payers, {.key = m_payers->layout().key(u"KeySumName")}, progress,
                                     [&calls](const Record &) { return ++calls < 2; });
    // A hook that returns false ends the pass as Failed, which keeps it apart from a cancel by the
    // user. The record it refused, the second, is the last one visited.
    QCOMPARE(end, JobEnd::Failed);
    QCOMPARE(calls, 2);
}

T4E_TEST_GUILESS_MAIN(TestRecordPass)
#include "tst_recordpass.moc"
