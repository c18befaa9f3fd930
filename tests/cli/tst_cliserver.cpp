#include "core/store/storeengine.h"
#include "support/clirunner.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// t4e-cli init --store on the test server: a data directory is prepared on
// a database, or refused with its reason and left as it was.
class TestCliServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initPreparesTheDatabase();
    void initRefuses_data();
    void initRefuses();

private:
    test::CliRun run(const QStringList &arguments);
    QString connectionFile() const { return m_folders.data + u'/' + QLatin1StringView(kServerFileName); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::TestDatabase> m_database;
    test::CliFolders m_folders;
};

void TestCliServer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folders = test::CliFolders::below(m_dir->path());
    m_folders.data = m_dir->filePath(u"data"_s);
    m_database = std::make_unique<test::TestDatabase>();
    QVERIFY2(m_database->isReady(), qPrintable(m_database->failure()));
}

void TestCliServer::cleanup()
{
    m_database.reset();
    m_dir.reset();
}

test::CliRun TestCliServer::run(const QStringList &arguments)
{
    return test::runCli(QStringLiteral(T4E_CLI_PATH), m_folders.options() + arguments);
}

void TestCliServer::initPreparesTheDatabase()
{
    const test::CliRun made = run({u"init"_s, u"--store"_s, m_database->uri()});
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    QFile file(connectionFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(m_database->uri().toUtf8()));
    // No SQLite file of the data directory: its records are on the server.
    QVERIFY(!QFile::exists(m_folders.data + u"/T4EP080.TPS"_s));

    const test::CliRun added = run({u"payer"_s, u"add"_s, u"SLIPNAME_01=Acme Ltd"_s});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));
    QCOMPARE(added.out.trimmed(), u"1"_s);
    QVERIFY(run({u"payer"_s, u"list"_s}).out.contains(u"Acme Ltd"_s));

    // Again with the same database: harmless, and the payer is still there.
    QCOMPARE(run({u"init"_s, u"--store"_s, m_database->uri()}).exitCode, 0);
    QVERIFY(run({u"payer"_s, u"list"_s}).out.contains(u"Acme Ltd"_s));
    // Another database is refused: the data directory names one already.
    const test::CliRun other = run({u"init"_s, u"--store"_s, m_database->uri() + u"x"_s});
    QCOMPARE(other.exitCode, 1);
    QVERIFY2(other.err.contains(u"another database"_s), qPrintable(other.err));
}

void TestCliServer::initRefuses_data()
{
    QTest::addColumn<QString>("uri"); // "%1": the test database's URI
    QTest::addColumn<bool>("sqliteFiles");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("a password in the URI") << u"%1&password=secret"_s << false << 1 << u"holds a password"_s;
    QTest::newRow("not a connection string") << u"host=x bogus"_s << false << 1 << u"cannot be read"_s;
    QTest::newRow("a role the server does not know")
        << u"%1&user=no_such_role"_s << false << 3 << u"no_such_role"_s;
    QTest::newRow("records in SQLite files already") << u"%1"_s << true << 1 << u"store copy"_s;
}

void TestCliServer::initRefuses()
{
    QFETCH(QString, uri);
    QFETCH(bool, sqliteFiles);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (sqliteFiles) {
        QCOMPARE(run({u"init"_s}).exitCode, 0);
        QCOMPARE(run({u"payer"_s, u"add"_s, u"SLIPNAME_01=On file"_s}).exitCode, 0);
    }
    const test::CliRun refused = run({u"init"_s, u"--store"_s, uri.replace(u"%1"_s, m_database->uri())});
    QCOMPARE(refused.exitCode, exitCode);
    QVERIFY2(refused.err.contains(message), qPrintable(refused.err));
    QVERIFY(!refused.err.contains(u"secret"_s)); // a password is never shown back
    QVERIFY(!QFile::exists(connectionFile()));
    if (sqliteFiles)
        QVERIFY(run({u"payer"_s, u"list"_s}).out.contains(u"On file"_s));
}

T4E_TEST_MAIN(TestCliServer)
#include "tst_cliserver.moc"
