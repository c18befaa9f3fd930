/*
 * Opens record files in every state the tests can bring about and checks two results: whether the
 * store returns a file, and which messages the operator sees. A test first puts the file into its
 * state, through a store or connection of its own or by writing the bytes, and then opens it with
 * a new RecordStore. The recording presenter keeps the messages and the number of fatal ends, and
 * the checks read them afterwards. Folders and presenter belong to one test run, so no damage or
 * message carries over to the next.
 */
#include "core/store/collation.h"
#include "core/store/recordstore.h"
#include "core/store/schema.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <chrono>
#include <sqlite3.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace t4e;

// How the store opens files that are missing, damaged or not its own.
class TestStoreOpening : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function and around each row of a _data slot,
    // so every row starts with new folders and an empty message list.
    void init();
    void cleanup();

    void emptyDataDirectoryIsNormal();
    void unusableFilesEndTheProgram_data();
    void unusableFilesEndTheProgram();
    void damagedKeysAreRebuilt_data();
    void damagedKeysAreRebuilt();
    void fileBeingMadeByAnotherStationIsWaitedFor();
    void missingLookupFileIsFatal();
    void missingDataDirectoryCannotBeCreated();
    void reportRulesSpeakEnglishAndEndTheProgram_data();
    void reportRulesSpeakEnglishAndEndTheProgram();
    void reportRulesRebuildWhenTold();

private:
    // Tests change locations.fileParent in here to move the payer file. They do so before making
    // the store, because provider() is what hands the locations over.
    std::unique_ptr<test::StoreFolders> m_folders;
    // Holds the messages in the order shown. A test that expects a question puts the reply into
    // answers before it opens the store.
    std::unique_ptr<test::RecordingPresenter> m_presenter;

    // Reads the path anew at each call, so it follows a test that has changed fileParent.
    QString payerFile() const { return m_folders->locations.fileParent; }
    void makePayers(int count);
    static void rawExec(const QString &path, const char *sql);
};

void TestStoreOpening::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

void TestStoreOpening::cleanup()
{
    m_presenter.reset();
    m_folders.reset();
}

// With a count of 0 the loop is skipped, but the open has already made the file with its tables
// and keys. The store ends with this function, before callers damage the file. It returns void
// because QVERIFY and QCOMPARE leave with a plain return.
void TestStoreOpening::makePayers(int count)
{
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    for (int i = 0; i < count; ++i) {
        const Record provisional = *payers->primeForInsert(u"2008"_s);
        // update takes the record as it was and as it shall be, so the provisional one stays
        // unchanged and the name goes into a copy.
        Record named = provisional;
        named.setText(pyr::SLIPNAME_01, u"Payer %1"_s.arg(i));
        QCOMPARE(payers->update(provisional, named).outcome, UpdateOutcome::Written);
    }
}

// Goes past the store with a plain SQLite connection, so nothing is checked or repaired on the
// way. SQLite creates a missing file here, which the tests with foreign contents rely on. The text
// may hold several statements.
void TestStoreOpening::rawExec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the result is checked only after
    // the close, so a failing statement leaves no connection open.
    const QString text = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

void TestStoreOpening::emptyDataDirectoryIsNormal()
{
    RecordStore store(m_folders->provider());
    QVERIFY(store.open(FileLabel::Payer));
    QVERIFY(store.open(FileLabel::Employee));
    QCOMPARE(store.open(FileLabel::Payer)->count(), 0);
    QVERIFY(m_presenter->shown.isEmpty());
    QVERIFY(QFile::exists(payerFile()));
}

// The damage word picks the branch that spoils the file; the reason is a part of the message text
// that must appear, not the whole of it.
void TestStoreOpening::unusableFilesEndTheProgram_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a database") << "text"_ba << u"file is not a database"_s;
    QTest::newRow("truncated") << "truncate"_ba << u"malformed"_s;
    QTest::newRow("another program's database") << "foreign"_ba << u"not a record file of this program"_s;
    QTest::newRow("a later edition's file") << "newer"_ba << u"later edition"_s;
    // Ours, but another file's layout: no key rebuild can make it a payer file.
    QTest::newRow("the operators' file")
        << "users"_ba << u"not laid out as a Payer file: it has no table Payer"_s;
    QTest::newRow("a payer table of other columns")
        << "columns"_ba << u"not laid out as a Payer file: its table Payer has other columns"_s;
    // Nobody is making it: a file cut to nothing, not a new one.
    QTest::newRow("empty") << "empty"_ba << u"the file is empty"_s;
}

void TestStoreOpening::unusableFilesEndTheProgram()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, reason);
    if (damage == "text") {
        QFile file(payerFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes lack the header every SQLite file begins with, so SQLite itself rejects the
        // file.
        file.write(QByteArray(8192, 'x'));
    } else if (damage == "truncate") {
        // Enough payers to fill more than three pages of 4096 bytes, 12288 in all. Half of that
        // keeps the header readable while pages it counts on are gone.
        makePayers(400);
        QFile file(payerFile());
        QVERIFY(file.size() > 3 * 4096);
        QVERIFY(file.resize(file.size() / 2));
    } else if (damage == "foreign") {
        rawExec(payerFile(), "CREATE TABLE accounts (id INTEGER)");
    } else if (damage == "users") {
        RecordStore store(m_folders->provider());
        QVERIFY(store.open(FileLabel::Users));
        // QFile::copy does not overwrite, so this branch must not have made a payer file before.
        QVERIFY(QFile::copy(m_folders->locations.programDir + u"USERS"_s, payerFile()));
    } else if (damage == "columns") {
        // The application id and version are set so that the file passes as one of ours and only
        // the columns of its table are wrong. The foreign branch sets neither and is turned away
        // earlier.
        const QByteArray sql = "CREATE TABLE Payer (AUTOINC INTEGER PRIMARY KEY, SLIPNAME_01 TEXT);"
                               "PRAGMA user_version = 1; PRAGMA application_id = " +
                               QByteArray::number(schema::kApplicationId);
        rawExec(payerFile(), sql.constData());
    } else if (damage == "empty") {
        makePayers(3);
        QVERIFY(QFile::resize(payerFile(), 0));
    } else {
        // Takes the remaining word, "newer": a good payer file whose version number is then raised
        // to 99. A new damage word needs a branch of its own above, or it ends up here.
        makePayers(1);
        rawExec(payerFile(), "PRAGMA user_version = 99");
    }
    // Taken after the damage and before the open, to be compared byte for byte at the end.
    const QByteArray before = [&] {
        QFile file(payerFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    RecordStore store(m_folders->provider());
    QVERIFY(!store.open(FileLabel::Payer));
    QVERIFY(!m_presenter->shown.isEmpty());
    const MessageRequest &last = m_presenter->shown.last();
    // A truncated file may fail at the open or at the key rebuild tried after it, so both numbers
    // are allowed here. The other rows are held to OpenError below.
    QVERIFY2(last.number == MessageId::OpenError || last.number == MessageId::KeyBuildError,
             qPrintable(QString::number(int(last.number))));
    QVERIFY2(last.text.contains(payerFile()), qPrintable(last.text));
    QVERIFY2(last.text.contains(reason), qPrintable(last.text));
    QCOMPARE(m_presenter->fatalCount, 1);
    // A key rebuild is offered only where keys could be all that is wrong.
    if (damage != "truncate") {
        QCOMPARE(m_presenter->shown.size(), 1);
        QCOMPARE(last.number, MessageId::OpenError);
    }

    // The file is left as it was for whoever repairs it.
    QVERIFY(QFile::exists(payerFile()));
    // This covers the truncated file too: even where a rebuild was offered, the bytes must not
    // differ.
    QFile file(payerFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestStoreOpening::damagedKeysAreRebuilt_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("key dropped") << "DROP INDEX \"Payer:KeySumName\""_ba;
    // The key keeps its name but covers another column, so looking for the name alone would not
    // find the damage.
    QTest::newRow("key altered")
        << "DROP INDEX \"Payer:KeyUser\"; CREATE INDEX \"Payer:KeyUser\" ON Payer (YEAR)"_ba;
}

void TestStoreOpening::damagedKeysAreRebuilt()
{
    QFETCH(QByteArray, sql);
    makePayers(20);
    rawExec(payerFile(), sql.constData());

    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    // The default rules only announce the rebuild: no answer is prepared here, and one message is
    // all that appears.
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].number, MessageId::InvalidKey);
    QCOMPARE(m_presenter->shown[0].text, payerFile() + u" key file is invalid. Key must be rebuilt."_s);
    QCOMPARE(m_presenter->fatalCount, 0);

    // Every key works again, and the next open finds nothing to repair.
    QCOMPARE(payers->page({.key = payers->layout().key(u"KeySumName"), .limit = 100}).size(), 20);
    QCOMPARE(payers->page({.key = payers->layout().key(u"KeyUser"), .limit = 100}).size(), 20);
    // The presenter still holds the first message, so a size of 1 after this open means that
    // nothing new was shown.
    RecordStore again(m_folders->provider());
    QVERIFY(again.open(FileLabel::Payer));
    QCOMPARE(m_presenter->shown.size(), 1);
}

// Another station has just made the file and holds its lock while it writes
// the tables: the file has no byte yet. The open waits for it and uses the
// file it made, without a word.
void TestStoreOpening::fileBeingMadeByAnotherStationIsWaitedFor()
{
    // The statements a station makes the payer file with, taken from a made one.
    const QString model = m_folders->dir.filePath(u"import/model.TPS"_s);
    // makePayers writes wherever fileParent points, so the model is made aside and the real payer
    // file does not exist yet.
    m_folders->locations.fileParent = model;
    makePayers(0);
    QByteArray making = "BEGIN EXCLUSIVE;";
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(model.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        // Indexes that SQLite makes by itself have no SQL text; they come back with their tables
        // and are left out.
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL", -1, &statement,
                                    nullptr),
                 SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            making += QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))) + ';';
        // A statement must be finalized before the close, since sqlite3_close refuses while one is
        // open.
        sqlite3_finalize(statement);
        for (const char *pragma : {"application_id", "user_version"}) {
            QCOMPARE(sqlite3_prepare_v2(db, QByteArray("PRAGMA ") + pragma, -1, &statement, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
            making += QByteArray("PRAGMA ") + pragma + " = " +
                      QByteArray::number(sqlite3_column_int(statement, 0)) + ';';
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }
    m_folders->locations.fileParent = m_folders->dir.filePath(u"data/T4EP080.TPS"_s);

    sqlite3 *maker = nullptr;
    QCOMPARE(sqlite3_open(payerFile().toUtf8().constData(), &maker), SQLITE_OK);
    const auto closeMaker = qScopeGuard([&] { sqlite3_close(maker); });
    // SQLite cannot build a key whose collation is unknown to the connection.
    collation::registerCollations(maker);
    // Taken on this thread, before the other one starts, so the store cannot reach the file ahead
    // of the lock.
    QCOMPARE(sqlite3_exec(maker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(QFileInfo(payerFile()).size(), 0);
    // The transaction is already open on this connection, and SQLite does not allow a second BEGIN
    // inside it.
    making.replace("BEGIN EXCLUSIVE;", "");
    int made = SQLITE_ERROR;
    std::thread station([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        made = sqlite3_exec(maker, (making + "COMMIT").constData(), nullptr, nullptr, nullptr);
    });

    QElapsedTimer waited;
    waited.start();
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    // The join comes before any check: a failing check returns, and destroying a thread not yet
    // joined ends the process. It also makes the result in made ready to read and the connection
    // free to close.
    station.join();
    QCOMPARE(made, SQLITE_OK);
    QVERIFY2(payers, qPrintable(m_presenter->shown.isEmpty() ? QString() : m_presenter->shown[0].text));
    QVERIFY(waited.elapsed() >= 500);
    QVERIFY(m_presenter->shown.isEmpty());
    QCOMPARE(payers->count(), 0);
    QVERIFY(QFileInfo(payerFile()).size() > 0);
}

// Unlike the payer file, the lookup file is not made when missing. The open fails, and the last
// check sees that no empty file was left in its place.
void TestStoreOpening::missingLookupFileIsFatal()
{
    RecordStore store(m_folders->provider());
    QVERIFY(!store.open(FileLabel::Lookup));
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].number, MessageId::OpenError);
    QCOMPARE(m_presenter->shown[0].title, u"File Access Error"_s);
    QCOMPARE(m_presenter->shown[0].text, u"File "_s + m_folders->locations.programDir +
                                             u"English.TPS could not be opened.  Error: "
                                             u"the file does not exist."_s);
    QCOMPARE(m_presenter->fatalCount, 1);
    QVERIFY(!QFile::exists(m_folders->locations.programDir + u"English.TPS"_s));
}

void TestStoreOpening::missingDataDirectoryCannotBeCreated()
{
    // The folders do not exist, so the file cannot be made and the message is a CreateError, not
    // an OpenError.
    m_folders->locations.fileParent = m_folders->dir.filePath(u"no/such/folder/T4EP080.TPS"_s);
    RecordStore store(m_folders->provider());
    QVERIFY(!store.open(FileLabel::Payer));
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].number, MessageId::CreateError);
    QCOMPARE(m_presenter->shown[0].title, u"File Creation Error"_s);
    QVERIFY(m_presenter->shown[0].text.contains(m_folders->locations.fileParent));
    QCOMPARE(m_presenter->fatalCount, 1);
}

void TestStoreOpening::reportRulesSpeakEnglishAndEndTheProgram_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("title");
    // The %1 stands for the program folder, which already ends in a separator: the file name
    // follows it directly.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("closing");
    QTest::newRow("lookup file missing")
        << "lookup"_ba << u"File Creation Error"_s
        << u"Error: (the file does not exist) creating %1English.TPS.  Press OK to end this application."_s
        << u"File Creation Error!"_s;
    // 26 is SQLite's result code SQLITE_NOTADB, which the report rules add to the text.
    QTest::newRow("not a data file")
        << "text"_ba << u"Invalid File"_s
        << u"Error: (file is not a database (26)) accessing %1T4EP080.TPS.  Press OK to "
           u"end this application."_s
        << u"Invalid File!"_s;
    QTest::newRow("damaged key, no rebuild")
        << "key"_ba << u"Invalid Key"_s
        << u"%1T4EP080.TPS key file is invalid.  Do you want to rebuild the key?"_s << u"Invalid Key!"_s;
}

void TestStoreOpening::reportRulesSpeakEnglishAndEndTheProgram()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, closing);
    // Files of the data directory and of the working folder in one place.
    m_folders->locations.fileParent = m_folders->locations.programDir + u"T4EP080.TPS"_s;
    FileLabel label = FileLabel::Payer;
    if (damage == "lookup") {
        label = FileLabel::Lookup;
    } else if (damage == "text") {
        QFile file(payerFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    } else {
        makePayers(3);
        rawExec(payerFile(), "DROP INDEX \"Payer:KeyUser\"");
        // Declining the rebuild makes a repairable key fatal.
        m_presenter->answers = {MessageButton::No};
    }

    MessageService::instance().installTable(Language::French); // reports stay English
    RecordStore store(m_folders->provider(), OpenRules::Reports);
    const bool opened = store.open(label) != nullptr;
    // English is put back before the first check, since a failing check returns at once and would
    // leave French to the tests after it.
    MessageService::instance().installTable(Language::English);
    QVERIFY(!opened);
    // Report rules show two messages, the particular one and then a short fatal one, where the
    // default rules put both into one.
    QCOMPARE(m_presenter->shown.size(), 2);
    QCOMPARE(m_presenter->shown[0].title, title);
    QCOMPARE(m_presenter->shown[0].text, text.arg(m_folders->locations.programDir));
    QCOMPARE(m_presenter->shown[1].text, closing);
    QCOMPARE(m_presenter->shown[1].kind, MessageKind::Fatal);
    QCOMPARE(m_presenter->fatalCount, 1);
}

void TestStoreOpening::reportRulesRebuildWhenTold()
{
    makePayers(3);
    rawExec(payerFile(), "DROP INDEX \"Payer:KeyUser\"");
    m_presenter->answers = {MessageButton::Yes};
    RecordStore store(m_folders->provider(), OpenRules::Reports);
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    // After a rebuild the closing message does not follow; the question is all that was shown.
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(m_presenter->shown[0].defaultButton, MessageButton::Yes);
    // Reads through the very key that was dropped. The limit of 10 lies above the 3 payers, so a
    // missing entry would show in the size.
    QCOMPARE(payers->page({.key = payers->layout().key(u"KeyUser"), .limit = 10}).size(), 3);
    QCOMPARE(m_presenter->fatalCount, 0);
}

T4E_TEST_GUILESS_MAIN(TestStoreOpening)
#include "tst_storeopening.moc"
