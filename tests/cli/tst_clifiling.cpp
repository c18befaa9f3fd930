/*
 * Tests the file command from the outside: the XML it produces, the arguments it refuses, the lock
 * it takes on the working folder, and the progress and PDF reports that go with it. A successful
 * run prints the path of the XML file on standard output, and the tests follow that path to the
 * result. The fixed-format file TERCTTAX.001 serves as a sign of work done: where the job has to
 * stop before writing, several tests check that it is absent. init makes new demo data for each
 * case, so no earlier filing can blur that sign.
 */
#include "support/clirunner.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// t4e-cli file on the demo data: the filing job without windows.
class TestCliFiling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void demoFilingValidates();
    void refusals_data();
    void refusals();
    void busyWorkingFolder();
    void storeErrorsReleaseTheLock_data();
    void storeErrorsReleaseTheLock();
    void readOnlyWorkingFolder_data();
    void readOnlyWorkingFolder();
    void progressInTheInterfaceLanguage_data();
    void progressInTheInterfaceLanguage();
    void reportsIntoOnePdf();
    void reportsPdfNotWritable();

private:
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliFiling::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Three payers with four recipients each; the counts of returns and summaries below rest on
    // the three.
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"3"_s, u"--recipients"_s, u"4"_s}).exitCode, 0);
}

void TestCliFiling::demoFilingValidates()
{
    const CliRun run =
        cli({u"file"_s, u"--payers"_s, u"all"_s, u"--random"_s, u"48213377"_s, u"--submission"_s, u"42"_s});
    QCOMPARE(run.exitCode, 0);
    const QString path = run.out.trimmed();
    // The file name holds the random number and the submission number padded to three digits, so
    // 42 becomes 042.
    QCOMPARE(path, QDir(m_dir->filePath(u"work"_s)).filePath(u"T4E-2008-48213377-042.xml"_s));
    QFile xml(path);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    // The count is padded to six digits, so a bare 3 would not match.
    QVERIFY(bytes.contains("<summ_cnt>000003</summ_cnt>"));
    QVERIFY(bytes.contains("<sbmt_ref_id>48213377</sbmt_ref_id>"));
    QCOMPARE(bytes.count("<Return>"), 3);

    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, u"--schema"_s,
                              QStringLiteral(T4E_CRA_SCHEMA_DIR "/layout-topologie.xsd"), path});
    // False also when xmllint is not installed, which fails the test.
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

    // One payer of the three, with a drawn number.
    const CliRun one = cli({u"file"_s, u"--payers"_s, u"2"_s});
    QCOMPARE(one.exitCode, 0);
    // A drawn number has eight digits and does not begin with 0. Without --submission the number
    // is 1, hence 001.
    QVERIFY(QRegularExpression(u"T4E-2008-[1-9]\\d{7}-001\\.xml$"_s).match(one.out.trimmed()).hasMatch());
    QFile second(one.out.trimmed());
    QVERIFY(second.open(QIODevice::ReadOnly));
    QVERIFY(second.readAll().contains("<summ_cnt>000001</summ_cnt>"));
}

void TestCliFiling::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Exit code 2 goes with the usage line, for a command that is put together wrongly; 1 goes
    // with a message about a value that is refused.
    QTest::newRow("no payers") << QStringList{u"--random"_s, u"48213377"_s} << 2 << u"file --payers IDS"_s;
    QTest::newRow("payers not numbers")
        << QStringList{u"--payers"_s, u"1,x"_s} << 2 << u"file --payers IDS"_s;
    // Payer 1 exists, but one unknown number refuses the whole list, so no partial filing is made.
    QTest::newRow("unknown payer") << QStringList{u"--payers"_s, u"1,99"_s} << 1
                                   << u"There is no payer 99."_s;
    QTest::newRow("placeholder number") << QStringList{u"--payers"_s, u"1"_s, u"--random"_s, u"12345678"_s}
                                        << 1 << u"the random number must be a drawn eight-digit number"_s;
    // 0 and 256 lie just outside the accepted range of 1 to 255.
    QTest::newRow("submission 0") << QStringList{u"--payers"_s, u"1"_s, u"--submission"_s, u"0"_s} << 1
                                  << u"the submission number must be from 1 to 255"_s;
    QTest::newRow("submission 256") << QStringList{u"--payers"_s, u"1"_s, u"--submission"_s, u"256"_s} << 1
                                    << u"the submission number must be from 1 to 255"_s;
    // An empty file name counts as a missing one and gives the usage line.
    QTest::newRow("reports without a file")
        << QStringList{u"--payers"_s, u"1"_s, u"--reports"_s, u""_s} << 2 << u"file --payers IDS"_s;
    // Two report files are refused as a usage error, not settled by taking the first or the last.
    QTest::newRow("reports twice") << QStringList{u"--payers"_s, u"1"_s,         u"--reports"_s,
                                                  u"a.pdf"_s,    u"--reports"_s, u"b.pdf"_s}
                                   << 2 << u"file --payers IDS"_s;
}

void TestCliFiling::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const CliRun run = cli(QStringList{u"file"_s} + arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // The demo data holds no filing, so this file could only come from the run that was refused.
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)));
}

void TestCliFiling::busyWorkingFolder()
{
    // This process holds the filing lock of the working folder.
    QLockFile lock(m_dir->filePath(u"work/TERCTTAX.lck"_s));
    // A timeout of 0 tries once without waiting. The command must find the lock taken by a process
    // that is still running, or it could treat the lock as left over.
    QVERIFY(lock.tryLock(0));
    const CliRun run = cli({u"--lang"_s, u"fr"_s, u"file"_s, u"--payers"_s, u"all"_s});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"Un fichier de production est déjà en cours de création"_s),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)));
    lock.unlock();
    // The same filing works once the lock is gone, which shows that the lock alone stood in its
    // way.
    QCOMPARE(cli({u"file"_s, u"--payers"_s, u"all"_s}).exitCode, 0);
}

void TestCliFiling::storeErrorsReleaseTheLock_data()
{
    QTest::addColumn<QString>("damaged");
    // The two files are read at different stages, so the lock is tested on two separate ways out
    // of the job.
    QTest::newRow("recipient file, read by the fixed-format pass") << u"T4EC080.TPS"_s;
    QTest::newRow("tag file, read by the selection") << u"TAGFILE_"_s;
}

// A file the job cannot open ends the program after its message; the
// filing lock goes with it, so that no station is refused afterwards.
void TestCliFiling::storeErrorsReleaseTheLock()
{
    QFETCH(QString, damaged);
    const QString path = m_dir->filePath(u"work/"_s + damaged);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file keeps its name but holds no valid header, so it is found and then fails to open as
    // a data file.
    file.write(QByteArray(8192, 'x'));
    file.close();

    const CliRun run = cli({u"file"_s, u"--payers"_s, u"all"_s});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(path + u" could not be opened"_s), qPrintable(run.err));
    // QLockFile deletes its file when it is released. A program that ended without releasing it
    // would leave the file behind.
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.lck"_s)));
}

void TestCliFiling::readOnlyWorkingFolder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("message");
    // %1 stays in the row and is filled in by the test, since the folder's path is not known until
    // init has run.
    QTest::newRow("English") << u"en"_s << u"The working folder %1 cannot be written"_s;
    QTest::newRow("French") << u"fr"_s << u"Le dossier de travail %1 n'est pas accessible en écriture"_s;
}

// A working folder the job may not write in is named as such, not taken
// for another filing under way.
void TestCliFiling::readOnlyWorkingFolder()
{
    QFETCH(QString, language);
    QFETCH(QString, message);
    // As root, permissions do not stop a write: the run drops to an
    // unprivileged user instead.
    QString program = QStringLiteral(T4E_CLI_PATH);
    QStringList prefix;
    // The ids are given as numbers, so no user or group of a certain name is needed. The
    // supplementary groups are cleared so that none of root's groups can grant access.
    if (geteuid() == 0) {
        if (QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
            QSKIP("running as root and setpriv is not installed: cannot run without write access");
        // setpriv runs what follows its options, so the program's path moves from the command into
        // the arguments.
        prefix = {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, program};
        program = u"setpriv"_s;
    }
    const QString work = m_dir->filePath(u"work"_s);
    const QString config = m_dir->filePath(u"config"_s);
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // QTemporaryDir creates its folder for the owner alone. The other user must be able to pass
    // through it to reach work and config.
    QVERIFY(QFile::setPermissions(m_dir->path(), everyone));
    // The config folder and its files stay writable, so that a refusal can only be about the
    // working folder.
    QVERIFY(QFile::setPermissions(config, everyone | writable));
    for (const QString &name : QDir(config).entryList(QDir::Files))
        QVERIFY(QFile::setPermissions(config + u'/' + name, everyone | writable));
    QVERIFY(QFile::setPermissions(work, everyone));
    // A failed check returns from the function at once; the guard gives the owner write access
    // back on that path too.
    const auto restore =
        qScopeGuard([&] { QFile::setPermissions(work, everyone | QFileDevice::WriteOwner); });

    // runCli is called directly because the program to start may be setpriv, and the folder
    // options then have to follow the program's path.
    const CliRun run = t4e::test::runCli(program, prefix + QStringList{u"--workdir"_s, work, u"--config"_s,
                                                                       config, u"--lang"_s, language,
                                                                       u"file"_s, u"--payers"_s, u"all"_s});
    QCOMPARE(run.exitCode, 3);
    // The message shows the path in its cleaned form, so the expected text is cleaned the same
    // way.
    QVERIFY2(run.err.contains(message.arg(QDir::cleanPath(work))), qPrintable(run.err));
    // A lock file that cannot be created must not be reported as a lock held by someone else. Both
    // languages are checked in both rows.
    QVERIFY2(!run.err.contains(u"being made already"_s) && !run.err.contains(u"déjà en cours"_s),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)));
}

void TestCliFiling::progressInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("English") << u"en"_s << u"Processing Records"_s;
    QTest::newRow("French") << u"fr"_s << u"Traitement des enregistrements"_s;
}

// Both passes, the fixed-format file and the XML file, report their
// progress under the title of the filing's progress window.
void TestCliFiling::progressInTheInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    const CliRun run = cli({u"--lang"_s, language, u"file"_s, u"--payers"_s, u"all"_s});
    QCOMPARE(run.exitCode, 0);
    // Exactly one 100% line for each of the two passes: a pass that stays silent or reports its
    // end twice fails. arg replaces only %1; the last percent sign has no digit after it and is
    // left alone.
    QVERIFY2(run.err.count(u"t4e-cli: %1: 100%"_s.arg(title)) == 2, qPrintable(run.err));
}

// The three reports in their order in one PDF, the path read from the folder
// the command was started in; the filing beside it is as without them.
void TestCliFiling::reportsIntoOnePdf()
{
    const t4e::test::CliFolders folders = t4e::test::CliFolders::below(m_dir->path());
    const CliRun run =
        t4e::test::runCli(QStringLiteral(T4E_CLI_PATH),
                          folders.options() + QStringList{u"file"_s, u"--payers"_s, u"all"_s, u"--random"_s,
                                                          u"48213377"_s, u"--reports"_s, u"reports.pdf"_s},
                          QProcessEnvironment::systemEnvironment(), m_dir->path());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.trimmed(), QDir(m_dir->filePath(u"work"_s)).filePath(u"T4E-2008-48213377-001.xml"_s));
    QFile xml(run.out.trimmed());
    QVERIFY(xml.open(QIODevice::ReadOnly));
    QVERIFY(xml.readAll().contains("<summ_cnt>000003</summ_cnt>"));
    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, u"--schema"_s,
                              QStringLiteral(T4E_CRA_SCHEMA_DIR "/layout-topologie.xsd"), run.out.trimmed()});
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

    const QString pdf = m_dir->filePath(u"reports.pdf"_s);
    QCOMPARE(t4e::test::pdfPageCount(pdf), 4);
    const auto words = t4e::test::pdfWords(pdf);
    const auto pageOf = [&words](const QString &text) {
        const t4e::test::PdfWord *word = t4e::test::findWord(words, text);
        // Pages count from 1, so 0 for a word that is not found matches none of the pages expected
        // below.
        return word ? word->page : 0;
    };
    // One telling word per page pins the order of the reports; the XML file's name must appear in
    // them as well.
    QCOMPARE(pageOf(u"Internal"_s), 1);
    QCOMPARE(pageOf(u"Magentic"_s), 2);
    QCOMPARE(pageOf(u"Tilvo"_s), 3);
    QCOMPARE(pageOf(u"T4E-2008-48213377-001.xml"_s), 3);
    QCOMPARE(pageOf(u"Internet"_s), 4);
    // Three summaries in the footers of both lists.
    int summaries = 0;
    // Starts at 1 because each step looks at the word before. The comparison adds 1 for every "3"
    // directly followed by "Summaries".
    for (std::size_t i = 1; i < words.size(); ++i)
        summaries += words[i].text == u"Summaries" && words[i - 1].text == u"3";
    QCOMPARE(summaries, 2);
}

void TestCliFiling::reportsPdfNotWritable()
{
    const CliRun run = cli({u"file"_s, u"--payers"_s, u"all"_s, u"--reports"_s,
                            m_dir->filePath(u"no such folder/reports.pdf"_s)});
    // The failed PDF alone decides the exit code, although the filing succeeded.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(u"no such folder/reports.pdf"_s), qPrintable(run.err));
    // The filing itself was made and says where it is.
    QVERIFY(QFile::exists(run.out.trimmed()));
}

T4E_TEST_GUILESS_MAIN(TestCliFiling)
#include "tst_clifiling.moc"
