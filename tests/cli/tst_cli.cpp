/*
 * Starts t4e-cli as a separate process and judges it by its exit code, its two output streams and
 * the files it leaves on disk. Every test gets a new temporary folder from init() and starts the
 * program through run(), which settles the environment the process sees. Tests that need a
 * starting state build it first, as an ini file, as rows written straight into a record file with
 * SQLite, or as noise over an index page. Each run is a new process, so whatever a second run
 * knows of the first comes from the working, settings or data folder. That makes the order of runs
 * within a test matter.
 */
#include "core/store/collation.h"
#include "support/clirunner.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// t4e-cli run as a user would: a process of its own with its own folders.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each row of one driven by
    // data, so rows never see each other's files.
    void init();
    void firstRunWritesTheDataPath();
    void handEditedDataPathIsMended();
    void otherProgramsSettingsSurvive();
    void languageKeyDoesNotChangeTheStart();
    void frenchRunUsesTheFrenchTexts();
    void usageErrors_data();
    void usageErrors();
    void helpNamesTheCommands();
    void onlyCommandsThatDrawPagesLoadQtGraphics_data();
    void onlyCommandsThatDrawPagesLoadQtGraphics();
    void configFolderFromEnvironment();
    void relativeFoldersAreTakenFromWhereItStarted();
    void initCreatesTheStoreFiles();
    void initFailsWithoutTheLookupFiles_data();
    void initFailsWithoutTheLookupFiles();
    void initMakesAMissingDataFolder_data();
    void initMakesAMissingDataFolder();
    void operatorOption();
    void corruptKeyPagesAreFoundByTheNextStation();
    void fullCheckRunsAfterAChange_data();
    void fullCheckRunsAfterAChange();

private:
    using Run = t4e::test::CliRun;
    // An empty `environment` stands for the tester's own one, and an empty `startFolder` is passed
    // on as it is. Only what the caller puts in `environment` can give the program a
    // T4E_CONFIG_DIR.
    Run run(const QStringList &arguments, const QProcessEnvironment &environment = {},
            const QString &startFolder = {});

    // Owns the folder that all the other paths of a test lie in. Deleting the object removes the
    // folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // This and m_config are only paths: init() creates neither folder, so a test that finds files
    // there shows that the program, or the test's own set-up, made them.
    QString m_work;
    QString m_config;
};

// Assigning the new pointer destroys the previous test's folder, so nothing may hold on to a path
// from an earlier test.
void TestCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_work = m_dir->filePath(u"work"_s);
    m_config = m_dir->filePath(u"config"_s);
}

TestCli::Run TestCli::run(const QStringList &arguments, const QProcessEnvironment &environment,
                          const QString &startFolder)
{
    // The check below looks at the caller's argument and not at the merged copy. A T4E_CONFIG_DIR
    // set in the tester's shell is therefore dropped when no environment was given, while one that
    // a test inserted itself is kept.
    QProcessEnvironment env = environment.isEmpty() ? QProcessEnvironment::systemEnvironment() : environment;
    if (!environment.contains(u"T4E_CONFIG_DIR"_s))
        env.remove(u"T4E_CONFIG_DIR"_s);
    return t4e::test::runCli(QStringLiteral(T4E_CLI_PATH), arguments, env, startFolder);
}

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// with the expected bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes are flushed when `file` closes at the end of the function, before the caller starts
// the program. QVERIFY returns from this helper alone: a failure is recorded, but the calling test
// goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Noise over the first page of the payer name key's index; with
// `keepStamp`, the file keeps its size, header and modification time, as
// if nothing had written it.
void damageKeyPage(const QString &payers, bool keepStamp = false)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(payers.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    // SQLite keeps the number of each index's first page in its schema table, so the page is
    // looked up and not assumed.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'Payer:KeySumName'", -1,
                       &statement, nullptr);
    QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
    const int page = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The keyword `struct` is needed because the function stat() hides the type of the same name.
    // The times are read before the damage is written, as they could not be recovered afterwards.
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(payers).constData(), &before), 0);
    QFile file(payers);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, and the sum takes pages of 4096 bytes. For page 5 the noise
    // starts at 4 * 4096 + 8 = 16392, which leaves the first eight bytes of the page as they were.
    QVERIFY(file.seek(qint64(page - 1) * 4096 + 8));
    file.write(QByteArray(512, '\x5A'));
    // The file must be closed before its times are set back: a later flush would stamp it with the
    // current time again.
    file.close();
    if (keepStamp) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(payers).constData(), times, 0), 0);
    }
}

} // namespace

// With no settings file and no --data, the data path falls back to the working folder. It is
// stored with a closing slash, while the status text shows the folder without one.
void TestCli::firstRunWritesTheDataPath()
{
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
    QCOMPARE(readAll(m_config + u"/Tilvo.ini"_s),
             ("[Initialization]\nDataPathT4E08=" + m_work.toUtf8() + "/\n"));
    QCOMPARE(result.field(u"DataPath"_s), m_work + u'/');
    QCOMPARE(result.field(u"DefaultProv"_s), u"BC"_s);
    QCOMPARE(result.field(u"StatusDataDir"_s), u"Data Dir = "_s + m_work);
    QVERIFY(QDir(m_work).exists());
}

// The stored path lacks its closing slash. The program must add it before joining file names, or
// FileParent would read "clientsT4EP080.TPS", and it must write the mended path back. The folder
// itself is never created here, and status still succeeds.
void TestCli::handEditedDataPathIsMended()
{
    const QString data = m_dir->filePath(u"clients"_s);
    writeAll(m_config + u"/Tilvo.ini"_s, "[Initialization]\nDataPathT4E08=" + data.toUtf8() + "\n");
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.field(u"DataPath"_s), data + u'/');
    QCOMPARE(result.field(u"FileParent"_s), data + u"/T4EP080.TPS"_s);
    QCOMPARE(readAll(m_config + u"/Tilvo.ini"_s), "[Initialization]\nDataPathT4E08=" + data.toUtf8() + "/\n");
}

void TestCli::otherProgramsSettingsSurvive()
{
    // Each oddity is there to be preserved byte for byte: the comment, the CRLF line ends, the
    // spaces around a value, the section name in lower case and the key of another year.
    const QByteArray before = "; shared by the office's programs\r\n"
                              "[Payroll]\r\n"
                              "  Path = C:\\PAY  \r\n"
                              "\r\n"
                              "[initialization]\r\n"
                              "datapatht4e07=/office/2007/\r\n"
                              "Other Key=kept\r\n"
                              "\r\n"
                              "[Zed]\r\n"
                              "z=26\r\n";
    writeAll(m_config + u"/Tilvo.ini"_s, before);
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.exitCode, 0);
    QByteArray expected = before;
    // The new key goes after the last key of the existing section, before the blank line, and
    // takes the file's CRLF ends. The section is found although its name is written in lower case,
    // so no second [Initialization] appears.
    expected.replace("Other Key=kept\r\n", "Other Key=kept\r\nDataPathT4E08=" + m_work.toUtf8() + "/\r\n");
    QCOMPARE(readAll(m_config + u"/Tilvo.ini"_s), expected);
}

// A Language key in the settings file is not what selects French: without --lang the run stays
// English. The next test shows the option that does.
void TestCli::languageKeyDoesNotChangeTheStart()
{
    writeAll(m_config + u"/Tilvo.ini"_s, "[Global]\nLanguage=1\n");
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.field(u"LanguageIsFrench"_s), u"0"_s);
    QCOMPARE(result.field(u"LookupFile"_s), u"English.TPS"_s);
}

void TestCli::frenchRunUsesTheFrenchTexts()
{
    const Run result =
        run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--lang"_s, u"fr"_s, u"status"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.field(u"LanguageIsFrench"_s), u"1"_s);
    QCOMPARE(result.field(u"LookupFile"_s), u"French.TPS"_s);
    QCOMPARE(result.field(u"StatusDataDir"_s), u"Répertoire = "_s + m_work);
}

// Each message is a fragment looked for in the error output, so a row fixes the wording only as
// far as it quotes it.
void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << u"Usage: t4e-cli"_s;
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s} << u"unknown command \"frobnicate\""_s;
    QTest::newRow("unknown option") << QStringList{u"--colour"_s, u"status"_s} << u"colour"_s;
    QTest::newRow("bad language") << QStringList{u"--lang"_s, u"de"_s, u"status"_s}
                                  << u"--lang takes en or fr"_s;
    QTest::newRow("status with arguments") << QStringList{u"status"_s, u"x"_s} << u"no arguments"_s;
    // store copy runs in tst_cliserver; without its target it is refused here.
    QTest::newRow("store copy without its target")
        << QStringList{u"store"_s, u"copy"_s} << u"store copy --to DIR"_s;
    QTest::newRow("store copy with another option")
        << QStringList{u"store"_s, u"copy"_s, u"--into"_s, u"x"_s} << u"store copy --to DIR"_s;
}

// The folder options come first in every row, so even "no command" passes some arguments. Exit
// code 2 is kept for a command line that cannot be accepted, apart from 1 and 3, which other tests
// expect from commands that were understood but failed.
void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(QStringList{u"--workdir"_s, m_work, u"--config"_s, m_config} + arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

// Help that was asked for goes to standard output with exit code 0, while the usage text for a
// missing command goes to standard error with 2. No folders are passed.
void TestCli::helpNamesTheCommands()
{
    const Run help = run({u"--help"_s});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains(u"Usage: t4e-cli"_s));
    QVERIFY(help.out.contains(
        u"slips (--payers IDS or --recipients IDS) --copies LIST (--pdf FILE or --printer NAME)"_s));
    for (const QString &command :
         {u"init [--store URI]"_s, u"store copy --to DIR"_s,
          u"import prior-year --from DIR [--keep-year] [--keep-money] [--keep-empty]"_s,
          u"import special [--payer ID] [FILE]"_s, u"copy --from DIR --to DIR --payers IDS"_s})
        QVERIFY2(help.out.contains(command), qPrintable(command));
}

// The data commands start on QtCore alone; a command line that draws pages
// is handed to the page program, which loads Qt's graphics and prints. The
// dynamic loader's own account (LD_DEBUG) says which libraries each loaded.
void TestCli::onlyCommandsThatDrawPagesLoadQtGraphics_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("drawsPages");
    QTest::newRow("status") << QStringList{u"status"_s} << false;
    QTest::newRow("payer list") << QStringList{u"payer"_s, u"list"_s} << false;
    QTest::newRow("check") << QStringList{u"check"_s, u"--payers"_s, u"all"_s} << false;
    QTest::newRow("report test-page")
        << QStringList{u"report"_s, u"test-page"_s, u"--pdf"_s, u"page.pdf"_s} << true;
}

void TestCli::onlyCommandsThatDrawPagesLoadQtGraphics()
{
    QFETCH(QStringList, command);
    QFETCH(bool, drawsPages);
    const QStringList folders{u"--workdir"_s, m_work, u"--config"_s, m_config};
    // The files are created first, so that the commands that read records have something to open.
    QCOMPARE(run(folders + QStringList{u"init"_s}).exitCode, 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // glibc's loader writes its account to standard error, which is why the library names are
    // sought in `err`. A child process inherits the variable, so libraries loaded by the page
    // program are seen as well.
    env.insert(u"LD_DEBUG"_s, u"libs"_s);
    // The run starts in the temporary folder because the "report test-page" row names its PDF with
    // a relative path, and the size check below looks for it there.
    const Run result = run(folders + command, env, m_dir->path());
    // Exit code 1 is accepted for the data commands, since only the libraries they load matter
    // here. Rows that draw pages must reach 0, as checked further down.
    QVERIFY2(result.exitCode <= 1, qPrintable(result.err.right(2000)));
    QCOMPARE(result.err.contains(u"libQt6Gui.so"_s), drawsPages);
    QCOMPARE(result.err.contains(u"libQt6PrintSupport.so"_s), drawsPages);
    if (drawsPages) {
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFileInfo(m_dir->filePath(u"page.pdf"_s)).size() > 0);
    }
}

// Both variables are set for the first run, so the ini file in m_config shows that T4E_CONFIG_DIR
// wins over XDG_CONFIG_HOME. With the first removed, the settings lie directly in the XDG folder,
// with no subfolder of their own.
void TestCli::configFolderFromEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"T4E_CONFIG_DIR"_s, m_config);
    env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"xdg"_s));
    Run result = run({u"--workdir"_s, m_work, u"status"_s}, env);
    QCOMPARE(result.exitCode, 0);
    QVERIFY(QFile::exists(m_config + u"/Tilvo.ini"_s));

    env.remove(u"T4E_CONFIG_DIR"_s);
    result = run({u"--workdir"_s, m_work, u"status"_s}, env);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.field(u"SettingsDir"_s), m_dir->filePath(u"xdg"_s) + u'/');
    QVERIFY(QFile::exists(m_dir->filePath(u"xdg/Tilvo.ini"_s)));
}

// The three folders are given as bare names and must come back as absolute paths below the start
// folder, each with a closing slash. The empty braces leave the environment at its default.
void TestCli::relativeFoldersAreTakenFromWhereItStarted()
{
    const Run result = run({u"--workdir"_s, u"w"_s, u"--config"_s, u"c"_s, u"--data"_s, u"d"_s, u"status"_s},
                           {}, m_dir->path());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.field(u"ProgramDir"_s), m_dir->filePath(u"w/"_s));
    QCOMPARE(result.field(u"SettingsDir"_s), m_dir->filePath(u"c/"_s));
    QCOMPARE(result.field(u"DataPath"_s), m_dir->filePath(u"d/"_s));
    QVERIFY(QFile::exists(m_dir->filePath(u"c/Tilvo.ini"_s)));
}

namespace {

// Runs SQL on a record file as another program would, with the store's
// collations so that its keys can be written.
bool rawExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    t4e::collation::registerCollations(db);
    // sqlite3_exec runs all statements in the text, which lets callers pass hundreds of inserts at
    // once. It stops at the first error, and with no transaction around them the statements before
    // it stay in force.
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

void TestCli::initCreatesTheStoreFiles()
{
    // A data folder apart from the working folder shows which files belong to which: the payer and
    // recipient files go here, the others to m_work.
    const QString data = m_dir->filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--data"_s, data, u"init"_s});
    QCOMPARE(result.exitCode, 0);
    const QStringList expected = {data + u"/T4EP080.TPS"_s, data + u"/T4EC080.TPS"_s,
                                  m_work + u"/USERS"_s,     m_work + u"/Transmtr.TPS"_s,
                                  m_work + u"/TAGFILE_"_s,  m_work + u"/TAGSET_"_s,
                                  m_work + u"/TAGFILEP"_s,  m_work + u"/PrintOne45"_s};
    // init prints one path a line, and the comparison covers their order too.
    QCOMPARE(result.out.split(u'\n', Qt::SkipEmptyParts), expected);
    for (const QString &path : expected)
        QVERIFY2(QFile::exists(path), qPrintable(path));
    // The shipped lookup files are installed, never created empty.
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s}) {
        QFile installed(m_work + u'/' + name);
        QFile shipped(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name);
        QVERIFY(installed.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), shipped.readAll());
    }

    // Harmless when the files exist; a working folder's own lookup file stays.
    QFile own(m_work + u"/French.TPS"_s);
    // One QFile object serves to remove, rewrite and later read the file, so it has to be closed
    // before each new open. The short text differs from the shipped content, so a second
    // installation over it would be noticed.
    QVERIFY(own.remove());
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("kept");
    own.close();
    const Run again = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--data"_s, data, u"init"_s});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.err.isEmpty(), qPrintable(again.err));
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), "kept"_ba);
}

// The %1 in each reason is filled in by the test with the path in the source folder, which is
// known only once the temporary folder exists.
void TestCli::initFailsWithoutTheLookupFiles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reason");
    QTest::newRow("English") << u"en"_s << u"could not be installed from %1: the file does not exist"_s;
    QTest::newRow("French") << u"fr"_s << u"n'a pu être installé depuis %1 : ce fichier n'existe pas"_s;
}

// A source of the lookup files that lacks one of them: init says which file
// and why, and does not report the working folder as ready.
void TestCli::initFailsWithoutTheLookupFiles()
{
    QFETCH(QString, language);
    QFETCH(QString, reason);
    // The source holds English.TPS alone. Both rows must fail over the missing French.TPS, since
    // init needs both files whatever language it runs in.
    const QString source = m_dir->filePath(u"shipped"_s);
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u"/English.TPS"_s, source + u"/English.TPS"_s));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // T4E_SHIPPED_DIR tells the program to take the lookup files from this folder.
    env.insert(u"T4E_SHIPPED_DIR"_s, source);

    const Run result =
        run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--lang"_s, language, u"init"_s}, env);
    QCOMPARE(result.exitCode, 3);
    const QString missing = m_work + u"/French.TPS"_s;
    QVERIFY2(result.err.contains(missing), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason.arg(source + u"/French.TPS"_s)), qPrintable(result.err));
    // A failed installation must leave no empty or partial file under the final name, while the
    // file that could be copied is still in place.
    QVERIFY(!QFile::exists(missing));
    QVERIFY(QFile::exists(m_work + u"/English.TPS"_s));
}

// The first row has no message because success is checked by an empty error output instead.
void TestCli::initMakesAMissingDataFolder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("makeable");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"en"_s << true << QString();
    QTest::newRow("cannot be made") << u"en"_s << false
                                    << u"The data directory %1 does not exist and could not be created."_s;
    QTest::newRow("cannot be made, French")
        << u"fr"_s << false << u"Le répertoire de données %1 n'existe pas et n'a pu être créé."_s;
}

// init makes a data directory that is not there yet, as it makes the
// working folder; one that cannot be made is named.
void TestCli::initMakesAMissingDataFolder()
{
    QFETCH(QString, language);
    QFETCH(bool, makeable);
    QFETCH(QString, message);
    // A folder cannot be made inside a plain file.
    const QString blocker = m_dir->filePath(u"plain-file"_s);
    writeAll(blocker, "not a folder");
    // "clients/2008" lacks two levels, so the parent folder has to be made as well.
    const QString data = makeable ? m_dir->filePath(u"clients/2008"_s) : blocker + u"/clients"_s;

    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--data"_s, data, u"--lang"_s,
                            language, u"init"_s});
    if (makeable) {
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QVERIFY(QFile::exists(data + u"/T4EP080.TPS"_s));
        QVERIFY(QFile::exists(data + u"/T4EC080.TPS"_s));
    } else {
        QCOMPARE(result.exitCode, 3);
        // The whole error output is compared, so the program may add nothing to this one line, not
        // even a second message that follows from the first.
        QCOMPARE(result.err, u"t4e-cli: "_s + message.arg(data) + u'\n');
    }
}

// The User field of status shows the AUTOINC number of the current operator, or 0 when there is
// none. The number 7 for the first record tells it apart from a mere row count or position.
void TestCli::operatorOption()
{
    QCOMPARE(run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"init"_s}).exitCode, 0);
    const QString users = m_work + u"/USERS"_s;

    Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.field(u"User"_s), u"0"_s);

    // The only operator on file is current without being named.
    QVERIFY(rawExec(users, u"INSERT INTO Users (AUTOINC, USERNAME) VALUES (7, 'Marie')"_s));
    result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.field(u"User"_s), u"7"_s);

    // With two, none is current until one is named.
    QVERIFY(rawExec(users, u"INSERT INTO Users (AUTOINC, USERNAME) VALUES (9, 'Paul')"_s));
    result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"status"_s});
    QCOMPARE(result.field(u"User"_s), u"0"_s);
    result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--operator"_s, u"Paul"_s, u"status"_s});
    QCOMPARE(result.field(u"User"_s), u"9"_s);

    // Names are matched by exact case: "paul" does not find "Paul". An unknown operator ends with
    // 1 and not with the usage code 2, as the command line itself was well formed.
    result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"--operator"_s, u"paul"_s, u"status"_s});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, u"t4e-cli: There is no operator named \"paul\".\n"_s);
}

void TestCli::corruptKeyPagesAreFoundByTheNextStation()
{
    QCOMPARE(run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"init"_s}).exitCode, 0);
    const QString payers = m_work + u"/T4EP080.TPS"_s;
    QString rows;
    for (int i = 1; i <= 300; ++i)
        rows += u"INSERT INTO Payer (AUTOINC, SLIPNAME_01) VALUES (%1, 'Payer %1');"_s.arg(i);
    QVERIFY(rawExec(payers, rows));

    // Without `keepStamp` the file carries a new modification time, so the next run sees that it
    // was changed.
    damageKeyPage(payers);

    // The next station to open the file says so and rebuilds the keys from
    // the records; nothing is lost.
    const Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"init"_s});
    // The message is a notice and not a failure: the rebuild succeeds, so the exit code is still
    // 0.
    QCOMPARE(result.err,
             u"t4e-cli: Invalid Key: "_s + payers + u" key file is invalid. Key must be rebuilt.\n"_s);
    QCOMPARE(result.exitCode, 0);
    sqlite3 *check = nullptr;
    QCOMPARE(sqlite3_open(payers.toUtf8().constData(), &check), SQLITE_OK);
    // The keys are ordered by the store's own collations. Without them on this connection SQLite
    // could not compare the keys, and the queries below would fail.
    t4e::collation::registerCollations(check);
    // Yields the first column of the first row, or an empty value when there is no row, which then
    // fails the comparison. The text is copied before sqlite3_finalize, which frees SQLite's own
    // copy.
    const auto firstValue = [check](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(check, sql, -1, &statement, nullptr);
        QByteArray value;
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    };
    QCOMPARE(firstValue("PRAGMA integrity_check"), "ok"_ba);
    // INDEXED BY makes SQLite use this index or refuse the query, so the count comes from the
    // rebuilt key and not from a scan of the table. All 300 names are greater than the empty
    // string, so a lower count would mean lost entries.
    QCOMPARE(firstValue("SELECT count(*) FROM Payer INDEXED BY \"Payer:KeySumName\" WHERE SLIPNAME_01 > ''"),
             "300"_ba);
    sqlite3_close(check);
    // The rebuild may leave no working copy beside the record file.
    QVERIFY(!QFile::exists(payers + u".rebuild"_s));
}

// The full check of a file's keys reads all of it: it runs at the first
// command after a change (a write by any program, the first open at a
// station), not at every command over a file unchanged since its check;
// damage that leaves no trace on the file (a failing disk) is then still
// found by the store check.
void TestCli::fullCheckRunsAfterAChange_data()
{
    QTest::addColumn<QString>("after"); // what follows the damage
    QTest::addColumn<bool>("caught");   // by the next command's open
    QTest::newRow("a write by another program") << u"write"_s << true;
    QTest::newRow("the first open at another station") << u"station"_s << true;
    QTest::newRow("nothing: the file is as this station checked it") << u"nothing"_s << false;
}

void TestCli::fullCheckRunsAfterAChange()
{
    QFETCH(QString, after);
    QFETCH(bool, caught);
    QCOMPARE(run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"init"_s}).exitCode, 0);
    const QString payers = m_work + u"/T4EP080.TPS"_s;
    QString rows;
    for (int i = 1; i <= 300; ++i)
        rows += u"INSERT INTO Payer (AUTOINC, SLIPNAME_01) VALUES (%1, 'Payer %1');"_s.arg(i);
    QVERIFY(rawExec(payers, rows));
    // Changed since it was made: the next command checks it, and finds it sound.
    Run result = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"init"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.isEmpty(), qPrintable(result.err));

    // The times are restored, so that only what follows, as the row chooses, can give the program
    // a reason to check again.
    damageKeyPage(payers, true);
    // The update sets MEMO and not the name, so the damaged key is not repaired by it, but the
    // file now differs from the one that was checked.
    if (after == u"write")
        QVERIFY(rawExec(payers, u"UPDATE Payer SET MEMO = 'seen' WHERE rowid = 1"_s));
    // A station is told apart by its settings folder. With another --config the same record file
    // counts as never checked, though its size and times are unchanged.
    const QString config = after == u"station" ? m_dir->filePath(u"other-station"_s) : m_config;
    result = run({u"--workdir"_s, m_work, u"--config"_s, config, u"init"_s});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err.contains(payers + u" key file is invalid"_s), caught);
    // Here init has passed over the damage without a word. The store check must still find it,
    // fail, and name the file on either stream.
    if (!caught) {
        const Run check = run({u"--workdir"_s, m_work, u"--config"_s, m_config, u"store"_s, u"check"_s});
        QVERIFY(check.exitCode != 0);
        QVERIFY2((check.out + check.err).contains(payers), qPrintable(check.out + check.err));
    }
}

// The class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included after it.
T4E_TEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
