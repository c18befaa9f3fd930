/*
 * Checks the record store from end to end on real files, or on a server when the test engine is
 * Postgres: creating files, numbering, field and key checks, paging, updates, cascaded deletes,
 * batches and reads across files. Each test starts with empty folders, a presenter that records
 * messages instead of showing them, and a store that opens files by label. Most writes go through
 * primeForInsert(), which stores a numbered provisional record, and then update(), which needs
 * that copy to compare with the stored one. Further RecordStore objects on the same folders play
 * the part of other stations.
 */
#include "core/store/collation.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <sqlite3.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace t4e;

// The data tables keep their labels in QVariant, which needs the type to be known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(t4e::FileLabel)

class TestRecordStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void serverClientIsLoadedOnlyForAServer();
    void createdFilesAreReadableBySqlite_data();
    void createdFilesAreReadableBySqlite();
    void textIsStoredClippedAndReadPadded();
    void startingValues();
    void fieldChecks_data();
    void fieldChecks();
    void duplicateKeys();
    void autoNumbering();
    void provisionalRecordIsSeenByAnotherSession();
    void payerNamesCompareWithoutCase();
    void recipientNamesCompareExactly();
    void pagesWalkBothWaysFromAPosition();
    void walkCrossesPagesOnce();
    void walkThatCannotReadFails();
    void optimisticUpdate();
    void updateOfVanishedRecord();
    void cascadeDeleteTakesEveryRecipientOfThePayer();
    void cascadeDeleteAsksFirstWhenTold();
    void tagSetCascadeIsDeclared();
    void batchInsertsAllOrNothing();
    void refusedChangesInsideABatchKeepTheBatch();
    void primedRecordsOfADroppedBatchAreGone();
    void batchGivesBackTheCacheSizeItFound();
    void unencodableTextIsRefused();
    void countAndEmpty();
    void insertWithoutANumberTakesTheNext();
    void insertAllStopsAtTheFirstRefused_data();
    void insertAllStopsAtTheFirstRefused();
    void openIsCountedAndNamesResolveAtOpen();
    void secondViewsAreIndependent();
    void readAcrossFilesLeavesLaterWritesApart();

private:
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;

    Record addPayer(const QString &name);
    Record addRecipient(qint64 payer, const QString &name);
};

// Nothing is opened here, so a test decides itself which files come into being and when. The store
// is not handed the presenter, but its messages still arrive in m_presenter->shown.
void TestRecordStore::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_store = std::make_unique<RecordStore>(m_folders->provider());
}

// The store is destroyed first because its open files lie in the folders removed last. Unlike a
// test of successful work alone, many tests here provoke messages on purpose, so the list of
// messages is not checked at this point.
void TestRecordStore::cleanup()
{
    m_store.reset();
    m_presenter.reset();
    m_folders.reset();
}

// Returns the payer as it was written, with the number it got from priming, so callers can fetch
// it or use the record as the base of an update. The open() is matched by a close(), so the helper
// leaves the file's open count as it found it. Priming has to succeed, as its result is used
// unchecked.
Record TestRecordStore::addPayer(const QString &name)
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    auto provisional = payers->primeForInsert(u"2008"_s);
    Record payer = *provisional;
    payer.setText(pyr::SLIPNAME_01, name);
    payers->update(*provisional, payer);
    m_store->close(FileLabel::Payer);
    return payer;
}

// The payer's number is stored as given and need not belong to a stored payer:
// recipientNamesCompareExactly() passes one that does not exist. As in addPayer(), the open count
// is left unchanged.
Record TestRecordStore::addRecipient(qint64 payer, const QString &name)
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    auto provisional = recipients->primeForInsert(u"2008"_s);
    Record recipient = *provisional;
    recipient.setNumber(emp::PAYERAUTOINC, payer);
    recipient.setText(emp::NAME_01, name);
    recipients->update(*provisional, recipient);
    m_store->close(FileLabel::Employee);
    return recipient;
}

// libpq and its chain of libraries are loaded when a data directory on a
// server is opened, never for SQLite files (they cost most of every
// command's start). First in the program, so that on SQLite nothing else
// could have loaded it.
void TestRecordStore::serverClientIsLoadedOnlyForAServer()
{
    // On Linux /proc/self/maps lists the files mapped into the process, shared libraries among
    // them. Where it cannot be opened the answer is false.
    const auto libpqMapped = [] {
        QFile maps(u"/proc/self/maps"_s);
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libpq.so");
    };
    QVERIFY(m_store->open(FileLabel::Payer));
    // Both directions are checked: on SQLite the library must be absent after an open, and on the
    // server it must be present.
    QCOMPARE(libpqMapped(), test::testEngine() == test::TestEngine::Postgres);
}

void TestRecordStore::createdFilesAreReadableBySqlite_data()
{
    // The file names are relative to the test's folder. The server branch uses just the last part,
    // such as T4EP080.TPS, as the name of the schema.
    QTest::addColumn<FileLabel>("label");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("table");
    QTest::newRow("payers") << FileLabel::Payer << u"data/T4EP080.TPS"_s << u"Payer"_s;
    QTest::newRow("recipients") << FileLabel::Employee << u"data/T4EC080.TPS"_s << u"Employee"_s;
    QTest::newRow("operators") << FileLabel::Users << u"work/USERS"_s << u"Users"_s;
    QTest::newRow("transmitter") << FileLabel::Transmitter << u"work/Transmtr.TPS"_s << u"Transmitter"_s;
    QTest::newRow("tags") << FileLabel::TagFile << u"work/TAGFILE_"_s << u"TagFile_"_s;
    QTest::newRow("tag sets") << FileLabel::TagSet << u"work/TAGSET_"_s << u"TagSet_"_s;
    QTest::newRow("tag positions") << FileLabel::TagFilePos << u"work/TAGFILEP"_s << u"TagFilePos_"_s;
    QTest::newRow("print sequence") << FileLabel::PrintOne45 << u"work/PrintOne45"_s << u"PrintOne45"_s;
}

void TestRecordStore::createdFilesAreReadableBySqlite()
{
    QFETCH(FileLabel, label);
    QFETCH(QString, fileName);
    QFETCH(QString, table);
    RecordFile *file = m_store->open(label);
    QVERIFY(file);
    QVERIFY(m_presenter->shown.isEmpty());
    QStringList expected;
    // The names are collected in the layout's order, so the comparisons below check the order of
    // the columns as well as their names.
    for (const FieldDef &field : layoutOf(label).fields)
        expected << field.name.toString();
    if (test::testEngine() == test::TestEngine::Postgres) {
        // On the server: the file's schema holds its table, the row first.
        StoreStatement *statement = file->connection().prepare(
            u"SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ? "
            u"ORDER BY ordinal_position"_s);
        QVERIFY(statement);
        // Parameters are counted from 1 and result columns from 0, as in SQLite's own interface.
        statement->bind(1, QFileInfo(fileName).fileName());
        statement->bind(2, table);
        QStringList columns;
        while (statement->step() == StoreStatement::Step::Row)
            columns << statement->text(0);
        statement->reset();
        QCOMPARE(columns, QStringList{u"rowid"_s} + expected);
        m_store->close(label);
        return;
    }
    // The store lets go of the file first, so the reader below works from what is on disk and not
    // beside an open connection.
    m_store->close(label);

    // Any SQLite reader sees one table named after the label, one column per field.
    sqlite3 *db = nullptr;
    // A read-only open does not create a missing file, so this also fails when the store put the
    // file under another name.
    QCOMPARE(sqlite3_open_v2(m_folders->dir.filePath(fileName).toUtf8().constData(), &db,
                             SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    // The program's collations are not registered on this connection. Listing the columns works
    // without them, as nothing is compared in their order.
    const QByteArray sql = "SELECT name FROM pragma_table_info('" + table.toUtf8() + "')";
    QCOMPARE(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK);
    QStringList columns;
    while (sqlite3_step(statement) == SQLITE_ROW)
        columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    QCOMPARE(columns, expected);
    sqlite3_stmt *version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    QCOMPARE(sqlite3_step(version), SQLITE_ROW);
    // The layout version travels in the file itself, in SQLite's user_version, where any reader
    // can find it.
    QCOMPARE(sqlite3_column_int(version, 0), schema::kLayoutVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

void TestRecordStore::textIsStoredClippedAndReadPadded()
{
    const Record payer = addPayer(u"Acme Ltée"_s);
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const auto read = payers->fetchNumber(payer.number(pyr::AUTOINC));
    QVERIFY(read);
    // The name has 9 characters, so reading it back adds 21 blanks to reach the field's 30.
    // clippedText() takes them off again.
    QCOMPARE(read->text(pyr::SLIPNAME_01), u"Acme Ltée"_s.leftJustified(30, u' '));
    QCOMPARE(read->clippedText(pyr::SLIPNAME_01), u"Acme Ltée"_s);

    // This reads the table with plain SQL, past the Record class, to see what is really stored.
    // The second name was never set and has length 0, so the padding does not reach the file.
    StoreStatement *raw = payers->connection().prepare(
        u"SELECT \"SLIPNAME_01\", length(\"SLIPNAME_02\") FROM "_s + payers->qualifiedTable());
    QVERIFY(raw);
    QCOMPARE(raw->step(), StoreStatement::Step::Row);
    QCOMPARE(raw->text(0), u"Acme Ltée"_s);
    QCOMPARE(raw->int64(1), qint64(0));
    // The statement stopped on a row; the reset ends its read so that it does not stay open on the
    // file.
    raw->reset();
}

void TestRecordStore::startingValues()
{
    Record payer(layoutOf(FileLabel::Payer));
    // The values go into a record in memory and nothing is stored yet. The year passed in ends up
    // in YEAR, while the name stays blank for the user to fill in.
    applyStartingValues(payer, u"2008"_s);
    QCOMPARE(payer.clippedText(pyr::SLIPPROV), u"BC"_s);
    QCOMPARE(payer.clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
    QCOMPARE(payer.clippedText(pyr::YEAR), u"2008"_s);
    QCOMPARE(payer.clippedText(pyr::FILINGMETHOD), u"1"_s);
    QCOMPARE(payer.clippedText(pyr::SUMMARYTYPE), u"0"_s);
    QCOMPARE(payer.clippedText(pyr::T1013_CONSENT), u"2"_s);
    QCOMPARE(payer.number(pyr::CONTACTDEFAULT), 1);
    QCOMPARE(payer.number(pyr::CERTIFYDATE), 1);
    QCOMPARE(payer.number(pyr::CERTIFYDEFAULT), 1);
    QCOMPARE(payer.number(pyr::PDL_SLIPPROV), 183);
    QCOMPARE(payer.number(pyr::PDL_SLIPCOUNTRY), 4);
    QCOMPARE(payer.clippedText(pyr::SLIPNAME_01), QString());

    Record recipient(layoutOf(FileLabel::Employee));
    applyStartingValues(recipient, u"2008"_s);
    QCOMPARE(recipient.clippedText(emp::PROV), u"BC"_s);
    QCOMPARE(recipient.clippedText(emp::COUNTRY_CODE), u"CAN"_s);
    QCOMPARE(recipient.number(emp::PDL_PROV), 183);
    QCOMPARE(recipient.number(emp::PDL_COUNTRY), 4);
    QVERIFY(recipient.amount(emp::T4E_14_TOTALBENEFITSPAID).isZero());

    Record transmitter(layoutOf(FileLabel::Transmitter));
    applyStartingValues(transmitter, u"2008"_s);
    // The transmitter has its own starting values: the province is QC where payers and recipients
    // get BC, and PDL_COUNTRY is 1 where they get 4. PDL_PROV is 183 in all three.
    QCOMPARE(transmitter.clippedText(tra::PROV), u"QC"_s);
    QCOMPARE(transmitter.clippedText(tra::TECHSEX), u"M"_s);
    QCOMPARE(transmitter.clippedText(tra::LANGUAGEISFRENCH), u"0"_s);
    for (int field : {tra::FEDDATATYPE, tra::FEDTRANSMITTERTYPE, tra::QUEDATATYPE, tra::QUETRANSMITTERTYPE,
                      tra::QUERELEVESOURCE})
        QCOMPARE(transmitter.clippedText(field), u"1"_s);
    QCOMPARE(transmitter.number(tra::PDL_PROV), 183);
    QCOMPARE(transmitter.number(tra::PDL_COUNTRY), 1);

    // A primed payer is stored at once with its number.
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const auto primed = payers->primeForInsert(u"2008"_s);
    QVERIFY(primed);
    QCOMPARE(primed->number(pyr::AUTOINC), 1);
    QCOMPARE(primed->clippedText(pyr::YEAR), u"2008"_s);
    // The count is already 1 although no update() has followed: a caller that gives up must remove
    // the record with cancelInsert().
    QCOMPARE(payers->count(), 1);
}

void TestRecordStore::fieldChecks_data()
{
    QTest::addColumn<FileLabel>("label");
    QTest::addColumn<int>("field");
    QTest::addColumn<QVariant>("value");
    // A default MessageId{} in this column means that the value is accepted and no message is
    // expected.
    QTest::addColumn<MessageId>("message");
    QTest::addColumn<QString>("text");

    // Both ends of a range belong to it: 0 and 100 pass and 101 fails for the rate, 99 passes and
    // 100 fails for the office.
    const QString rate = u"The value of EMP:T4E_07_RepaymentRate must be in range 0 .. 100."_s;
    const QString office = u"The value of USR:TaxOffice must be in range 0 .. 99."_s;
    // The message lists the words Male and Female, but the values accepted in the field are the
    // letters M and F. A blank is refused, and so is a small m, because the list is compared
    // exactly.
    const QString sex = u"The value of TRA:TechSex must be in the list : 'Male','Female'."_s;
    QTest::newRow("rate 0") << FileLabel::Employee << int(emp::T4E_07_REPAYMENTRATE) << QVariant(0)
                            << MessageId{} << QString();
    QTest::newRow("rate 100") << FileLabel::Employee << int(emp::T4E_07_REPAYMENTRATE) << QVariant(100)
                              << MessageId{} << QString();
    QTest::newRow("rate 101") << FileLabel::Employee << int(emp::T4E_07_REPAYMENTRATE) << QVariant(101)
                              << MessageId::ValueOutOfRange << rate;
    QTest::newRow("office 99") << FileLabel::Users << int(usr::TAXOFFICE) << QVariant(99) << MessageId{}
                               << QString();
    QTest::newRow("office 100") << FileLabel::Users << int(usr::TAXOFFICE) << QVariant(100)
                                << MessageId::ValueOutOfRange << office;
    QTest::newRow("sex M") << FileLabel::Transmitter << int(tra::TECHSEX) << QVariant(u"M"_s) << MessageId{}
                           << QString();
    QTest::newRow("sex F") << FileLabel::Transmitter << int(tra::TECHSEX) << QVariant(u"F"_s) << MessageId{}
                           << QString();
    QTest::newRow("sex blank") << FileLabel::Transmitter << int(tra::TECHSEX) << QVariant(u""_s)
                               << MessageId::ValueNotInList << sex;
    QTest::newRow("sex lower case") << FileLabel::Transmitter << int(tra::TECHSEX) << QVariant(u"m"_s)
                                    << MessageId::ValueNotInList << sex;
}

void TestRecordStore::fieldChecks()
{
    QFETCH(FileLabel, label);
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(MessageId, message);
    QFETCH(QString, text);

    RecordFile *file = m_store->open(label);
    auto provisional = file->primeForInsert(u"2008"_s);
    QVERIFY(provisional);
    Record record = *provisional;
    // A text value and a number take different setters. setNumber() must accept even the values
    // out of range, such as 101, so that the refusal tested is the one made by update().
    if (value.typeId() == QMetaType::QString)
        record.setText(field, value.toString());
    else
        QVERIFY(record.setNumber(field, value.toLongLong()));

    const UpdateResult result = file->update(*provisional, record);
    if (message == MessageId{}) {
        QCOMPARE(result.outcome, UpdateOutcome::Written);
        QVERIFY(m_presenter->shown.isEmpty());
        return;
    }
    // A failed check gives the outcome Failed and exactly one message, whose number and full
    // wording are both compared.
    QCOMPARE(result.outcome, UpdateOutcome::Failed);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].number, message);
    QCOMPARE(m_presenter->shown[0].text, text);
    // Not written: the stored record is still the provisional one.
    QVERIFY(file->fetchNumber(provisional->rowId())->sameValues(*provisional));
}

void TestRecordStore::duplicateKeys()
{
    RecordFile *users = m_store->open(FileLabel::Users);
    Record first = *users->primeForInsert(u"2008"_s);
    Record named = first;
    named.setText(usr::USERNAME, u"Marie"_s);
    // The provisional first is the base of the update, and named differs from it just in the name.
    QCOMPARE(users->update(first, named).outcome, UpdateOutcome::Written);

    Record second = *users->primeForInsert(u"2008"_s);
    Record same = second;
    same.setText(usr::USERNAME, u"Marie"_s);
    // The refusal comes from the unique key on the operator's name. The second record stays stored
    // in its provisional form, which is why second can still serve as the base of the next update.
    QCOMPARE(users->update(second, same).outcome, UpdateOutcome::Duplicate);
    QCOMPARE(m_presenter->shown.last().number, MessageId::DuplicateKey);
    QCOMPARE(m_presenter->shown.last().text,
             u"Adding this record creates a duplicate entry for the key: USR:KeyUserName"_s);

    // Operator names compare exactly: another letter case is another name.
    same.setText(usr::USERNAME, u"MARIE"_s);
    QCOMPARE(users->update(second, same).outcome, UpdateOutcome::Written);

    // Lookup codes are unique without regard to case.
    RecordFile *tags = m_store->open(FileLabel::TagFile);
    Record tag(layoutOf(FileLabel::TagFile));
    tag.setNumber(tf::USR, 1);
    tag.setNumber(tf::TBL, 7);
    tag.setNumber(tf::PTR, 12);
    QVERIFY(tags->insert(tag));
    // The copy has the same USR, TBL and PTR, 1, 7 and 12, and these make up the key named in the
    // message. A tag has no automatic number that could set the two apart.
    Record again = tag;
    QVERIFY(!tags->insert(again));
    QCOMPARE(m_presenter->shown.last().text,
             u"Adding this record creates a duplicate entry for the key: TF_:PtrKey"_s);
}

void TestRecordStore::autoNumbering()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    QList<qint64> numbers;
    for (int i = 0; i < 3; ++i)
        numbers << payers->primeForInsert(u"2008"_s)->number(pyr::AUTOINC);
    // A new number is the highest stored one plus one, so an empty file starts at 1.
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3}));

    // A cancelled insert leaves nothing and frees its number.
    const Record fourth = *payers->primeForInsert(u"2008"_s);
    QCOMPARE(fourth.number(pyr::AUTOINC), 4);
    QVERIFY(payers->cancelInsert(fourth));
    QCOMPARE(payers->count(), 3);
    QCOMPARE(payers->primeForInsert(u"2008"_s)->number(pyr::AUTOINC), 4);

    // Deleting the highest frees it; a lower gap is never refilled.
    QVERIFY(m_store->deletePayer(*payers->fetchNumber(4), false));
    QVERIFY(m_store->deletePayer(*payers->fetchNumber(2), false));
    // After both deletes the payers 1 and 3 are left. The next number is 3 plus 1, that is 4, and
    // not the free 2.
    QCOMPARE(payers->primeForInsert(u"2008"_s)->number(pyr::AUTOINC), 4);
}

void TestRecordStore::provisionalRecordIsSeenByAnotherSession()
{
    RecordFile *mine = m_store->open(FileLabel::Employee);
    // The provisional record is written at once, outside any batch, and so holds its number
    // against the other sessions.
    const Record provisional = *mine->primeForInsert(u"2008"_s);

    RecordStore other(m_folders->provider());
    RecordFile *theirs = other.open(FileLabel::Employee);
    QVERIFY(theirs->fetchNumber(provisional.number(emp::AUTOINC)));
    // The other store counts on from the provisional record it can see. If priming just reserved
    // the number in memory, both sessions would be given 1.
    QCOMPARE(theirs->primeForInsert(u"2008"_s)->number(emp::AUTOINC), provisional.number(emp::AUTOINC) + 1);
}

void TestRecordStore::payerNamesCompareWithoutCase()
{
    for (const QString &name : {u"zeta"_s, u"Élan"_s, u"acme"_s, u"ACME"_s, u"Beta"_s, u"élan"_s, u"Acme"_s})
        addPayer(name);
    RecordFile *payers = m_store->open(FileLabel::Payer);
    // No range and no starting position are given, so the page begins at the first record of the
    // key. The limit of 30 is well above the seven records.
    const QList<Record> page = payers->page({.key = payers->layout().key(u"KeySumName"), .limit = 30});
    QStringList names;
    QList<qint64> numbers;
    for (const Record &r : page) {
        names << r.clippedText(pyr::SLIPNAME_01);
        numbers << r.number(pyr::AUTOINC);
    }
    // Equal names without case stand together in order of entry; accented
    // capitals sort after Z, as in the Windows-1252 code page.
    QCOMPARE(names,
             (QStringList{u"acme"_s, u"ACME"_s, u"Acme"_s, u"Beta"_s, u"zeta"_s, u"Élan"_s, u"élan"_s}));
    QCOMPARE(numbers, (QList<qint64>{3, 4, 7, 5, 1, 2, 6}));

    // A locator typed in any case finds the same place.
    const QList<Record> located =
        payers->page({.key = payers->layout().key(u"KeySumName"), .from = {u"ÉL"_s}, .limit = 1});
    // ÉL is just the start of a name. The page begins at the first record that does not sort
    // before it, Élan with number 2, and the limit of 1 leaves out élan with number 6.
    QCOMPARE(located.size(), 1);
    QCOMPARE(located[0].number(pyr::AUTOINC), 2);
}

void TestRecordStore::recipientNamesCompareExactly()
{
    const Record payer = addPayer(u"P"_s);
    const qint64 id = payer.number(pyr::AUTOINC);
    addRecipient(id, u"smith"_s);
    addRecipient(id, u"Smith"_s);
    addRecipient(id, u"Smith"_s); // the same name twice: the number tells them apart
    // This recipient belongs to another payer number. Aaron would come first by name, so its
    // absence below shows that the range was kept.
    addRecipient(id + 1, u"Aaron"_s);

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    const QList<Record> page =
        recipients->page({.key = recipients->layout().key(u"KeyName"), .range = {id}, .limit = 30});
    QStringList names;
    for (const Record &r : page)
        names << r.clippedText(emp::NAME_01);
    // In the exact order capital letters sort before small ones, so both Smiths come before smith.
    // The payers' name key would treat the three as equal.
    QCOMPARE(names, (QStringList{u"Smith"_s, u"Smith"_s, u"smith"_s}));
}

void TestRecordStore::pagesWalkBothWaysFromAPosition()
{
    const qint64 id = addPayer(u"P"_s).number(pyr::AUTOINC);
    // The number is padded to two digits so that the order of the text is the order of the
    // numbers: without the zero, Name 10 would sort before Name 2.
    for (int i = 0; i < 50; ++i)
        addRecipient(id, u"Name %1"_s.arg(i, 2, 10, QChar(u'0')));

    RecordFile *recipients = m_store->open(FileLabel::Employee);
    const KeyDef *byName = recipients->layout().key(u"KeyName");
    const QList<Record> first = recipients->page({.key = byName, .range = {id}, .limit = 10});
    QCOMPARE(first.size(), 10);
    QCOMPARE(first.last().clippedText(emp::NAME_01), u"Name 09"_s);

    // The next page starts just after the last record shown.
    const Record &last = first.last();
    // The position holds the name and the record number, the components of the key after the
    // range. The number is needed when several recipients share a name, and inclusive = false
    // keeps the last record shown from appearing again.
    const QList<Record> second =
        recipients->page({.key = byName,
                          .range = {id},
                          .from = {last.clippedText(emp::NAME_01), last.number(emp::AUTOINC)},
                          .inclusive = false,
                          .limit = 10});
    QCOMPARE(second.first().clippedText(emp::NAME_01), u"Name 10"_s);

    // Backward from the end of the range.
    const QList<Record> end = recipients->page({.key = byName, .range = {id}, .backward = true, .limit = 3});
    // A backward page lists the records in the order they are met, so the highest name comes
    // first: 49, 48, 47.
    QCOMPARE(end.first().clippedText(emp::NAME_01), u"Name 49"_s);
    QCOMPARE(end.last().clippedText(emp::NAME_01), u"Name 47"_s);

    // Only the page was read.
    QCOMPARE(recipients->recordsRead(), qint64(23));
}

void TestRecordStore::walkCrossesPagesOnce()
{
    // More records than a page, many with the same name: each is visited
    // once, in key order, across the page edges.
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    // The batch puts the 1203 inserts into one unit of work, which is stored by finish() below.
    auto batch = recipients->beginBatch();
    for (int i = 0; i < 1203; ++i) {
        Record r(layoutOf(FileLabel::Employee));
        // Payer 1 gets the even values of i from 0 to 1202, which are 602 records, and payer 2 the
        // other 601. With seven names in turn, payer 1 has 86 records of each name, so a page edge
        // is likely to fall between equal names.
        r.setNumber(emp::PAYERAUTOINC, 1 + i % 2);
        r.setText(emp::NAME_01, u"Name %1"_s.arg(i % 7));
        QVERIFY(recipients->insert(r));
    }
    QVERIFY(batch->finish());
    QList<qint64> seen;
    QString lastName;
    QVERIFY(recipients->walk(*recipients->layout().key(u"KeyName"), {1}, [&](const Record &r) {
        const QString name = r.clippedText(emp::NAME_01);
        // The names may not go down, and within one name the record number must rise. On the first
        // visit lastName is empty, so the first half is already true and the empty list is not
        // consulted.
        const bool ordered =
            name > lastName || (name == lastName && r.number(emp::AUTOINC) > seen.value(seen.size() - 1));
        lastName = name;
        seen << r.number(emp::AUTOINC);
        // A record out of order, or one of another payer, returns false and stops the walk, which
        // makes walk() itself return false and fails the test.
        return ordered && r.number(emp::PAYERAUTOINC) == 1;
    }));
    QCOMPARE(seen.size(), 602);
    // The set drops repeated numbers. An equal size shows that no record came twice, and the count
    // of 602 shows that none was missed.
    QCOMPARE(QSet<qint64>(seen.begin(), seen.end()).size(), 602);
    // A visit that says stop stops the walk.
    int visits = 0;
    // walk() returns true when it reached the end and false when the visitor stopped it, here on
    // the third of 601 records.
    QVERIFY(!recipients->walk(*recipients->layout().key(u"KeyPayer"), {2},
                              [&visits](const Record &) { return ++visits < 3; }));
    QCOMPARE(visits, 3);
}

void TestRecordStore::walkThatCannotReadFails()
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    Record r(layoutOf(FileLabel::Employee));
    r.setNumber(emp::PAYERAUTOINC, 1);
    // One record is in the range, so a walk that could still read would make one visit.
    QVERIFY(recipients->insert(r));
    // Another program takes the table away: the next read cannot be made.
    if (test::testEngine() == test::TestEngine::Postgres) {
        RecordStore other(m_folders->provider());
        RecordFile *theirs = other.open(FileLabel::Employee);
        // CASCADE also drops whatever depends on the table, which could otherwise make the server
        // refuse the command.
        QVERIFY(theirs->connection().exec(u"DROP TABLE "_s + theirs->qualifiedTable() + u" CASCADE"_s));
    } else {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(m_folders->locations.fileChild.toUtf8().constData(), &db,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // The columns name the program's own collations, which a plain SQLite connection does not
        // know until they are registered on it.
        QVERIFY(collation::registerCollations(db));
        QCOMPARE(sqlite3_exec(db, "ALTER TABLE Employee RENAME TO Elsewhere", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
    }
    int visits = 0;
    // The visitor always returns true and is not called once, so the false comes from the failed
    // read. lastPageFailed() gives the same reason, and the user is told once.
    QVERIFY(!recipients->walk(*recipients->layout().key(u"KeyPayer"), {1}, [&visits](const Record &) {
        ++visits;
        return true;
    }));
    QCOMPARE(visits, 0);
    QVERIFY(recipients->lastPageFailed());
    QCOMPARE(m_presenter->shown.size(), 1);
}

void TestRecordStore::optimisticUpdate()
{
    const Record payer = addPayer(u"Original"_s);

    // Two stations read the same record; the first saves.
    RecordStore station1(m_folders->provider());
    RecordStore station2(m_folders->provider());
    // Both copies are taken before either station writes, so read1 and read2 hold the same values
    // and the second becomes out of date with the first save.
    const Record read1 = *station1.open(FileLabel::Payer)->fetchNumber(payer.number(pyr::AUTOINC));
    const Record read2 = *station2.open(FileLabel::Payer)->fetchNumber(payer.number(pyr::AUTOINC));
    Record change1 = read1;
    change1.setText(pyr::SLIPNAME_01, u"First station"_s);
    // update() writes when the copy it is given still equals the stored record. read1 does, so
    // change1 goes in.
    QCOMPARE(station1.open(FileLabel::Payer)->update(read1, change1).outcome, UpdateOutcome::Written);

    // The second is refused and gets the first station's values back.
    Record change2 = read2;
    change2.setText(pyr::SLIPNAME_01, u"Second station"_s);
    const UpdateResult refused = station2.open(FileLabel::Payer)->update(read2, change2);
    QCOMPARE(refused.outcome, UpdateOutcome::ChangedByOther);
    // The refusal carries the record as it is stored now. A caller needs it to show the new values
    // and as the base for another try, as done at the end of this test.
    QVERIFY(refused.current);
    QCOMPARE(refused.current->clippedText(pyr::SLIPNAME_01), u"First station"_s);
    QCOMPARE(m_presenter->shown.last().number, MessageId::ChangedByOtherShown);

    // The outcome is the same with ConflictReport::Plain, but the message is another one:
    // ChangedByOther in place of ChangedByOtherShown.
    const UpdateResult plain = station2.open(FileLabel::Payer)->update(read2, change2, ConflictReport::Plain);
    QCOMPARE(plain.outcome, UpdateOutcome::ChangedByOther);
    QCOMPARE(m_presenter->shown.last().number, MessageId::ChangedByOther);
    QCOMPARE(m_presenter->shown.last().text, u"This record was changed by another station."_s);

    // Based on what is stored now, the change goes through.
    QCOMPARE(station2.open(FileLabel::Payer)->update(*refused.current, change2).outcome,
             UpdateOutcome::Written);
}

void TestRecordStore::updateOfVanishedRecord()
{
    const Record payer = addPayer(u"Gone soon"_s);
    RecordStore other(m_folders->provider());
    const Record read = *other.open(FileLabel::Payer)->fetchNumber(payer.number(pyr::AUTOINC));
    // The first store deletes the payer by the copy that the other store read, while that other
    // store still holds the copy as the base of its change.
    QVERIFY(m_store->deletePayer(read, false));

    Record change = read;
    change.setText(pyr::SLIPNAME_01, u"Too late"_s);
    // A record that is gone is reported as Vanished and not as ChangedByOther, and it is not
    // inserted anew. The message names the file concerned.
    QCOMPARE(other.open(FileLabel::Payer)->update(read, change).outcome, UpdateOutcome::Vanished);
    QCOMPARE(m_presenter->shown.last().number, MessageId::Vanished);
    QVERIFY(m_presenter->shown.last().text.contains(u"T4EP080.TPS"_s));
}

void TestRecordStore::cascadeDeleteTakesEveryRecipientOfThePayer()
{
    const Record doomed = addPayer(u"Doomed"_s);
    const Record kept = addPayer(u"Kept"_s);
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    {
        // The 500 recipients go in as one batch, primed and updated one by one inside it. Its
        // finish() comes before the inner block ends, as a batch dropped without it writes
        // nothing.
        auto batch = recipients->beginBatch();
        for (int i = 0; i < 500; ++i) {
            Record r = *recipients->primeForInsert(u"2008"_s);
            Record named = r;
            named.setNumber(emp::PAYERAUTOINC, doomed.number(pyr::AUTOINC));
            named.setText(emp::NAME_01, u"R%1"_s.arg(i));
            QCOMPARE(recipients->update(r, named).outcome, UpdateOutcome::Written);
        }
        QVERIFY(batch->finish());
    }
    addRecipient(kept.number(pyr::AUTOINC), u"Stays"_s);
    // That is 500 recipients of the doomed payer and one of the other.
    QCOMPARE(recipients->count(), 501);

    // The second argument says whether to ask the user first; with false the delete goes ahead
    // without a question. The payer's recipients are deleted with it, and the one of the other
    // payer stays.
    QVERIFY(m_store->deletePayer(doomed, false));
    QCOMPARE(recipients->count(), 1);
    QCOMPARE(m_store->open(FileLabel::Payer)->count(), 1);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestRecordStore::cascadeDeleteAsksFirstWhenTold()
{
    const Record payer = addPayer(u"Maybe"_s);
    addRecipient(payer.number(pyr::AUTOINC), u"R"_s);
    // The answer is set before the call, because the presenter replies to the question from this
    // list without waiting for anyone.
    m_presenter->answers = {MessageButton::No};
    QVERIFY(!m_store->deletePayer(payer, true));
    QCOMPARE(m_presenter->shown.last().number, MessageId::ConfirmDelete);
    // After a No the recipient is still stored, so the question comes before the first delete and
    // not between the recipients and the payer.
    QCOMPARE(m_store->open(FileLabel::Employee)->count(), 1);

    m_presenter->answers = {MessageButton::Yes};
    QVERIFY(m_store->deletePayer(payer, true));
    QCOMPARE(m_store->open(FileLabel::Employee)->count(), 0);
}

void TestRecordStore::tagSetCascadeIsDeclared()
{
    // No window deletes tag sets, but the rule holds: a set takes its own
    // entries and positions with it, and no one else's.
    RecordFile *sets = m_store->open(FileLabel::TagSet);
    RecordFile *tags = m_store->open(FileLabel::TagFile);
    RecordFile *positions = m_store->open(FileLabel::TagFilePos);
    Record set(layoutOf(FileLabel::TagSet));
    set.setNumber(ts::TBL, 7);
    set.setNumber(ts::USR, 3);
    QVERIFY(sets->insert(set));
    // User 3 owns the set and user 4 does not. Both have an entry and a position for the same TBL
    // 7, so a cascade that looked at TBL alone would take those of user 4 too.
    for (qint64 user : {3, 4}) {
        Record tag(layoutOf(FileLabel::TagFile));
        tag.setNumber(tf::USR, user);
        tag.setNumber(tf::TBL, 7);
        tag.setNumber(tf::PTR, 1);
        QVERIFY(tags->insert(tag));
        Record position(layoutOf(FileLabel::TagFilePos));
        position.setNumber(tp::USR, user);
        position.setNumber(tp::TBL, 7);
        QVERIFY(positions->insert(position));
    }
    // deleteRecord() is given the set alone, and the rules declared between the files lead it to
    // the entries and positions.
    QVERIFY(m_store->deleteRecord(set, false));
    QCOMPARE(sets->count(), 0);
    const QList<Record> left = tags->page({.key = tags->layout().key(u"PtrKey"), .limit = 10});
    QCOMPARE(left.size(), 1);
    // The one entry left must be that of user 4; the count alone would not show whose it is.
    QCOMPARE(left[0].number(tf::USR), 4);
    QCOMPARE(positions->count(), 1);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestRecordStore::batchInsertsAllOrNothing()
{
    RecordFile *tags = m_store->open(FileLabel::TagFile);
    {
        // The batch lasts as long as this object. Its inserts succeed one by one, but they are
        // undone when it is destroyed without finish().
        auto batch = tags->beginBatch();
        for (int i = 1; i <= 100; ++i) {
            Record tag(layoutOf(FileLabel::TagFile));
            tag.setNumber(tf::USR, 1);
            tag.setNumber(tf::TBL, 2);
            tag.setNumber(tf::PTR, i);
            QVERIFY(tags->insert(tag));
        }
        // Dropped without finish(): nothing is written.
    }
    QCOMPARE(tags->count(), 0);
    {
        auto batch = tags->beginBatch();
        Record tag(layoutOf(FileLabel::TagFile));
        tag.setNumber(tf::PTR, 1);
        QVERIFY(tags->insert(tag));
        // With finish() the same steps are kept, which shows that the count of 0 above came from
        // dropping the batch. The PTR of 1 is free again as well.
        QVERIFY(batch->finish());
    }
    QCOMPARE(tags->count(), 1);
}

void TestRecordStore::refusedChangesInsideABatchKeepTheBatch()
{
    RecordFile *users = m_store->open(FileLabel::Users);
    auto batch = users->beginBatch();
    QVERIFY(batch);
    const Record first = *users->primeForInsert(u"2008"_s);
    Record named = first;
    named.setText(usr::USERNAME, u"Marie"_s);
    // From here on named is what is stored for the first operator, and first is an out-of-date
    // copy, which the second refusal below relies on.
    QCOMPARE(users->update(first, named).outcome, UpdateOutcome::Written);

    // A duplicate name, a copy that is no longer the stored one, a failed
    // field check: each is refused and writes nothing, and the batch goes on.
    const Record second = *users->primeForInsert(u"2008"_s);
    QCOMPARE(second.number(usr::AUTOINC), first.number(usr::AUTOINC) + 1);
    Record duplicate = second;
    duplicate.setText(usr::USERNAME, u"Marie"_s);
    // The office name is not part of the name key. If the refused update had stored some of its
    // fields, Victoria would remain and the comparison of second with renamed at the end would
    // fail.
    duplicate.setText(usr::TAXOFFICENAME, u"Victoria"_s);
    QCOMPARE(users->update(second, duplicate).outcome, UpdateOutcome::Duplicate);
    Record stale = named;
    stale.setText(usr::USERNAME, u"Jean"_s);
    // The base is first, but named has replaced it in this same batch. The comparison therefore
    // sees the batch's own changes before they are finished.
    QCOMPARE(users->update(first, stale).outcome, UpdateOutcome::ChangedByOther);
    Record outOfRange = second;
    outOfRange.setText(usr::USERNAME, u"Luc"_s);
    outOfRange.setNumber(usr::TAXOFFICE, 100);
    QCOMPARE(users->update(second, outOfRange).outcome, UpdateOutcome::Failed);
    // Their messages wait for the batch's end: nobody reads a message box
    // while the batch holds the file's lock.
    QCOMPARE(m_presenter->shown.size(), 0);

    // Built from second, which is still the stored form after two refusals of changes to that
    // record. That this update is written shows that neither refusal altered it or broke the
    // batch.
    Record renamed = second;
    renamed.setText(usr::USERNAME, u"Luc"_s);
    QCOMPARE(users->update(second, renamed).outcome, UpdateOutcome::Written);
    QVERIFY(batch->finish());
    // The three messages of the three refusals are shown once the batch has ended.
    QCOMPARE(m_presenter->shown.size(), 3);

    QCOMPARE(users->count(), 2);
    QVERIFY(users->fetchNumber(first.rowId())->sameValues(named));
    QVERIFY(users->fetchNumber(second.rowId())->sameValues(renamed));
    // The refused duplicate left no entry behind in any key.
    QCOMPARE(users->page({.key = users->layout().key(u"KeyUserName"), .limit = 30}).size(), 2);
    if (test::testEngine() != test::TestEngine::Sqlite)
        return; // the server checks its indexes itself
    // SQLite's integrity check compares the indexes with the table, and so finds entries left over
    // from a refused change. It answers with the single row ok when nothing is wrong.
    SqlStatement *check = users->database().prepare(u"PRAGMA integrity_check"_s);
    QCOMPARE(check->step(), SqlStatement::Step::Row);
    QCOMPARE(check->text(0), u"ok"_s);
    check->reset();
}

void TestRecordStore::primedRecordsOfADroppedBatchAreGone()
{
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    {
        auto batch = recipients->beginBatch();
        QVERIFY(batch);
        for (int i = 0; i < 20; ++i) {
            const Record provisional = *recipients->primeForInsert(u"2008"_s);
            // The numbers rise inside the batch although nothing is finished yet, because each
            // priming sees the records written before it in the same batch.
            QCOMPARE(provisional.number(emp::AUTOINC), i + 1);
            Record named = provisional;
            named.setText(emp::NAME_01, u"R%1"_s.arg(i));
            QCOMPARE(recipients->update(provisional, named).outcome, UpdateOutcome::Written);
        }
        // Dropped without finish(): not one of the records is written.
    }
    QCOMPARE(recipients->count(), 0);
    RecordStore other(m_folders->provider());
    // A second store reads the file through a connection of its own, so the count of 0 is not just
    // the first store's view.
    QCOMPARE(other.open(FileLabel::Employee)->count(), 0);
    // Numbering starts again at 1. It follows the highest stored record and keeps no counter of
    // its own, which would have gone on to 21.
    QCOMPARE(recipients->primeForInsert(u"2008"_s)->number(emp::AUTOINC), 1);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestRecordStore::batchGivesBackTheCacheSizeItFound()
{
    if (test::testEngine() != test::TestEngine::Sqlite)
        QSKIP("the server keeps its page cache for every session");
    RecordFile *tags = m_store->open(FileLabel::TagFile);
    const auto cacheSize = [tags] { return tags->database().scalar(u"PRAGMA cache_size"_s).toLongLong(); };
    // The size is remembered rather than written as a literal, so the test holds whatever the
    // ordinary setting is.
    const qint64 ordinary = cacheSize();
    {
        auto batch = tags->beginBatch();
        QVERIFY(cacheSize() != ordinary); // a long batch keeps more pages
        Record tag(layoutOf(FileLabel::TagFile));
        tag.setNumber(tf::PTR, 1);
        QVERIFY(tags->insert(tag));
        QVERIFY(batch->finish());
        // The size is back as soon as finish() returns, while the batch object still exists. The
        // check after the block shows that its destruction changes nothing more.
        QCOMPARE(cacheSize(), ordinary);
    }
    QCOMPARE(cacheSize(), ordinary);

    // A dropped batch gives it back too, and a quick scan keeps its own.
    tags->setQuickScan(true);
    // A quick scan sets a cache size of its own, different from the ordinary one.
    const qint64 quick = cacheSize();
    QVERIFY(quick != ordinary);
    {
        auto batch = tags->beginBatch();
        Record tag(layoutOf(FileLabel::TagFile));
        tag.setNumber(tf::PTR, 2);
        QVERIFY(tags->insert(tag));
    }
    // The batch restores the size it found when it began, here that of the quick scan. Going back
    // to the ordinary size would take the larger setting away from a scan still under way.
    QCOMPARE(cacheSize(), quick);
    tags->setQuickScan(false);
    QCOMPARE(cacheSize(), ordinary);
    // One tag is left, from the finished batch. The second went with the dropped one.
    QCOMPARE(tags->count(), 1);
}

void TestRecordStore::unencodableTextIsRefused()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const Record provisional = *payers->primeForInsert(u"2008"_s);
    Record changed = provisional;
    // Cyrillic letters have no place in the Windows-1252 code page that the text fields follow.
    // The change is refused as a whole instead of being stored with substitute characters, and the
    // message names the field.
    changed.setText(pyr::SLIPNAME_01, u"Ржев"_s);
    QCOMPARE(payers->update(provisional, changed).outcome, UpdateOutcome::Failed);
    QCOMPARE(m_presenter->shown.last().number, MessageId::UpdateError);
    QVERIFY(m_presenter->shown.last().text.contains(u"PYR:SLIPNAME_01"_s));
    QVERIFY(payers->fetchNumber(provisional.rowId())->sameValues(provisional));
}

void TestRecordStore::countAndEmpty()
{
    RecordFile *sequence = m_store->open(FileLabel::PrintOne45);
    for (int i = 0; i < 5; ++i)
        QVERIFY(sequence->primeForInsert(u"2008"_s));
    QCOMPARE(sequence->count(), 5);
    // empty() is a command and not a question: it removes the records of the file and returns
    // whether that worked.
    QVERIFY(sequence->empty());
    QCOMPARE(sequence->count(), 0);
    // An emptied file numbers from 1 again, although five numbers had been given out before.
    QCOMPARE(sequence->primeForInsert(u"2008"_s)->number(one::AUTOINC), 1);
}

void TestRecordStore::insertWithoutANumberTakesTheNext()
{
    // Bulk writers add records without a provisional one: a record of an
    // auto-numbered file without its number gets the highest plus one.
    RecordFile *recipients = m_store->open(FileLabel::Employee);
    // This provisional record is never completed, but it holds number 1, so the bulk inserts below
    // start at 2.
    const Record reserved = *recipients->primeForInsert(u"2008"_s);
    QCOMPARE(reserved.number(emp::AUTOINC), 1);
    auto batch = recipients->beginBatch();
    QList<qint64> numbers;
    for (int i = 0; i < 3; ++i) {
        Record r(layoutOf(FileLabel::Employee));
        applyStartingValues(r, u"2008"_s);
        r.setText(emp::NAME_01, u"Bulk %1"_s.arg(i));
        QVERIFY(recipients->insert(r));
        // insert() writes the number it chose back into the record passed to it, along with the
        // row id, which equals the number in this file. The caller needs no second read to learn
        // it.
        numbers << r.number(emp::AUTOINC);
        QCOMPARE(r.rowId(), r.number(emp::AUTOINC));
    }
    QVERIFY(batch->finish());
    QCOMPARE(numbers, (QList<qint64>{2, 3, 4}));
    QCOMPARE(recipients->fetchNumber(4)->clippedText(emp::NAME_01), u"Bulk 2"_s);
    // A number given is kept.
    Record given(layoutOf(FileLabel::Employee));
    given.setNumber(emp::AUTOINC, 10);
    QVERIFY(recipients->insert(given));
    // The given 10 becomes the highest number, so the next is 11. The gap from 5 to 9 is not
    // filled.
    QCOMPARE(recipients->primeForInsert(u"2008"_s)->number(emp::AUTOINC), 11);
}

void TestRecordStore::insertAllStopsAtTheFirstRefused_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("refused"); // its place, -1 for none
    QTest::addColumn<bool>("duplicate");
    // A server gets the records a few hundred at a time: the counts cross that.
    QTest::newRow("none refused") << 1200 << -1 << false;
    QTest::newRow("the first a duplicate") << 10 << 0 << true;
    QTest::newRow("a duplicate past the first round trip") << 1200 << 700 << true;
    QTest::newRow("the last a duplicate") << 10 << 9 << true;
    QTest::newRow("a field check in the middle") << 10 << 5 << false;
}

void TestRecordStore::insertAllStopsAtTheFirstRefused()
{
    QFETCH(int, count);
    QFETCH(int, refused);
    QFETCH(bool, duplicate);
    RecordFile *users = m_store->open(FileLabel::Users);
    // Makes an unstored operator with its starting values and a name. It has no number yet, so the
    // number comes from the insert.
    const auto user = [](const QString &name) {
        Record r(layoutOf(FileLabel::Users));
        applyStartingValues(r, u"2008"_s);
        r.setText(usr::USERNAME, name);
        return r;
    };
    // This record takes number 1 and the name Stored, which the duplicate rows of the data table
    // use to provoke a refusal.
    Record stored = user(u"Stored"_s);
    QVERIFY(users->insert(stored));
    QCOMPARE(stored.number(usr::AUTOINC), 1);

    auto batch = users->beginBatch();
    QVERIFY(batch);
    std::vector<Record> records;
    for (int i = 0; i < count; ++i)
        records.push_back(user(u"User %1"_s.arg(i)));
    if (refused >= 0 && duplicate)
        records[std::size_t(refused)].setText(usr::USERNAME, u"Stored"_s);
    else if (refused >= 0)
        records[std::size_t(refused)].setNumber(usr::TAXOFFICE, 100);
    // The result is how many records were written before the first refused one, which is also the
    // index of that record. The ones after it are not tried.
    const qsizetype written = users->insertAll(records);
    const int expected = refused >= 0 ? refused : count;
    QCOMPARE(written, expected);
    for (int i = 0; i < expected; ++i) {
        // Numbered in order after the stored record, as one insert after the other.
        QCOMPARE(records[std::size_t(i)].number(usr::AUTOINC), i + 2);
        QCOMPARE(records[std::size_t(i)].rowId(), i + 2);
    }
    // The batch goes on after a refused record, which took no number.
    Record after = user(u"After"_s);
    QVERIFY(users->insert(after));
    // With a duplicate at place 700, the 700 records before it get the numbers 2 to 701 and After
    // gets 702. A number used up by the refused record would make this 703.
    QCOMPARE(after.number(usr::AUTOINC), expected + 2);
    QVERIFY(batch->finish());

    // The message was held back by the batch and is there after finish(). There is one at most,
    // since insertAll() stops at the first refusal.
    QCOMPARE(m_presenter->shown.size(), refused >= 0 ? 1 : 0);
    if (refused >= 0)
        QCOMPARE(m_presenter->shown[0].number,
                 duplicate ? MessageId::DuplicateKey : MessageId::ValueOutOfRange);
    QCOMPARE(users->count(), expected + 2);
    // When the first record is refused, none of the list is stored and there is no last one to
    // look at. With 700 written, number 701 must be User 699.
    if (expected > 0)
        QCOMPARE(users->fetchNumber(expected + 1)->clippedText(usr::USERNAME),
                 u"User %1"_s.arg(expected - 1));
    QCOMPARE(users->fetchNumber(expected + 2)->clippedText(usr::USERNAME), u"After"_s);
}

void TestRecordStore::openIsCountedAndNamesResolveAtOpen()
{
    RecordFile *first = m_store->open(FileLabel::Payer);
    RecordFile *again = m_store->open(FileLabel::Payer);
    // Opening a label that is already open returns the same object and raises its count.
    QCOMPARE(first, again);
    QCOMPARE(m_store->openCount(FileLabel::Payer), 2);

    // A new data directory: the open file stays where it was ...
    QDir(m_folders->dir.path()).mkpath(u"data2"_s);
    // The store asks for the file's location when it opens the file. The change here is therefore
    // not noticed while the payer file is open.
    m_folders->locations.fileParent = m_folders->dir.filePath(u"data2/T4EP080.TPS"_s);
    QCOMPARE(m_store->open(FileLabel::Payer)->externalName(), m_folders->dir.filePath(u"data/T4EP080.TPS"_s));
    // Three closes match the three opens so far. The file is really closed at the last one, and
    // until then an open would still give the old place.
    m_store->close(FileLabel::Payer);
    m_store->close(FileLabel::Payer);
    m_store->close(FileLabel::Payer);
    QCOMPARE(m_store->openCount(FileLabel::Payer), 0);
    // ... and the next open uses the new one.
    QCOMPARE(m_store->open(FileLabel::Payer)->externalName(),
             m_folders->dir.filePath(u"data2/T4EP080.TPS"_s));
    QVERIFY(QFile::exists(m_folders->dir.filePath(u"data2/T4EP080.TPS"_s)));
}

void TestRecordStore::secondViewsAreIndependent()
{
    const qint64 id = addPayer(u"P"_s).number(pyr::AUTOINC);
    for (int i = 0; i < 5; ++i)
        addRecipient(id, u"N%1"_s.arg(i));
    RecordFile *view1 = m_store->open(FileLabel::Employee);
    // A second view is a RecordFile of its own on the same file, so one can be read without moving
    // or counting for the other.
    RecordFile *view2 = m_store->openSecondView(FileLabel::Employee);
    QVERIFY(view1 != view2);
    const KeyDef *key = view1->layout().key(u"KeyPayer");
    QCOMPARE(view1->page({.key = key, .range = {id}, .limit = 2}).size(), 2);
    QCOMPARE(view2->page({.key = key, .range = {id}, .limit = 30}).size(), 5);
    // The first view read two records. The five read through the second do not appear in its
    // count.
    QCOMPARE(view1->recordsRead(), qint64(2));
}

// A read of several files as of one moment reaches the tags from the
// payers' connection for its length only: afterwards a write of the payers
// goes ahead at once while another station holds the tags for a batch.
void TestRecordStore::readAcrossFilesLeavesLaterWritesApart()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    QVERIFY(payers);
    {
        // The payers are open already, while the tags and recipients are reached through the Read
        // object. The inner block ends the read before the other station begins its batch.
        const std::unique_ptr<RecordStore::Read> read =
            m_store->beginRead({FileLabel::Payer, FileLabel::TagFile, FileLabel::Employee});
        QVERIFY(read);
        QCOMPARE(read->file(FileLabel::TagFile)->count(), 0);
    }

    // Another store on the same folders is the other station. Its unfinished batch holds the lock
    // on the tags throughout the write below.
    RecordStore station(m_folders->provider());
    RecordFile *theirTags = station.open(FileLabel::TagFile);
    QVERIFY(theirTags);
    const std::unique_ptr<RecordFile::Batch> theirBatch = theirTags->beginBatch();
    QVERIFY(theirBatch);

    QElapsedTimer waited;
    waited.start();
    const std::unique_ptr<RecordStore::Transaction> transaction =
        m_store->beginTransaction({FileLabel::Payer});
    QVERIFY2(transaction, qPrintable(m_presenter->shown.value(0).text));
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Written"_s);
    QVERIFY(payers->insert(payer));
    QVERIFY(transaction->commit());
    // A write that had run into the other station's lock would have waited for about
    // kStationLockWaitMs. Half of that leaves room for a slow machine and still tells the two
    // cases apart.
    QVERIFY2(waited.elapsed() < kStationLockWaitMs / 2, qPrintable(u"%1 ms"_s.arg(waited.elapsed())));
    // The other station's batch can still be finished, so the two writes did not disturb each
    // other.
    QVERIFY(theirBatch->finish());
    QCOMPARE(payers->count(), 1);
    QVERIFY(m_presenter->shown.isEmpty());
}

T4E_TEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
