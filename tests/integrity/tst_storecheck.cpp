/*
 * Builds a small, correct store for each test, plants a fault behind the program's back and
 * compares what checkStore() reports with the expected lines. Files go by short names such as
 * "payers"; path(), label() and onServer() turn a name into its place, its FileLabel and the
 * engine that keeps it, so the same rows serve SQLite and PostgreSQL. plantFault() does the damage
 * and fingerprint(), taken before and after, shows whether the check wrote anything. init() has to
 * run first, because expected numbers such as "print row 6" follow from the data and selections it
 * makes.
 */
#include "core/integrity/storecheck.h"
#include "core/records/demodata.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/store/pgconnection.h"
#include "core/store/schema.h"
#include "support/plantedfaults.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using Kind = StoreProblem::Kind;

// Makes the enum usable as a column type of the test table and in QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(StoreProblem::Kind)

// The store check on the demonstration data with faults planted around the
// store: each is found and named, nothing is changed, and the repair
// mends the counters alone. Run on both engines (on PostgreSQL the faults
// are planted in the file's schema on the server, and the SQLite files'
// own damages give way to what can go wrong with a server's table).
class TestStoreCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanStoreChecksClean();
    void missingFilesThatMayBeMadeAreNoProblem();
    void plantedFaultsAreNamed_data();
    void plantedFaultsAreNamed();
    void repairMendsTheCountersAndLeavesTheRest();
    void refusedRepairWritesNothing();

private:
    QString path(const QString &file) const;
    static bool onServer(const QString &file);
    static FileLabel label(const QString &file);
    bool plantFault(const QString &file, const QString &sql, QString *error = nullptr) const;
    bool removeFile(const QString &file) const;
    bool fileExists(const QString &file) const;
    std::unique_ptr<PgConnection> server() const;
    QString withPaths(QString text) const;
    QStringList lines(const StoreCheck &check, Language language = Language::English) const;
    QByteArray fingerprint() const;

    // Replaced by init() before each test row, so a planted fault cannot reach the next one.
    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
};

// Turns a short name into the full path. Payers and recipients have their own locations; the rest
// are names in the program folder. An unknown name gives the bare folder, so a new file has to be
// added to the table first.
QString TestStoreCheck::path(const QString &file) const
{
    if (file == u"payers")
        return m_folders->locations.fileParent;
    if (file == u"recipients")
        return m_folders->locations.fileChild;
    const QHash<QString, QString> names{{u"tags"_s, u"TAGFILE_"_s},
                                        {u"sequence"_s, u"PrintOne45"_s},
                                        {u"users"_s, u"USERS"_s},
                                        {u"tagsets"_s, u"TAGSET_"_s},
                                        {u"lookup"_s, u"English.TPS"_s},
                                        {u"french"_s, u"French.TPS"_s},
                                        {u"transmitter"_s, u"Transmtr.TPS"_s},
                                        {u"positions"_s, u"TAGFILEP"_s}};
    return m_folders->locations.programDir + names.value(file);
}

// "%payers", "%recipients", ... in an expected line stand for the files' paths.
QString TestStoreCheck::withPaths(QString text) const
{
    for (const QString &file : {u"payers"_s, u"recipients"_s, u"tags"_s, u"sequence"_s, u"users"_s})
        text.replace(u'%' + file, path(file));
    // The slash is part of the replaced mark because programDir already ends in its separator:
    // path() too appends names to it directly.
    return text.replace(u"%work/"_s, m_folders->locations.programDir);
}

// The problem texts in the order in which the check reports them; comparing with an empty list
// therefore also prints any unexpected problem in the failure message.
QStringList TestStoreCheck::lines(const StoreCheck &check, Language language) const
{
    QStringList result;
    for (const StoreProblem &problem : check.problems)
        result << problem.text.in(language);
    return result;
}

FileLabel TestStoreCheck::label(const QString &file)
{
    const QHash<QString, FileLabel> labels{
        {u"payers"_s, FileLabel::Payer},         {u"recipients"_s, FileLabel::Employee},
        {u"tags"_s, FileLabel::TagFile},         {u"sequence"_s, FileLabel::PrintOne45},
        {u"users"_s, FileLabel::Users},          {u"tagsets"_s, FileLabel::TagSet},
        {u"positions"_s, FileLabel::TagFilePos}, {u"transmitter"_s, FileLabel::Transmitter}};
    // Both lookup files fall through to this default. fingerprint() asks for labels of server
    // files only, so the default does not come up there.
    return labels.value(file, FileLabel::Lookup);
}

// Whether the file is on the server when the test runs on PostgreSQL:
// all but the lookup files.
bool TestStoreCheck::onServer(const QString &file)
{
    return test::testEngine() == test::TestEngine::Postgres && file != u"lookup" && file != u"french";
}

// Opens a new connection for each call, owned by the caller. On failure it logs the reason and
// returns null, which callers have to test before use.
std::unique_ptr<PgConnection> TestStoreCheck::server() const
{
    QString error;
    std::unique_ptr<PgConnection> db = PgConnection::connect(m_folders->database->uri(), &error);
    if (!db)
        qWarning("%s", qPrintable(error));
    return db;
}

// Runs SQL on the file where the engine keeps it: the SQLite file, or the
// file's schema on the server, its table named as in the file.
bool TestStoreCheck::plantFault(const QString &file, const QString &sql, QString *error) const
{
    if (!onServer(file))
        return test::plantSql(path(file), sql, error);
    const std::unique_ptr<PgConnection> db = server();
    // The search path makes the unqualified table and index names in `sql` resolve to this file's
    // schema, so one statement can serve both engines. The setting ends with the connection, which
    // lives only for this call.
    const bool ok =
        db &&
        db->exec(u"SET search_path TO %1, t4e; %2"_s.arg(schema::quotedName(pgSchemaOf(path(file))), sql));
    // Without a connection there is no error text to fetch; server() has already logged that case.
    if (!ok && error && db)
        *error = db->errorText();
    return ok;
}

namespace {

// The first column of the first row of `sql` run with `value` bound where
// given, empty when it gives no row, nothing when the server refused it.
std::optional<QString> firstServerValue(PgConnection &db, const QString &sql, const QString &value = {})
{
    StoreStatement *query = db.prepare(sql);
    if (!query)
        return std::nullopt;
    // An empty value is not bound, so SQL containing a "?" must be given a value that is not
    // empty.
    if (!value.isEmpty())
        query->bind(1, value);
    // Three outcomes are kept apart: a row gives its first column, a statement that ends without
    // one gives an engaged but empty string, and a failure leaves the optional unset.
    const StoreStatement::Step step = query->step();
    std::optional<QString> first;
    if (step == StoreStatement::Step::Row)
        first = query->text(0);
    else if (step == StoreStatement::Step::Done)
        first = QString();
    // The text is taken out before the reset, which ends the statement's current row.
    query->reset();
    return first;
}

} // namespace

// On the server a file is a schema plus its row in t4e.files, and both have to go for it to count
// as missing.
bool TestStoreCheck::removeFile(const QString &file) const
{
    if (!onServer(file))
        return QFile::remove(path(file));
    const QString schemaName = pgSchemaOf(path(file));
    const std::unique_ptr<PgConnection> db = server();
    // A DELETE returns no row, so success shows as an engaged empty string, which counts as true
    // here; only a refused statement makes the result false.
    return db && db->exec(u"DROP SCHEMA %1 CASCADE"_s.arg(schema::quotedName(schemaName))) &&
           firstServerValue(*db, u"DELETE FROM t4e.files WHERE schema_name = ?"_s, schemaName);
}

bool TestStoreCheck::fileExists(const QString &file) const
{
    if (!onServer(file))
        return QFile::exists(path(file));
    const std::unique_ptr<PgConnection> db = server();
    // The count is cast to text because the helper reads text. The row in t4e.files decides, not
    // the schema itself.
    return db &&
           firstServerValue(*db, u"SELECT CAST(count(*) AS TEXT) FROM t4e.files WHERE schema_name = ?"_s,
                            pgSchemaOf(path(file))) != u"0"_s;
}

// Every record and key of the store, wherever the engine keeps them.
QByteArray TestStoreCheck::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One connection serves all the files. It stays null on SQLite, where onServer() is false for
    // each name and it is not touched.
    const std::unique_ptr<PgConnection> db =
        test::testEngine() == test::TestEngine::Postgres ? server() : nullptr;
    for (const QString &file : {u"payers"_s, u"recipients"_s, u"tags"_s, u"sequence"_s, u"users"_s,
                                u"tagsets"_s, u"positions"_s, u"transmitter"_s, u"lookup"_s, u"french"_s}) {
        // The name goes in first, so that a file without contents still leaves its mark, and the
        // same bytes under another name give another hash.
        hash.addData(file.toUtf8());
        if (onServer(file)) {
            const QString table = db->tableName(layoutOf(label(file)), pgSchemaOf(path(file)));
            const QString schemaName = pgSchemaOf(path(file));
            // The first query digests the rows in rowid order, so that the order in which the
            // server happens to return them does not matter; the second lists the index names. A
            // query that fails adds "absent", which lets a dropped table be compared before and
            // after like any other state.
            for (const QString &sql :
                 {u"SELECT coalesce(md5(string_agg(CAST(r AS text), '|' ORDER BY r.rowid)), '') FROM %1 r"_s
                      .arg(table),
                  u"SELECT coalesce(string_agg(indexname, ',' ORDER BY indexname), '') FROM pg_indexes "
                  u"WHERE schemaname = ?"_s})
                hash.addData(firstServerValue(*db, sql, sql.contains(u'?') ? schemaName : QString())
                                 .value_or(u"absent"_s)
                                 .toUtf8());
            continue;
        }
        // Local files are hashed byte for byte, so even a rewrite that leaves the records equal
        // would show.
        QFile f(path(file));
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result();
}

void TestStoreCheck::init()
{
    m_presenter.reset(); // before the next one installs itself
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_folders = std::make_unique<test::StoreFolders>();
    // The program does not make the lookup files itself, so they have to be copied in before
    // anything is checked.
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s})
        QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name,
                            m_folders->locations.programDir + name));

    // The demonstration data, and one selection of each kind that is right.
    RecordStore store(m_folders->provider());
    // Makes three payers with five recipients each: recipients 1 to 5 belong to payer 1, 11 to 15
    // to payer 3. The numbers in the expected lines rest on this.
    QVERIFY(makeDemoData(store, {}, u"2008"_s).ok);
    setTagUser(1);
    {
        TagStore tags(store);
        // One tag for payer 2 in job 7, one for payer 1 in job 501 and one for recipient 7 in job
        // 504, so that both payer tags and recipient tags are on file.
        QVERIFY(tags.tagRecord(7, 2, u"2"));
        QVERIFY(tags.tagRecord(501, 1, u"1"));
        QVERIFY(tags.tagRecord(504, 7, u""));
    }
    // Confirming payer 1 writes a print row for each of its five recipients; recipient 7 then
    // becomes the sixth, the "print row 6" of the planted faults.
    QCOMPARE(confirmPayerSelection(store, 501), 5);
    QCOMPARE(confirmRecipientSelection(store, 504), 1);
    // Opening makes those files that nothing has needed so far, so the check finds all ten, and
    // the tests can remove files that really exist.
    for (FileLabel label : allFileLabels()) {
        if (layoutOf(label).mayCreate && store.open(label))
            store.close(label);
    }
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestStoreCheck::cleanStoreChecksClean()
{
    const StoreCheck check = checkStore(m_folders->locations, false);
    QCOMPARE(lines(check), QStringList());
    QCOMPARE(check.filesChecked, 10);
    QVERIFY(check.skipped.isEmpty());
    const bool server = test::testEngine() == test::TestEngine::Postgres;
    // The two lookup files stay local on either engine, which leaves 8 of the 10 on the server.
    QCOMPARE(check.serverFiles, server ? 8 : 0);
    QCOMPARE(storeCheckSummary(check, false).english,
             u"10 files checked: no problem found."_s +
                 (server ? u" 8 of them are on the PostgreSQL server: their tables and keys were read; the "
                           u"server keeps its own storage sound."_s
                         : QString()));
    QCOMPARE(storeCheckSummary(check, false).french,
             u"10 fichiers vérifiés : aucun problème."_s +
                 (server ? u" 8 d'entre eux sont sur le serveur PostgreSQL : leurs tables et leurs clés ont "
                           u"été lues ; le serveur veille lui-même à l'intégrité de son stockage."_s
                         : QString()));
}

void TestStoreCheck::missingFilesThatMayBeMadeAreNoProblem()
{
    for (const QString &file : {u"tags"_s, u"sequence"_s, u"tagsets"_s, u"positions"_s, u"transmitter"_s})
        QVERIFY(removeFile(file));
    // Run with repair on, the stricter case: even then a missing file must not be created. Ten
    // files less the five removed leaves five checked.
    const StoreCheck check = checkStore(m_folders->locations, true);
    QCOMPARE(lines(check), QStringList());
    QCOMPARE(check.filesChecked, 5);
    QVERIFY(!fileExists(u"tags"_s)); // and nothing is made
    QVERIFY(!fileExists(u"transmitter"_s));
}

void TestStoreCheck::plantedFaultsAreNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("plant"); // SQL, or one of the damages below
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("expected"); // whole lines, or a line's start for damaged files

    // A fault planted the same way on either engine, or on one of them:
    // `serverPlant` is what the server gets instead ("" for none there), and
    // a fault of the SQLite file itself has no counterpart on a server.
    const bool server = test::testEngine() == test::TestEngine::Postgres;
    // Adds a row only if there is something to plant on this engine. Without `serverPlant` both
    // engines get `plant`; for files kept locally `serverPlant` is ignored.
    const auto row = [server](const char *name, const QString &file, const QString &plant, Kind kind,
                              const QStringList &expected, std::optional<QString> serverPlant = {}) {
        const QString planted = server && onServer(file) && serverPlant ? *serverPlant : plant;
        if (!planted.isEmpty())
            QTest::newRow(name) << file << planted << kind << expected;
    };
    // One change gives three lines: recipient 3 loses its payer, and payer 1, whose counters still
    // say 5, is left with 4 recipients and 4 slips.
    row("slip of a payer that does not exist", u"recipients"_s,
        u"UPDATE \"Employee\" SET \"PAYERAUTOINC\" = 77 WHERE \"AUTOINC\" = 3"_s, Kind::OrphanSlip,
        {u"%recipients: recipient 3 \"Singh, Luc N\": its payer 77 does not exist in %payers"_s,
         u"%payers: payer 1 \"Roy 1 Ltd\": NUMBERONFILE is 5, but 4 recipients are on file"_s,
         u"%payers: payer 1 \"Roy 1 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed"_s});
    row("recipients counted wrong", u"payers"_s,
        u"UPDATE \"Payer\" SET \"NUMBERONFILE\" = 9 WHERE \"AUTOINC\" = 2"_s, Kind::Counter,
        {u"%payers: payer 2 \"Singh 2 Ltd\": NUMBERONFILE is 9, but 5 recipients are on file"_s});
    // The recipient stays on file, so NUMBERONFILE remains right at 5 and only the count of slips
    // is off. Recipient 12 is one of payer 3's.
    row("slips counted wrong, a slip not printed", u"recipients"_s,
        u"UPDATE \"Employee\" SET \"PRINT_T4E\" = 0 WHERE \"AUTOINC\" = 12"_s, Kind::Counter,
        {u"%payers: payer 3 \"Tremblay 3 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed"_s});
    row("tag of a payer that does not exist", u"tags"_s,
        u"INSERT INTO \"TagFile_\" (\"USR\", \"TBL\", \"PTR\", \"VAL\") VALUES (1, 7, 42, '        42')"_s,
        Kind::DanglingRow, {u"%tags: tag of operator 1, job 7, record 42: payer 42 does not exist"_s});
    // The tagged payer 2 exists; it is the payer noted in the confirmed tag that does not.
    row("confirmed tag naming another payer that does not exist", u"tags"_s,
        u"UPDATE \"TagFile_\" SET \"PAYERAUTOINC\" = 8 WHERE \"TBL\" = 7"_s, Kind::DanglingRow,
        {u"%tags: tag of operator 1, job 7, record 2: payer 8 does not exist"_s});
    // The recipients end at 15, so 16 is the first number without a record. In job 504 the tagged
    // number is a recipient, in job 7 a payer.
    row("recipient tag of a print job", u"tags"_s,
        u"INSERT INTO \"TagFile_\" (\"USR\", \"TBL\", \"PTR\", \"VAL\") VALUES (1, 504, 16, '')"_s,
        Kind::DanglingRow, {u"%tags: tag of operator 1, job 504, record 16: recipient 16 does not exist"_s});
    row("tag of an operator that does not exist", u"tags"_s,
        u"UPDATE \"TagFile_\" SET \"USR\" = 5 WHERE \"TBL\" = 7"_s, Kind::DanglingRow,
        {u"%tags: tag of operator 5, job 7, record 2: operator 5 does not exist"_s});
    row("print row of a recipient that does not exist", u"sequence"_s,
        u"UPDATE \"PrintOne45\" SET \"RCPTAUTOINC\" = 99 WHERE \"TAGNUMBER\" = 504"_s, Kind::DanglingRow,
        {u"%sequence: print row 6 (operator 1, job 504): recipient 99 does not exist"_s});
    // The file's pages are altered directly in this row and the next two, which has no counterpart
    // on a server; the empty last argument drops them there. The expected text is just the start
    // of a line, as the rest is the engine's own wording.
    row("key entries out of order", u"payers"_s, u"misordered key"_s, Kind::Damaged,
        {u"%payers: damaged: "_s}, u""_s);
    row("key page overwritten", u"payers"_s, u"noise over key page"_s, Kind::Damaged,
        {u"%payers: damaged: "_s}, u""_s);
    row("record page overwritten", u"recipients"_s, u"noise over record page"_s, Kind::Unreadable,
        {u"%recipients: the file cannot be read: "_s}, u""_s);
    row("table dropped", u"recipients"_s, u"DROP TABLE \"Employee\""_s, Kind::Unreadable,
        {u"%recipients: the file cannot be read: "_s});
    row("not a database", u"users"_s, u"noise over header"_s, Kind::Unreadable,
        {u"%users: the file cannot be read: file is not a database (26)"_s}, u""_s);
    row("another program's database", u"users"_s, u"PRAGMA application_id = 7"_s, Kind::Unreadable,
        {u"%users: the file cannot be read: not a record file of this program"_s}, u""_s);
    // Planted only on the server, where the label in t4e.files can be made to contradict the
    // file's name.
    row("another file under its name", u"users"_s, u""_s, Kind::Unreadable,
        {u"%users: the file cannot be read: not laid out as a Users file: it holds the Payer file"_s},
        u"UPDATE t4e.files SET file_label = 'Payer' WHERE schema_name = 'USERS'"_s);
    row("a key dropped", u"tags"_s, u"DROP INDEX \"TagFile_:ValKey\""_s, Kind::Damaged,
        {u"%tags: damaged: key TagFile_:ValKey is missing or altered"_s});
    // The index keeps its name but is now unique and on one given column, so looking for the name
    // alone would not find the fault.
    row("a key made unique", u"payers"_s, u""_s, Kind::Damaged,
        {u"%payers: damaged: key Payer:KeySumName is missing or altered"_s},
        u"DROP INDEX \"Payer:KeySumName\"; "
        u"CREATE UNIQUE INDEX \"Payer:KeySumName\" ON \"Payer\" (\"SLIPNAME_01\")"_s);
    row("lookup file missing", u"lookup"_s, u"remove"_s, Kind::Unreadable,
        {u"%work/English.TPS: the file is missing, and the program does not make it"_s});
}

void TestStoreCheck::plantedFaultsAreNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, plant);
    QFETCH(Kind, kind);
    QFETCH(QStringList, expected);

    const QString target = path(file);
    // Texts that are not SQL name a damage done to the file itself; whatever matches no name here
    // is run as SQL, so a misspelt name fails as a bad statement.
    if (plant == u"misordered key") {
        QString error;
        QVERIFY2(test::plantMisorderedKey(
                     target, u"INSERT INTO Payer (SLIPNAME_01) VALUES ('Aaron'), ('Mia'), ('Zed')"_s, &error),
                 qPrintable(error));
    } else if (plant == u"noise over key page") {
        // Starts at 4096 - 64 = 4032, so the noise fills the last 64 bytes of a 4096-byte page.
        // SQLite stores cells from the end of a page, so this hits key entries and leaves the page
        // header readable.
        QVERIFY(test::overwritePage(target, test::rootPage(target, u"Payer:KeySumName"_s), 4096 - 64,
                                    QByteArray(64, '\x5A')));
    } else if (plant == u"noise over record page") {
        // Offset 0 holds the page's b-tree header, at most 12 bytes long, without which SQLite
        // cannot make sense of the page at all.
        QVERIFY(
            test::overwritePage(target, test::rootPage(target, u"Employee"_s), 0, QByteArray(12, '\xFF')));
    } else if (plant == u"noise over header") {
        // Page 1 begins with the signature by which SQLite recognises a database, hence the
        // expected "file is not a database".
        QVERIFY(test::overwritePage(target, 1, 0, "not an SQLite file"_ba));
    } else if (plant == u"remove") {
        QVERIFY(QFile::remove(target));
    } else {
        QString error;
        QVERIFY2(plantFault(file, plant, &error), qPrintable(error));
    }

    // Taken after the fault is planted, so that the comparison covers the check alone.
    const QByteArray before = fingerprint();
    const StoreCheck check = checkStore(m_folders->locations, false);
    QCOMPARE(fingerprint(), before); // a check changes nothing

    const QStringList found = lines(check);
    for (const QString &line : expected) {
        const QString wanted = withPaths(line);
        // An expected line ending in ": " is only the start of one, since the engine's message
        // follows; any other has to match in full.
        const bool whole = !wanted.endsWith(u": "_s);
        QVERIFY2(std::any_of(found.begin(), found.end(),
                             [&](const QString &f) { return whole ? f == wanted : f.startsWith(wanted); }),
                 qPrintable(u"missing \"%1\" in:\n%2"_s.arg(wanted, found.join(u'\n'))));
    }
    // Some faults bring problems of several kinds, so it is enough that one has the expected kind.
    // Unreadable is stricter: it must be reported exactly when it is the expected kind.
    QVERIFY(std::any_of(check.problems.begin(), check.problems.end(),
                        [&](const StoreProblem &p) { return p.kind == kind; }));
    QCOMPARE(check.anyUnreadable(), kind == Kind::Unreadable);
    // Each problem is one line, in both languages, naming the file.
    for (const StoreProblem &problem : check.problems) {
        QVERIFY2(!problem.text.english.contains(u'\n'), qPrintable(problem.text.english));
        // The part before the first ": " is the file's path, which both languages must share; the
        // next line makes sure that the rest was really translated.
        QVERIFY(problem.text.french.startsWith(problem.text.english.section(u": "_s, 0, 0) + u": "_s));
        QVERIFY(problem.text.french != problem.text.english);
    }
    // A damaged file is not read for the passes over several files.
    const bool readByPasses = QStringList{u"payers"_s, u"recipients"_s, u"users"_s, u"tags"_s}.contains(file);
    // A missing lookup file, for example, is Unreadable but takes no part in those passes, so
    // nothing is skipped; a damaged payer file counts as 1.
    QCOMPARE(check.skipped.size(),
             (kind == Kind::Damaged || kind == Kind::Unreadable) && readByPasses ? 1 : 0);
}

void TestStoreCheck::repairMendsTheCountersAndLeavesTheRest()
{
    QVERIFY(plantFault(u"recipients"_s,
                       u"UPDATE \"Employee\" SET \"PAYERAUTOINC\" = 77 WHERE \"AUTOINC\" = 3"_s));
    // Both counters of payer 3 are wrong, one too low and one too high, so the repair has to set
    // the true number rather than adjust in one direction.
    QVERIFY(plantFault(u"payers"_s, u"UPDATE \"Payer\" SET \"NUMBERONFILE\" = 0, \"NUMBERSLIPST4E\" = 9 "
                                    u"WHERE \"AUTOINC\" = 3"_s));
    QVERIFY(plantFault(
        u"tags"_s,
        u"INSERT INTO \"TagFile_\" (\"USR\", \"TBL\", \"PTR\", \"VAL\") VALUES (1, 7, 42, '42')"_s));

    const StoreCheck repaired = checkStore(m_folders->locations, true);
    QVERIFY(!repaired.repairFailed);
    // Payer 1 has two wrong counters because recipient 3 left it, and payer 3 has the two planted
    // above: four in all, with one orphan and one tag.
    QCOMPARE(repaired.problems.size(), 6); // an orphan, four counters, a tag
    // Repaired problems remain in the list and are only marked, so the summary can count 4
    // repaired and 6 - 4 = 2 left.
    for (const StoreProblem &problem : repaired.problems)
        QCOMPARE(problem.repaired, problem.kind == Kind::Counter);
    QCOMPARE(repaired.repairedCount(), 4);
    QVERIFY(storeCheckSummary(repaired, true)
                .english.startsWith(u"10 files checked: 6 problems found, 4 repaired, 2 left as found."_s));

    // The counters are the totals window's recount; orphan and tag stay.
    const StoreCheck after = checkStore(m_folders->locations, false);
    QCOMPARE(
        lines(after),
        (QStringList{
            withPaths(u"%recipients: recipient 3 \"Singh, Luc N\": its payer 77 does not exist in %payers"_s),
            withPaths(u"%tags: tag of operator 1, job 7, record 42: payer 42 does not exist"_s)}));
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    // On file and to be printed, for payers 1 to 3. Payer 1 gets 4 and not 5, because recipient 3
    // still names payer 77; payer 3 is back to 5 from 0 and 9.
    const QList<std::pair<qint64, qint64>> counters{{4, 4}, {5, 5}, {5, 5}};
    for (qint64 id = 1; id <= 3; ++id) {
        const std::optional<Record> payer = payers->fetchNumber(id);
        QVERIFY(payer);
        QCOMPARE(payer->number(pyr::NUMBERONFILE), counters[id - 1].first);
        QCOMPARE(payer->number(pyr::NUMBERSLIPST4E), counters[id - 1].second);
    }
    store.close(FileLabel::Payer);
}

void TestStoreCheck::refusedRepairWritesNothing()
{
    // The second payer's write fails: the first one's is undone with it.
    const bool server = test::testEngine() == test::TestEngine::Postgres;
    // The counters are zeroed before the trigger is made, as it would otherwise refuse the
    // planting itself. It lets payer 1 through and fails on payer 2, so one write has gone ahead
    // when the refusal comes.
    QVERIFY(plantFault(
        u"payers"_s,
        server ? u"UPDATE \"Payer\" SET \"NUMBERONFILE\" = 0;"
                 u"CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                 u"IF OLD.\"AUTOINC\" = 2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $f$;"
                 u"CREATE TRIGGER refuse BEFORE UPDATE ON \"Payer\" FOR EACH ROW "
                 u"EXECUTE FUNCTION refuse()"_s
               : u"UPDATE Payer SET NUMBERONFILE = 0;"
                 u"CREATE TRIGGER refuse BEFORE UPDATE ON Payer WHEN old.AUTOINC = 2 "
                 u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const QByteArray before = fingerprint();
    const StoreCheck check = checkStore(m_folders->locations, true);
    QVERIFY(check.repairFailed);
    QCOMPARE(check.repairedCount(), 0);
    // One wrong NUMBERONFILE for each of the three payers; they are still reported, though none is
    // marked as repaired.
    QCOMPARE(check.problems.size(), 3);
    // The hash equals the one from before the check, so payer 1's write did not survive the
    // failure.
    QCOMPARE(fingerprint(), before);
    QVERIFY(!m_presenter->shown.isEmpty()); // the store said why
}

// Uses the main function for tests without a GUI, as only the store is exercised here and no
// widget is made.
T4E_TEST_GUILESS_MAIN(TestStoreCheck)
#include "tst_storecheck.moc"
