/*
 * Checks that a BrowsePager shows one page of an ordered record file and moves the page and its
 * current row as asked. Each test fills a fresh store, builds a pager from a file, a key, the
 * fixed leading key values and a page size, and moves it. It then compares the records shown, the
 * current row and, for many moves, the returned flag. Two tests also count the records read, which
 * keeps paging through a file from turning into reading it whole.
 */
#include "browsefixture.h"
#include "core/forms/browsepager.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestBrowsePager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void movesOverARange_data();
    void movesOverARange();
    void emptyRangeHasNoCurrentRecord();
    void locateIgnoresLetterCase_data();
    void locateIgnoresLetterCase();
    void refreshOnTheRecord_data();
    void refreshOnTheRecord();
    void runsOfEqualKeysAreWalkedWhole_data();
    void runsOfEqualKeysAreWalkedWhole();
    void orderAndPageSizeKeepTheCurrentRecord();
    void signalsAnnounceEachNewPage();
    void largeFilePagesWithoutReadingItAll();
    void aFilterHidesRecordsFromEveryMove_data();
    void aFilterHidesRecordsFromEveryMove();

private:
    // Rebuilt for each run. The pagers are locals of the tests and refer to files of this store,
    // so they are gone before cleanup() drops it.
    std::unique_ptr<test::BrowseStore> m_store;
};

namespace {

// Applies moves written as words: "first last next prior down up".
void apply(BrowsePager &pager, const QString &moves)
{
    // Empty parts are skipped because movesOverARange() passes an empty string when its row has a
    // single move; that must do nothing and not count as an unknown word.
    for (const QString &move : moves.split(u' ', Qt::SkipEmptyParts)) {
        if (move == u"first")
            pager.first();
        else if (move == u"last")
            pager.last();
        else if (move == u"next")
            pager.nextPage();
        else if (move == u"prior")
            pager.priorPage();
        else if (move == u"down")
            pager.nextRecord();
        else if (move == u"up")
            pager.priorRecord();
        else
            QFAIL(qPrintable(u"unknown move "_s + move));
    }
}

// Clipped text drops the padding of the field, so the result compares directly with the short
// names the tests build.
QStringList names(const QList<Record> &records, int field)
{
    QStringList result;
    for (const Record &record : records)
        result << record.clippedText(field);
    return result;
}

QString recipientName(int i)
{
    // Two digits keep name order equal to number order up to 99. Payers get these names too, in
    // the tests of the payer file.
    return u"Name %1"_s.arg(i, 2, 10, QChar(u'0'));
}

} // namespace

void TestBrowsePager::init()
{
    // Qt Test calls init() before each data row as well as each plain test, so records added for
    // one row never show up in the next.
    m_store = std::make_unique<test::BrowseStore>();
}

void TestBrowsePager::cleanup()
{
    m_store.reset();
}

void TestBrowsePager::movesOverARange_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("top");     // first record of the page, by its number in the range
    QTest::addColumn<int>("current"); // the current record
    QTest::addColumn<bool>("lastMoved");

    // 25 recipients of the payer, pages of 10.
    QTest::newRow("first") << u"first"_s << 0 << 0 << true;
    QTest::newRow("next page") << u"first next"_s << 10 << 10 << true;
    // The current row is kept across pages: row 2 of the page at 0 is record 2, and row 2 of the
    // page at 10 is record 12.
    QTest::newRow("next page keeps the row") << u"first down down next"_s << 10 << 12 << true;
    // A third page would start at 20 and hold only 5 records, so the top is held at 25 - 10 = 15.
    // The current record still advances by ten, to 20, which puts it on row 5.
    QTest::newRow("next page near the end fills the page") << u"first next next"_s << 15 << 20 << true;
    // From record 20 another ten would pass the end. The page cannot move, but the current record
    // goes on to 24, and that counts as a move.
    QTest::newRow("next page at the end goes to the last") << u"first next next next"_s << 15 << 24 << true;
    QTest::newRow("next page past the last") << u"last next"_s << 15 << 24 << false;
    QTest::newRow("last") << u"last"_s << 15 << 24 << true;
    // The last page starts at 15 with record 24 on row 9. Going back ten gives top 5 and record
    // 14, still on row 9.
    QTest::newRow("prior page") << u"last prior"_s << 5 << 14 << true;
    // The top goes from 5 to 0, not to -5, while the current record goes back the full ten, from
    // 14 to 4.
    QTest::newRow("prior page near the start") << u"last prior prior"_s << 0 << 4 << true;
    QTest::newRow("prior page at the start goes to the first")
        << u"last prior prior prior"_s << 0 << 0 << true;
    QTest::newRow("prior page before the first") << u"first prior"_s << 0 << 0 << false;
    QTest::newRow("down inside the page") << u"first down down down"_s << 0 << 3 << true;
    // After "first next prior" the top and current record are both 0. Nine steps down reach row 9,
    // and the tenth shifts the page by one, so record 10 is shown under top 1.
    QTest::newRow("down past the page moves it by one")
        << u"first next prior down down down down down down down down down down"_s << 1 << 10 << true;
    QTest::newRow("down past the last") << u"last down"_s << 15 << 24 << false;
    // Nine steps up from 24 reach record 15 on row 0. The tenth moves the page up by one and stays
    // on row 0.
    QTest::newRow("up past the page moves it by one")
        << u"last up up up up up up up up up up"_s << 14 << 14 << true;
    QTest::newRow("up before the first") << u"first up"_s << 0 << 0 << false;
    // The tops run 0, 10, 15, 5, 0 and the current records 0, 10, 20, 10, 0. The page held back at
    // the end does not upset the way back.
    QTest::newRow("there and back") << u"first next next prior prior"_s << 0 << 0 << true;
}

void TestBrowsePager::movesOverARange()
{
    QFETCH(QString, moves);
    QFETCH(int, top);
    QFETCH(int, current);
    QFETCH(bool, lastMoved);

    // Two payers' recipients interleaved: the range keeps to the first one.
    const qint64 payer = m_store->addPayer(u"Payer"_s).number(pyr::AUTOINC);
    // The second payer gets a recipient for every third number, with a "b" after the name. In name
    // order alone these would fall between the first payer's recipients, so one that leaked into
    // the range would show up in the page.
    const qint64 other = m_store->addPayer(u"Other"_s).number(pyr::AUTOINC);
    // Entered from 24 down to 0, so that a pager following entry order and not the key would fail.
    for (int i = 24; i >= 0; --i) {
        m_store->addRecipient(payer, recipientName(i));
        if (i % 3 == 0)
            m_store->addRecipient(other, recipientName(i) + u'b');
    }
    RecordFile &file = m_store->recipients();
    // The key starts with the payer, and giving that one value limits the pager to the payer's
    // recipients, in name order.
    BrowsePager pager(file, *file.layout().key(u"KeyName"), {payer}, 10);

    // The last word is split off so that its return value can be checked; the words before it only
    // bring the pager to its starting position.
    const QStringList all = moves.split(u' ');
    apply(pager, all.mid(0, all.size() - 1).join(u' '));
    const QList<Record> before = pager.records();
    const int beforeCurrent = pager.current();
    bool moved = false;
    const QString lastMove = all.last();
    // The result of these two is not looked at, so the flag is simply set and matches the "true"
    // in their data rows.
    if (lastMove == u"first" || lastMove == u"last") {
        apply(pager, lastMove);
        moved = true;
    } else {
        moved = lastMove == u"next"    ? pager.nextPage()
                : lastMove == u"prior" ? pager.priorPage()
                : lastMove == u"down"  ? pager.nextRecord()
                                       : pager.priorRecord();
    }

    // Each row of the table expects a full page, so ten names from the top are right even near
    // either end of the range.
    QStringList expected;
    for (int i = top; i < top + 10; ++i)
        expected << recipientName(i);
    QCOMPARE(names(pager.records(), emp::NAME_01), expected);
    // The pager counts its current row from the top of the page, while the table counts from the
    // start of the range: record 20 under top 15 is row 5.
    QCOMPARE(pager.current(), current - top);
    QCOMPARE(pager.currentRecord()->clippedText(emp::NAME_01), recipientName(current));
    QCOMPARE(moved, lastMoved);
    // A move that reports false must have left both the page and the row as they were before it.
    if (!moved) {
        QCOMPARE(names(pager.records(), emp::NAME_01), names(before, emp::NAME_01));
        QCOMPARE(pager.current(), beforeCurrent);
    }
}

// The pager is limited to a payer number that has no recipients, while the file itself holds one
// for another payer. With no records the current row is -1, there is no current record and the
// four relative moves return false.
void TestBrowsePager::emptyRangeHasNoCurrentRecord()
{
    const qint64 payer = m_store->addPayer(u"Payer"_s).number(pyr::AUTOINC);
    m_store->addRecipient(payer, u"Someone"_s);
    RecordFile &file = m_store->recipients();
    BrowsePager pager(file, *file.layout().key(u"KeyName"), {payer + 1}, 10);
    pager.first();
    QVERIFY(pager.records().isEmpty());
    QCOMPARE(pager.current(), -1);
    QVERIFY(!pager.currentRecord());
    QVERIFY(!pager.nextPage());
    QVERIFY(!pager.priorPage());
    QVERIFY(!pager.nextRecord());
    QVERIFY(!pager.priorRecord());
    // Locating in an empty range still reports success, but leaves the current row at -1.
    QVERIFY(pager.locate(u"S"_s));
    QCOMPARE(pager.current(), -1);
    pager.refresh();
    QVERIFY(pager.records().isEmpty());
}

void TestBrowsePager::locateIgnoresLetterCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("top");

    // In key order, letter case aside, the names are alpha, Bravo, charlie, Delta, Foxtrot, golf,
    // Hotel, écho. Pages hold three, so the last page starts at golf.
    QTest::newRow("lower case finds a capital") << u"b"_s << u"Bravo"_s << u"Bravo"_s;
    QTest::newRow("capital finds a capital") << u"B"_s << u"Bravo"_s << u"Bravo"_s;
    QTest::newRow("capitals find lower case") << u"CH"_s << u"charlie"_s << u"charlie"_s;
    QTest::newRow("mixed case, whole name") << u"dELTA"_s << u"Delta"_s << u"Delta"_s;
    // No name starts with "bz", so the pager stops at the first name that sorts after it.
    QTest::newRow("between two names") << u"bz"_s << u"charlie"_s << u"charlie"_s;
    // Accented letters come after "Z", in the order of the Windows-1252 code page.
    QTest::newRow("accented capital") << u"É"_s << u"écho"_s << u"golf"_s;
    QTest::newRow("after Z come accented letters") << u"zulu"_s << u"écho"_s << u"golf"_s;
    // Hotel is the last name but one. A page starting there would be one record short, so it
    // starts at golf and Hotel is on row 1.
    QTest::newRow("near the end the page fills") << u"h"_s << u"Hotel"_s << u"golf"_s;
    // Nothing sorts at or after the typed text, so the pager falls back to the last record.
    QTest::newRow("past the last name") << u"Ý"_s << u"écho"_s << u"golf"_s;
    QTest::newRow("nothing typed") << QString() << u"alpha"_s << u"alpha"_s;
}

void TestBrowsePager::locateIgnoresLetterCase()
{
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(QString, top);

    for (const QString &name :
         {u"Hotel"_s, u"golf"_s, u"Foxtrot"_s, u"écho"_s, u"Delta"_s, u"charlie"_s, u"Bravo"_s, u"alpha"_s})
        m_store->addPayer(name);
    RecordFile &file = m_store->payers();
    BrowsePager pager(file, *file.layout().key(u"KeySumName"), {}, 3);
    // Starting at the far end makes the row with nothing typed prove a real move back to the first
    // name.
    pager.last();

    QVERIFY(pager.locate(typed));
    // The page must be full after each search, wherever in the file it lands.
    QCOMPARE(pager.records().size(), 3);
    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), current);
    QCOMPARE(pager.records().first().clippedText(pyr::SLIPNAME_01), top);
}

void TestBrowsePager::refreshOnTheRecord_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target"); // the record the operation works on
    QTest::addColumn<QString>("name");   // the new name, for insert and change
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("row");

    // Payers "Name 00" to "Name 19", pages of 5, "Name 07" current on row 2.
    QTest::newRow("insert") << u"insert"_s << QString() << u"Name 12a"_s << u"Name 12a"_s << 2;
    // The new record becomes the first of the file. Row 2 would need two records above it, so it
    // lands on row 0.
    QTest::newRow("insert at the start") << u"insert"_s << QString() << u"Aaron"_s << u"Aaron"_s << 0;
    // With no records below it, the new last record sits on row 4 of a full page.
    QTest::newRow("insert at the end") << u"insert"_s << QString() << u"Zed"_s << u"Zed"_s << 4;
    QTest::newRow("change keeps the place")
        << u"change"_s << u"Name 07"_s << u"Name 07x"_s << u"Name 07x"_s << 2;
    QTest::newRow("change moves the record")
        << u"change"_s << u"Name 07"_s << u"Name 15x"_s << u"Name 15x"_s << 2;
    // The new name differs from "Name 03" only in case, so the two are neighbours in the key. The
    // test wants the changed record itself to be current, not the one that shares its name.
    QTest::newRow("change lower case") << u"change"_s << u"Name 07"_s << u"name 03"_s << u"name 03"_s << 2;
    // The deleted record's place goes to the record that followed it, on the same row.
    QTest::newRow("delete") << u"delete"_s << u"Name 07"_s << QString() << u"Name 08"_s << 2;
    QTest::newRow("delete the first") << u"delete"_s << u"Name 00"_s << QString() << u"Name 01"_s << 0;
    // No record follows the deleted one, so the new last record becomes current, on the bottom
    // row.
    QTest::newRow("delete the last") << u"delete"_s << u"Name 19"_s << QString() << u"Name 18"_s << 4;
}

void TestBrowsePager::refreshOnTheRecord()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(int, row);

    for (int i = 19; i >= 0; --i)
        m_store->addPayer(recipientName(i));
    RecordFile &file = m_store->payers();
    const KeyDef &byName = *file.layout().key(u"KeySumName");
    BrowsePager pager(file, byName, {}, 5);
    // Locating puts "Name 05" at the top, and two steps down make "Name 07" current on row 2
    // without moving the page. Row 2 is what the data rows mean by keeping the place.
    pager.locate(u"Name 05"_s);
    pager.nextRecord();
    pager.nextRecord();
    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), u"Name 07"_s);

    std::optional<Record> subject;
    // Reads one record from the target name onwards in name order; the names differ, so that is
    // the target itself. It has to be read before the operation, because both update and delete
    // work on the stored record.
    if (!target.isEmpty())
        subject = file.page({.key = &byName, .from = {target}, .limit = 1}).value(0, file.blank());
    if (operation == u"insert") {
        subject = m_store->addPayer(name);
    } else if (operation == u"change") {
        Record changed = *subject;
        changed.setText(pyr::SLIPNAME_01, name);
        QCOMPARE(file.update(*subject, changed).outcome, UpdateOutcome::Written);
        // The pager is positioned by the record's new values, since its old key is no longer in
        // the file.
        subject = changed;
    } else {
        QVERIFY(m_store->store.deleteRecord(*subject, false));
    }
    // After a delete the subject is no longer on file. Its key values still mark the place, and
    // the pager settles on a neighbour.
    pager.positionOn(*subject);

    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), current);
    QCOMPARE(pager.current(), row);
    QCOMPARE(pager.records().size(), 5);
    // The page is consecutive records of the key.
    const QList<Record> expected = file.page({.key = &byName,
                                              .from = {pager.records().first().clippedText(pyr::SLIPNAME_01),
                                                       pager.records().first().number(pyr::AUTOINC)},
                                              .limit = 5});
    QCOMPARE(names(pager.records(), pyr::SLIPNAME_01), names(expected, pyr::SLIPNAME_01));
}

void TestBrowsePager::runsOfEqualKeysAreWalkedWhole_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QString>("move");
    // The walked range has 32 entries: 5 with A, 22 with X or x, and 5 with Z. The run of 22 is
    // longer than a page of 4 or 1, so a pager that resumed by value alone would repeat or skip
    // entries.
    QTest::newRow("record by record, page of 4") << 4 << u"down"_s;
    QTest::newRow("page by page, page of 4") << 4 << u"next"_s;
    // A page of 25 can hold the whole run but not the whole range, so the second page overlaps the
    // first.
    QTest::newRow("page by page, page of 25") << 25 << u"next"_s;
    QTest::newRow("page by page, page of 1") << 1 << u"next"_s;
    QTest::newRow("backward record by record") << 4 << u"up"_s;
    QTest::newRow("backward page by page") << 4 << u"prior"_s;
}

void TestBrowsePager::runsOfEqualKeysAreWalkedWhole()
{
    QFETCH(int, pageSize);
    QFETCH(QString, move);

    // Tag entries by value: many share one, and some others' tags are mixed in.
    RecordFile &tags = *m_store->store.open(FileLabel::TagFile);
    const QStringList values = {u"X"_s, u"A"_s, u"x"_s, u"X"_s, u"Z"_s, u"X"_s, u"x"_s};
    QList<qint64> expectedOrder[3]; // A, then the run of X in entry order, then Z
    for (int i = 1; i <= 40; ++i) {
        Record tag(tags.layout());
        // Each fifth entry goes to user 2. The pager below is limited to user 1, so these eight
        // must never turn up.
        tag.setNumber(tf::USR, i % 5 == 0 ? 2 : 1);
        tag.setNumber(tf::TBL, 1);
        tag.setNumber(tf::PTR, i);
        const QString value = values.at(i % values.size());
        tag.setText(tf::VAL, value);
        QVERIFY(tags.insert(tag));
        // The two spellings of X share one list, because the key ignores case and keeps them in
        // entry order. Entry 7 takes values[0], an X, and entry 8 takes values[1], an A.
        if (i % 5 != 0)
            expectedOrder[value == u"A" ? 0 : value == u"Z" ? 2 : 1] << i;
    }
    const QList<qint64> expected = expectedOrder[0] + expectedOrder[1] + expectedOrder[2];

    // The two leading values stand for the user and table set above; the entry's value and its
    // order within a run are left to the key.
    BrowsePager pager(tags, *tags.layout().key(u"ValKey"), {1, 1}, pageSize);
    const bool forward = move == u"down" || move == u"next";
    forward ? pager.first() : pager.last();
    QList<qint64> seen;
    const auto collect = [&] {
        const QList<Record> &page = pager.records();
        for (qsizetype i = 0; i < page.size(); ++i) {
            // A backward walk reads each page from its last row upwards and puts each number in
            // front, so that the finished list is in forward order in both directions.
            const qint64 number = page.at(forward ? i : page.size() - 1 - i).number(tf::PTR);
            // The page at either end overlaps the one before it, and a move by one record changes
            // a single row. Numbers already collected are therefore skipped.
            if (!seen.contains(number))
                forward ? seen.append(number) : seen.prepend(number);
        }
    };
    collect();
    // The limit stops the test if the pager never returns false. The 32 entries need at most 31
    // successful moves.
    for (int step = 0; step < 200; ++step) {
        const bool moved = move == u"down"   ? pager.nextRecord()
                           : move == u"next" ? pager.nextPage()
                           : move == u"up"   ? pager.priorRecord()
                                             : pager.priorPage();
        if (!moved)
            break;
        collect();
    }
    // Compares order as well as content, so an entry that is missing, out of place or from user 2
    // fails the test.
    QCOMPARE(seen, expected);
}

void TestBrowsePager::orderAndPageSizeKeepTheCurrentRecord()
{
    // Identifiers run against the names: "Name 11" has ID08 and "Name 14" has ID05. Changing the
    // key therefore reverses the neighbours.
    for (int i = 0; i < 20; ++i)
        m_store->addPayer(recipientName(i), u"ID%1"_s.arg(19 - i, 2, 10, QChar(u'0')));
    RecordFile &file = m_store->payers();
    BrowsePager pager(file, *file.layout().key(u"KeySumName"), {}, 5);
    pager.locate(u"Name 10"_s);
    pager.nextRecord();
    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), u"Name 11"_s);

    // A taller list keeps the top and the current row.
    pager.setPageSize(8);
    QCOMPARE(pager.records().size(), 8);
    QCOMPARE(pager.current(), 1);
    QCOMPARE(pager.records().first().clippedText(pyr::SLIPNAME_01), u"Name 10"_s);
    // A shorter one keeps the current record on the screen.
    pager.nextRecord();
    pager.nextRecord();
    pager.nextRecord();
    // "Name 14" is on row 4 here, which a page of two rows does not have, so the pager must choose
    // a new top that keeps it in view.
    pager.setPageSize(2);
    QCOMPARE(pager.records().size(), 2);
    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), u"Name 14"_s);

    // Another order shows the same record among its neighbours in that order.
    pager.setPageSize(5);
    // Changing the key reads the page again by itself, with no call to refresh().
    pager.setKey(*file.layout().key(u"KeyUser"));
    QCOMPARE(pager.currentRecord()->clippedText(pyr::USER_ID), u"ID05"_s);
    QCOMPARE(names(pager.records(), pyr::USER_ID).join(u' '), u"ID04 ID05 ID06 ID07 ID08"_s);
    // In identifier order the next record is ID06, which is "Name 13". In name order it would have
    // been "Name 15".
    QVERIFY(pager.nextRecord());
    QCOMPARE(pager.currentRecord()->clippedText(pyr::SLIPNAME_01), u"Name 13"_s);
}

// The views depend on being told before and after the page is replaced, and on hearing about a new
// row without a new page. The spies count each signal while the pager is moved first inside the
// page and then past its end.
void TestBrowsePager::signalsAnnounceEachNewPage()
{
    for (int i = 0; i < 12; ++i)
        m_store->addPayer(recipientName(i));
    RecordFile &file = m_store->payers();
    BrowsePager pager(file, *file.layout().key(u"KeySumName"), {}, 5);
    QSignalSpy aboutToChange(&pager, &BrowsePager::pageAboutToChange);
    QSignalSpy changed(&pager, &BrowsePager::pageChanged);
    QSignalSpy current(&pager, &BrowsePager::currentChanged);

    pager.first();
    QCOMPARE(aboutToChange.size(), 1);
    QCOMPARE(changed.size(), 1);
    // A move inside the page reads nothing and only moves the current row.
    const qint64 read = file.recordsRead();
    pager.nextRecord();
    QCOMPARE(file.recordsRead(), read);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(current.last().at(0).toInt(), 1);
    // Row 4 is the last of the page of five, so the next step down has to fetch a new page and
    // both page signals come a second time.
    pager.setCurrent(4);
    QCOMPARE(current.last().at(0).toInt(), 4);
    pager.nextRecord();
    QCOMPARE(aboutToChange.size(), 2);
    QCOMPARE(changed.size(), 2);
}

// Measures cost by the file's own count of records read, not by time, so the result does not
// depend on the machine. A move may read up to two pages, 40 records, out of 100,000.
void TestBrowsePager::largeFilePagesWithoutReadingItAll()
{
    constexpr int kRecords = 100'000;
    constexpr int kPage = 20;
    QVERIFY(m_store->addManyPayers(kRecords));
    QVERIFY(m_store->presenter.shown.isEmpty());

    RecordFile &file = m_store->payers();
    const qint64 atStart = file.recordsRead();
    BrowsePager pager(file, *file.layout().key(u"KeySumName"), {}, kPage);

    // Each move reads at most about two pages.
    qint64 before = file.recordsRead();
    const auto step = [&](const char *what, auto move, int expectedNumber) {
        move();
        const qint64 read = file.recordsRead() - before;
        // Reset after each move, so that each one is measured on its own.
        before = file.recordsRead();
        QVERIFY2(read <= 2 * kPage,
                 qPrintable(u"%1 read %2 records"_s.arg(QLatin1StringView(what)).arg(read)));
        QCOMPARE(pager.currentRecord()->number(pyr::AUTOINC), qint64(expectedNumber));
    };
    step(
        "first", [&] { pager.first(); }, 1);
    step(
        "next page", [&] { pager.nextPage(); }, 21);
    step(
        "next page", [&] { pager.nextPage(); }, 41);
    step(
        "last", [&] { pager.last(); }, kRecords);
    step(
        "prior page", [&] { pager.priorPage(); }, kRecords - kPage);
    // The typed text is the start of "Payer 050000", the first name that sorts at or after it,
    // letter case aside.
    step(
        "locate", [&] { pager.locate(u"payer 05"_s); }, 50'000);
    step(
        "next record", [&] { pager.nextRecord(); }, 50'001);
    step(
        "prior record", [&] { pager.priorRecord(); }, 50'000);
    // Locating put 50,000 at the top of the page, so this step up has to move the page.
    step(
        "prior record past the page", [&] { pager.priorRecord(); }, 49'999);
    step(
        "refresh", [&] { pager.refresh(); }, 49'999);
    // Only ten records follow 99,990, so the page has to be filled from before it as well, within
    // the same limit.
    step(
        "locate near the end", [&] { pager.locate(u"PAYER 099990"_s); }, 99'990);
    // The eleven steps may use 440 records. The bound of 480 leaves one more step's worth for
    // building the pager.
    QVERIFY(file.recordsRead() - atStart < 12 * 2 * kPage);
}

void TestBrowsePager::aFilterHidesRecordsFromEveryMove_data()
{
    QTest::addColumn<int>("every"); // the payers shown: numbers divisible by it
    QTest::addColumn<int>("pageSize");
    // 250 payers: pages of the filtered list read well past a page of the file.
    QTest::newRow("few of many") << 37 << 3;
    QTest::newRow("one in seven") << 7 << 10;
    QTest::newRow("page larger than the list") << 50 << 10;
}

// With a filter set, the pager must behave as if the hidden records were not in the file. The same
// expected numbers are checked by walking down, up, by page and through the callback, then by a
// search with a second rule and by a changed filter.
void TestBrowsePager::aFilterHidesRecordsFromEveryMove()
{
    QFETCH(int, every);
    QFETCH(int, pageSize);
    constexpr int kPayers = 250;
    QVERIFY(m_store->addManyPayers(kPayers));
    QList<qint64> expected;
    for (int i = every; i <= kPayers; i += every)
        expected << i;

    RecordFile &file = m_store->payers();
    BrowsePager pager(file, *file.layout().key(u"KeySumName"), {}, pageSize);
    pager.setFilter([every](const Record &payer) { return payer.number(pyr::AUTOINC) % every == 0; });
    const auto current = [&pager] { return pager.currentRecord()->number(pyr::AUTOINC); };

    QList<qint64> down;
    pager.first();
    // The record that first() lands on is collected before any move, which is why the loop tests
    // at its end. It needs at least one shown payer.
    do
        down << current();
    while (pager.nextRecord());
    QCOMPARE(down, expected);

    QList<qint64> up;
    pager.last();
    do
        up.prepend(current());
    while (pager.priorRecord());
    QCOMPARE(up, expected);

    QList<qint64> byPage;
    pager.first();
    for (const Record &payer : pager.records())
        byPage << payer.number(pyr::AUTOINC);
    // The last page is filled up with records already seen, so only numbers above the last one are
    // added. With every seventh payer there are 35, and the pages start at the 1st, 11th, 21st and
    // 26th.
    while (pager.nextPage()) {
        for (const Record &payer : pager.records()) {
            if (payer.number(pyr::AUTOINC) > byPage.last())
                byPage << payer.number(pyr::AUTOINC);
        }
    }
    QCOMPARE(byPage, expected);

    QList<qint64> shown;
    // The callback returns true for each record, and the walk then covers the whole filtered list,
    // not just the current page.
    QVERIFY(pager.forEachShown([&shown](const Record &payer) {
        shown << payer.number(pyr::AUTOINC);
        return true;
    }));
    QCOMPARE(shown, expected);

    // The nearest shown record after (before) the current one that a
    // second rule accepts.
    pager.first();
    const auto evenNumber = [](const Record &payer) { return payer.number(pyr::AUTOINC) % 2 == 0; };
    const auto isEven = [](qint64 n) { return n % 2 == 0; };
    // The search starts after the current record, so the first shown payer is left out even when
    // its number is even.
    const auto nextEven = std::find_if(expected.begin() + 1, expected.end(), isEven);
    QCOMPARE(pager.moveToMatch(evenNumber, false), nextEven != expected.end());
    if (nextEven != expected.end()) {
        QCOMPARE(current(), *nextEven);
        // Only the first payer can be even here, as nextEven is the first match after it. For 50
        // the pager goes from 100 back to 50; for 37 nothing before 74 matches, so the move
        // returns false and stays at 74.
        const bool evenBefore = std::any_of(expected.begin(), nextEven, isEven);
        QCOMPARE(pager.moveToMatch(evenNumber, true), evenBefore);
        QCOMPARE(current(), evenBefore ? expected.first() : *nextEven);
    }

    // A filter that now hides the current record moves to the next one shown.
    pager.first();
    // The filter takes effect at once. With every 37th payer, 37 is now hidden and 74 becomes the
    // current record without a further call.
    pager.setFilter([every, hidden = expected.first()](const Record &payer) {
        return payer.number(pyr::AUTOINC) % every == 0 && payer.number(pyr::AUTOINC) != hidden;
    });
    if (expected.size() > 1)
        QCOMPARE(current(), expected.at(1));
    else
        QVERIFY(!pager.currentRecord());
    QVERIFY(m_store->presenter.shown.isEmpty());
}

T4E_TEST_GUILESS_MAIN(TestBrowsePager)
#include "tst_browsepager.moc"
