#include "core/store/storeengine.h"
#include "support/clirunner.h"
#include "support/pdftext.h"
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
    void copyThereAndBackKeepsTheFiling();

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

// A data directory's records copied SQLite -> PostgreSQL -> SQLite: each of
// the three files the same bytes; a copy into a target that holds records
// already is refused and writes nothing.
void TestCliServer::copyThereAndBackKeepsTheFiling()
{
    const QString sqlite = m_dir->filePath(u"first"_s);
    const QString server = m_dir->filePath(u"server"_s);
    const QString back = m_dir->filePath(u"back"_s);
    const auto in = [this](const QString &data, const QStringList &arguments) {
        return test::runCli(
            QStringLiteral(T4E_CLI_PATH),
            QStringList{u"--workdir"_s, m_folders.work, u"--config"_s, m_folders.config, u"--data"_s, data} +
                arguments);
    };
    QCOMPARE(in(sqlite, {u"init"_s}).exitCode, 0);
    QCOMPARE(in(sqlite, {u"demo"_s, u"--payers"_s, u"3"_s, u"--recipients"_s, u"5"_s, u"--seed"_s, u"7"_s})
                 .exitCode,
             0);
    QCOMPARE(in(server, {u"init"_s, u"--store"_s, m_database->uri()}).exitCode, 0);
    // The operator and transmitter the filing names, on the server too.
    QCOMPARE(in(server, {u"demo"_s, u"--payers"_s, u"0"_s, u"--seed"_s, u"7"_s}).exitCode, 0);
    QCOMPARE(in(back, {u"init"_s}).exitCode, 0);

    const test::CliRun there = in(sqlite, {u"store"_s, u"copy"_s, u"--to"_s, server});
    QVERIFY2(there.exitCode == 0, qPrintable(there.err));
    QVERIFY2(there.err.contains(u"3 payers and 15 recipients"_s), qPrintable(there.err));
    const test::CliRun again = in(sqlite, {u"store"_s, u"copy"_s, u"--to"_s, server});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(u"nothing was copied"_s), qPrintable(again.err));
    const test::CliRun home = in(server, {u"store"_s, u"copy"_s, u"--to"_s, back});
    QVERIFY2(home.exitCode == 0, qPrintable(home.err));
    // The store check reads the server's files, and says what it left to the server.
    const test::CliRun checked = in(server, {u"store"_s, u"check"_s});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.err + checked.out));
    QVERIFY2(checked.err.contains(u"no problem found. 8 of them are on the PostgreSQL server"_s),
             qPrintable(checked.err));

    QList<QByteArray> filings;
    for (const QString &data : {sqlite, server, back}) {
        const test::CliRun filed =
            in(data, {u"file"_s, u"--payers"_s, u"all"_s, u"--random"_s, u"48213377"_s});
        QVERIFY2(filed.exitCode == 0, qPrintable(filed.err));
        QFile xml(filed.out.trimmed());
        QVERIFY(xml.open(QIODevice::ReadOnly));
        filings << xml.readAll();
    }
    QVERIFY(filings[0].contains("<summ_cnt>000003</summ_cnt>"));
    QCOMPARE(filings[1], filings[0]);
    QCOMPARE(filings[2], filings[0]);

    // The other jobs read the records as on SQLite: the same text. A PDF
    // job's pages are compared as pdftotext reads them.
    const QList<QStringList> jobs{
        {u"check"_s, u"--payers"_s, u"all"_s, u"--format"_s, u"json"_s},
        {u"report"_s, u"recon"_s, u"--by"_s, u"name"_s, u"--payers"_s, u"all"_s, u"--columns"_s,
         u"500,501,506"_s},
        {u"report"_s, u"audit"_s, u"--payers"_s, u"all"_s},
        {u"report"_s, u"payer-status"_s, u"--by"_s, u"identifier"_s},
        {u"report"_s, u"recipient-list"_s, u"--by"_s, u"name"_s, u"--payers"_s, u"all"_s},
        {u"slips"_s, u"--payers"_s, u"all"_s, u"--copies"_s, u"rcpt,govt"_s},
        // From the sheet's first place each time: the place a run ends on is
        // kept in the print settings, which both data directories share here.
        {u"labels"_s, u"payer"_s, u"--payers"_s, u"all"_s, u"--t4e"_s, u"--skip"_s, u"0"_s},
        {u"labels"_s, u"recipient"_s, u"--payers"_s, u"1"_s, u"--onfile"_s, u"--skip"_s, u"0"_s},
    };
    for (const QStringList &job : jobs) {
        const bool pdf = job.first() != u"check";
        QStringList texts;
        for (const QString &data : {sqlite, server}) {
            const QString file = m_dir->filePath(u"job.pdf"_s);
            const test::CliRun ran = in(data, pdf ? job + QStringList{u"--pdf"_s, file} : job);
            QVERIFY2(ran.exitCode == 0, qPrintable(job.join(u' ') + u": "_s + ran.err));
            // The time a report was printed is the one line that may differ.
            static const QRegularExpression clock(u"\\b\\d{1,2}:\\d\\d:\\d\\d\\b"_s);
            texts << (pdf ? test::popplerOutput(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s})
                                .replace(clock, u"TIME"_s)
                          : ran.out + ran.err);
            QFile::remove(file);
        }
        QVERIFY2(texts[0].size() > 40, qPrintable(job.join(u' ') + u": "_s + texts[0]));
        QCOMPARE(texts[1], texts[0]);
    }
}

T4E_TEST_MAIN(TestCliServer)
#include "tst_cliserver.moc"
