/*
 * Exercises the tag store against a record store built afresh in test folders for each test. Tests
 * pick records through the store's calls, then check the outcome through return values, the row
 * count of the whole file, or the record numbers read back for one operator and job. The current
 * operator is set through a free function rather than passed to each call, so a test that switches
 * operator affects the calls that follow. Long operations take a callback, and counting its calls
 * shows which route the operation took.
 */
#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestTagStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void values_data();
    void values();
    void tagAndUntag();
    void guards();
    void operatorsAndJobsAreApart();
    void clearingOnlyOwnRowsEmptiesTheFile();
    void clearingBesideOtherRowsTakesOnlyOwnRows();
    void tagAndFlipMany();
    void jobNames();

private:
    QList<qint64> pointers(qint32 user, qint16 job);

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<TagStore> m_tags;
};

// Builds from the bottom up, since the tag store works on the record store and that one gets its
// locations from the folders. Setting operator 1 here undoes a switch to operator 2 left by an
// earlier test.
void TestTagStore::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
    m_tags = std::make_unique<TagStore>(*m_store);
    QVERIFY(m_tags->isOpen());
    setTagUser(1);
}

// Releases in the reverse order of init(), so the tag store goes before the record store it was
// given by reference, and the folders go last.
void TestTagStore::cleanup()
{
    m_tags.reset();
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// Reads the tag file directly, without isTagged(), so tests can look at any operator's rows
// whoever is current. The range fixes the first two parts of the key, operator and job, and leaves
// the record number open. At most 1000 rows come back, so larger sets would be cut short.
QList<qint64> TestTagStore::pointers(qint32 user, qint16 job)
{
    QList<qint64> found;
    RecordFile *file = m_tags->file();
    for (const Record &row : file->page(
             {.key = file->layout().key(u"PtrKey"), .range = {qint64(user), qint64(job)}, .limit = 1000}))
        found << row.number(tf::PTR);
    return found;
}

// Digits are trimmed and right-aligned to ten characters, so "  42 " becomes eight spaces and
// "42". Other text stays left-aligned and is cut after ten characters; a minus sign makes "-5"
// text, so it gets no padding.
void TestTagStore::values_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("payer 7") << u"7"_s << u"         7"_s;
    QTest::newRow("payer 42") << u"42"_s << u"        42"_s;
    QTest::newRow("padded number") << u"  42 "_s << u"        42"_s;
    QTest::newRow("ten digits") << u"1234567890"_s << u"1234567890"_s;
    QTest::newRow("text") << u"abc"_s << u"abc"_s;
    QTest::newRow("long text cut") << u"abcdefghijklm"_s << u"abcdefghij"_s;
    QTest::newRow("blank") << QString() << QString();
    QTest::newRow("signed is text") << u"-5"_s << u"-5"_s;
}

void TestTagStore::values()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QCOMPARE(normalizedTagValue(value), stored);
}

void TestTagStore::tagAndUntag()
{
    QVERIFY(m_tags->tagRecord(job::Filing, 7, u"7"));
    // False means no row was added, though the stored value does change from 7 to 8.
    QVERIFY(!m_tags->tagRecord(job::Filing, 7, u"8")); // only the value changes
    QCOMPARE(m_tags->file()->count(), 1);
    // The full key is operator, job and record number, in that order.
    const auto row =
        m_tags->file()->fetch(*m_tags->file()->layout().key(u"PtrKey"), {1, qint64(job::Filing), 7});
    QCOMPARE(row->text(tf::VAL), u"         8"_s);
    QVERIFY(m_tags->isTagged(job::Filing, 7));

    m_tags->flipTag(job::Filing, 9, u"9");
    QVERIFY(m_tags->isTagged(job::Filing, 9));
    m_tags->flipTag(job::Filing, 9, u"9");
    QVERIFY(!m_tags->isTagged(job::Filing, 9));

    m_tags->untagRecord(job::Filing, 7);
    m_tags->untagRecord(job::Filing, 7); // nothing left to remove
    QCOMPARE(m_tags->file()->count(), 0);
    QVERIFY(m_presenter->shown.isEmpty());
}

// Job 0 and record 0 are refused: no row is written, and tagRecord() returns false just as it does
// for a record already tagged.
void TestTagStore::guards()
{
    QVERIFY(!m_tags->tagRecord(0, 5, u"5"));
    QVERIFY(!m_tags->tagRecord(job::Filing, 0, u""));
    m_tags->flipTag(0, 5, u"5");
    QVERIFY(!m_tags->isTagged(0, 5));
    QCOMPARE(m_tags->file()->count(), 0);
}

void TestTagStore::operatorsAndJobsAreApart()
{
    setTagUser(1);
    m_tags->tagRecord(job::Filing, 3, u"3");
    m_tags->tagRecord(job::AuditReport, 4, u"4");
    setTagUser(2);
    QVERIFY(!m_tags->isTagged(job::Filing, 3));
    m_tags->tagRecord(job::Filing, 5, u"5");
    QCOMPARE(pointers(1, job::Filing), QList<qint64>{3});
    QCOMPARE(pointers(1, job::AuditReport), QList<qint64>{4});
    QCOMPARE(pointers(2, job::Filing), QList<qint64>{5});
}

void TestTagStore::clearingOnlyOwnRowsEmptiesTheFile()
{
    for (qint32 id = 1; id <= 25; ++id)
        m_tags->tagRecord(job::Slips, id, {});
    int yields = 0;
    m_tags->clearTags(job::Slips, [&yields] { ++yields; });
    // Counts the whole file, not just this job's rows.
    QCOMPARE(m_tags->file()->count(), 0);
    QCOMPARE(yields, 0); // emptied at once, no row by row
}

void TestTagStore::clearingBesideOtherRowsTakesOnlyOwnRows()
{
    for (qint32 id = 1; id <= 25; ++id)
        m_tags->tagRecord(job::Slips, id, {});
    // One row differs only in job and the other only in operator, so the file can't be emptied
    // whole and both parts of the selection are tested.
    m_tags->tagRecord(job::Filing, 1, u"1");
    setTagUser(2);
    m_tags->tagRecord(job::Slips, 1, {});
    setTagUser(1);

    int yields = 0;
    m_tags->clearTags(job::Slips, [&yields] { ++yields; });
    QCOMPARE(pointers(1, job::Slips), QList<qint64>{});
    QCOMPARE(pointers(1, job::Filing), QList<qint64>{1});
    QCOMPARE(pointers(2, job::Slips), QList<qint64>{1});
    QCOMPARE(yields, 2); // after the 10th and the 20th row
}

void TestTagStore::tagAndFlipMany()
{
    QList<TagStore::Pick> picks;
    for (qint32 id = 1; id <= 25; ++id)
        picks.append({id, QString::number(id)});
    m_tags->tagRecord(job::Filing, 3, u"3");
    int yields = 0;
    QCOMPARE(m_tags->tagRecords(job::Filing, picks, [&yields] { ++yields; }), 24); // 3 was there
    QCOMPARE(yields, 2);
    QCOMPARE(pointers(1, job::Filing).size(), 25);
    // Keeps records 1 to 10, all tagged, so the flip removes them; record 40 is untagged and gets
    // added, leaving 25 - 10 + 1 = 16.
    picks.resize(10);
    picks.append({40, u"40"_s});
    m_tags->flipTags(job::Filing, picks);
    QCOMPARE(pointers(1, job::Filing).size(), 25 - 10 + 1);
    QVERIFY(m_tags->isTagged(job::Filing, 40));
    QVERIFY(!m_tags->isTagged(job::Filing, 10));
    QVERIFY(m_tags->isTagged(job::Filing, 11));
}

void TestTagStore::jobNames()
{
    QCOMPARE(jobName(job::Filing, Language::English), u"Make RevCan T4 Diskette"_s);
    QCOMPARE(jobName(job::Filing, Language::French), u"Faire Disquette RevCan T4"_s);
    QCOMPARE(jobName(job::Slips, Language::French), u"Feuillets T4"_s);
    QCOMPARE(jobName(job::RecipientLabels, Language::English), u"Mailing Labels"_s);
    QCOMPARE(jobName(99, Language::English), QString());
    // The namespace is needed because the test method of the same name hides the free function
    // inside this class.
    QCOMPARE(t4e::jobNames().size(), 21);
    QVERIFY(isPrintJob(job::Slips) && !isPrintJob(job::PayerLabels));
}

T4E_TEST_GUILESS_MAIN(TestTagStore)
#include "tst_tagstore.moc"
