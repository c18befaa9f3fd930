/*
 * Checks how a start turns the settings file and the folders into the Globals the program works
 * with. Most tests write a small Tilvo.ini, pass it to readStartupSettings() and compare the
 * fields, and where it matters also the bytes left in the file. Others go through startProgram(),
 * which in addition creates and enters the working folder, installs the message table and fills
 * the shared globals. The last two need no settings file: one resolves the working folder from the
 * argument and the environment, the other formats a status text.
 */
#include "core/base/messageservice.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstStartWithoutSettings();
    void dataPathGetsItsFinalSlash();
    void defaults_data();
    void defaults();
    void previewFlagsAreRead();
    void alwaysStartsInEnglish();
    void startProgramMakesAndEntersTheWorkingFolder();
    void dataOverrideLeavesTheSettingsAlone();
    void workingFolderPrecedence();
    void statusBarText();
};

namespace {

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opened without QIODevice::Text, so line endings reach the disk exactly as given, which the byte
// comparisons depend on. A failed QVERIFY leaves only this helper; the calling test continues but
// is marked as failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The settings file does not exist yet. Each value must then come from a default, the data path
// being the program folder, and reading must raise no warning.
void TestStartup::firstStartWithoutSettings()
{
    QTemporaryDir dir;
    IniFile settings(dir.filePath(u"Tilvo.ini"_s));
    QStringList warnings;
    const Globals g = readStartupSettings(settings, u"/srv/t4e/"_s, &warnings);

    QVERIFY(warnings.isEmpty());
    QCOMPARE(g.programDir, u"/srv/t4e/"_s);
    QCOMPARE(g.dataPath, u"/srv/t4e/"_s);
    QCOMPARE(g.fileParent, u"/srv/t4e/T4EP080.TPS"_s);
    QCOMPARE(g.fileChild, u"/srv/t4e/T4EC080.TPS"_s);
    QCOMPARE(g.currentTaxYear, u"2008"_s);
    QCOMPARE(g.defaultProv, u"BC"_s);
    QCOMPARE(g.defaultProvPDL, 183);
    QCOMPARE(g.defaultCountry, u"CAN"_s);
    QCOMPARE(g.defaultCountryPDL, 4);
    QVERIFY(g.previewForms && g.previewReports && g.greenBarOnRpt);
    QCOMPARE(g.pemu, 0);
    QCOMPARE(g.user, 0);
    QCOMPARE(g.currentPayer, 0);
    // Reading also writes: the data path just chosen is stored, which creates the file with its
    // section. Nothing else is stored, so the other defaults stay unset in the file.
    QCOMPARE(readAll(settings.path()), "[Initialization]\nDataPathT4E08=/srv/t4e/\n"_ba);
}

// A stored path without its final slash is completed both in the globals and in the file. File
// names are joined straight onto it, as in /data/office/ and T4EP080.TPS. The other section and
// the CRLF endings must survive the rewrite.
void TestStartup::dataPathGetsItsFinalSlash()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    writeAll(path, "[Other]\r\nx=1\r\n[Initialization]\r\nDataPathT4E08=/data/office\r\n");
    IniFile settings(path);
    const Globals g = readStartupSettings(settings, u"/srv/t4e/"_s, nullptr);
    QCOMPARE(g.dataPath, u"/data/office/"_s);
    QCOMPARE(g.fileParent, u"/data/office/T4EP080.TPS"_s);
    QCOMPARE(readAll(path), "[Other]\r\nx=1\r\n[Initialization]\r\nDataPathT4E08=/data/office/\r\n"_ba);
}

// `global` holds the lines placed under [Global]; the other columns are the expected fields. The
// name and the row number of a province are separate keys and are handled separately.
void TestStartup::defaults_data()
{
    QTest::addColumn<QByteArray>("global");
    QTest::addColumn<QString>("prov");
    QTest::addColumn<int>("provRow");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("countryRow");
    QTest::addColumn<int>("pemu");

    QTest::newRow("never set") << QByteArray() << u"BC"_s << 183 << u"CAN"_s << 4 << 0;
    // The stars count as no choice, so the name falls back to BC, yet the stored row 185 is kept
    // and not replaced by BC's default 183.
    QTest::newRow("stars kept row") << "DefaultProv=**\nDefaultProvPDL=185\n"_ba << u"BC"_s << 185 << u"CAN"_s
                                    << 4 << 0;
    QTest::newRow("Ontario chosen") << "DefaultProv=ON\nDefaultProvPDL=189\n"_ba << u"ON"_s << 189 << u"CAN"_s
                                    << 4 << 0;
    // Pemu=1 changes only the province defaults, to QC and 190. The next row shows that a stored
    // choice still wins over them.
    QTest::newRow("distributor, never set") << "Pemu=1\n"_ba << u"QC"_s << 190 << u"CAN"_s << 4 << 1;
    QTest::newRow("distributor, Ontario chosen")
        << "Pemu=1\nDefaultProv=ON\nDefaultProvPDL=189\n"_ba << u"ON"_s << 189 << u"CAN"_s << 4 << 1;
    // The province keys are spelled in other letter cases on purpose: key lookup must ignore case.
    QTest::newRow("United States")
        << "defaultprov=NY\nDEFAULTPROVPDL=77\nDefaultCountry=USA\nDefaultCountryPDL=1\n"_ba << u"NY"_s << 77
        << u"USA"_s << 1 << 0;
}

void TestStartup::defaults()
{
    QFETCH(QByteArray, global);
    QFETCH(QString, prov);
    QFETCH(int, provRow);
    QFETCH(QString, country);
    QFETCH(int, countryRow);
    QFETCH(int, pemu);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    writeAll(path, "[Global]\n" + global);
    IniFile settings(path);
    const Globals g = readStartupSettings(settings, u"/w/"_s, nullptr);
    QCOMPARE(g.defaultProv, prov);
    QCOMPARE(g.defaultProvPDL, provRow);
    QCOMPARE(g.defaultCountry, country);
    QCOMPARE(g.defaultCountryPDL, countryRow);
    QCOMPARE(g.pemu, pemu);
}

// All three flags are on by default, as firstStartWithoutSettings() shows, so the two zeros prove
// that the file is read. The single 1 tells the reports flag from its neighbours.
void TestStartup::previewFlagsAreRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    writeAll(path, "[Global]\nPreviewFormsT4E=0\nPreviewRprtsT4E=1\nGreenBar=0\n");
    IniFile settings(path);
    const Globals g = readStartupSettings(settings, u"/w/"_s, nullptr);
    QVERIFY(!g.previewForms);
    QVERIFY(g.previewReports);
    QVERIFY(!g.greenBarOnRpt);
}

void TestStartup::alwaysStartsInEnglish()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    writeAll(path, "[Global]\nLanguage=1\n");
    IniFile settings(path);
    // Puts the process into French first, so that neither the table in force nor the stored
    // Language=1 may influence the result.
    MessageService::instance().installTable(Language::French);
    const Globals g = readStartupSettings(settings, u"/w/"_s, nullptr);
    QVERIFY(!g.languageIsFrench);
    QCOMPARE(g.lookupFileName, u"English.TPS"_s);
    // The switch records the last choice; the start must not undo it.
    QCOMPARE(settings.value(u"Global", u"Language"), u"1"_s);
}

void TestStartup::startProgramMakesAndEntersTheWorkingFolder()
{
    QTemporaryDir dir;
    // Neither "new" nor "work" exists, so the start has to create the parent folder as well.
    const QString work = dir.filePath(u"new/work"_s);
    const QString config = dir.filePath(u"config"_s);
    // With the French table installed beforehand, finding the English one below must be the
    // start's own doing.
    MessageService::instance().installTable(Language::French);

    const StartupResult result = startProgram({work, config, {}});
    QVERIFY(result.ok);
    QVERIFY(QDir(work).exists());
    QCOMPARE(QDir::currentPath() + u'/', work + u'/');
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);

    const Globals g = globals();
    QCOMPARE(g.programDir, work + u'/');
    QCOMPARE(g.dataPath, work + u'/');
    QCOMPARE(g.settingsDir, config + u'/');
    QCOMPARE(programSettingsPath(), config + u"/Tilvo.ini"_s);
    QCOMPARE(windowPositionsPath(), config + u"/T4e08.INI"_s);
    QCOMPARE(IniFile(programSettingsPath()).value(u"initialization", u"datapatht4e08"), work + u'/');
}

// The third field given to startProgram() replaces the data folder for this run only. The file
// keeps /office/2008/, so a later start without the override uses that again. The tests that leave
// the field empty get the folder from the settings.
void TestStartup::dataOverrideLeavesTheSettingsAlone()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(u"config"_s);
    QVERIFY(QDir().mkpath(config));
    writeAll(config + u"/Tilvo.ini"_s, "[Initialization]\nDataPathT4E08=/office/2008/\n");

    const StartupResult result = startProgram({dir.filePath(u"work"_s), config, dir.filePath(u"other"_s)});
    QVERIFY(result.ok);
    QCOMPARE(globals().dataPath, dir.filePath(u"other"_s) + u'/');
    QCOMPARE(globals().fileChild, dir.filePath(u"other/T4EC080.TPS"_s));
    QCOMPARE(readAll(config + u"/Tilvo.ini"_s), "[Initialization]\nDataPathT4E08=/office/2008/\n"_ba);
}

// The order is the explicit argument, then T4E_WORKDIR, then a t4e folder under XDG_DATA_HOME.
// Results are cleaned and end in one slash: /explicit//dir becomes /explicit/dir/.
void TestStartup::workingFolderPrecedence()
{
    qputenv("T4E_WORKDIR", "/from/env");
    QCOMPARE(resolveWorkingFolder(u"/explicit//dir"_s), u"/explicit/dir/"_s);
    QCOMPARE(resolveWorkingFolder({}), u"/from/env/"_s);
    // Must go before the last case, since T4E_WORKDIR would win over XDG_DATA_HOME.
    qunsetenv("T4E_WORKDIR");
    qputenv("XDG_DATA_HOME", "/xdg/data");
    QCOMPARE(resolveWorkingFolder({}), u"/xdg/data/t4e/"_s);
}

// The status text drops the final slash that dataPath carries. The Globals are filled by hand, so
// no start is needed.
void TestStartup::statusBarText()
{
    Globals g;
    g.dataPath = u"/office/clients/"_s;
    QCOMPARE(dataDirStatusText(g), u"Data Dir = /office/clients"_s);
    g.languageIsFrench = true;
    QCOMPARE(dataDirStatusText(g), u"Répertoire = /office/clients"_s);
}

T4E_TEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
