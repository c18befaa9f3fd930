/*
 * Checks the language switch by the state it leaves behind: the shared globals, the language
 * settings, the message table and the Language key of the settings file. Before each test init()
 * makes a new folder and runs a full start in it, so the tests begin in English and can switch at
 * once. switchLanguage() takes no language; it turns the current one over, so its effect depends
 * on how many calls came before. That state belongs to the whole process, and the next init()
 * resets it by starting again.
 */
#include "core/base/messageservice.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The switch without windows: what it changes for every thread.
class TestLanguageSwitch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsInEnglish();
    void switchToFrench();
    void switchBackToEnglish();
    void settingKeepsTheOtherKeys();
    void unwritableSettingIsReported();
    void nextStartIsEnglish();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_config;

    void start();
};

// Qt Test runs this before each test function and skips the test when a check here fails, so the
// tests can take a completed start for granted.
void TestLanguageSwitch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = m_dir->filePath(u"config"_s);
    QVERIFY(QDir().mkpath(m_config));
    start();
}

void TestLanguageSwitch::cleanup()
{
    // The start made a folder inside m_dir the current one. It is left first because some systems
    // refuse to remove a process's current folder.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// A second call within one test reuses the same folders and so acts as a later run of the program.
// A QVERIFY that fails here returns from this helper only; the caller goes on, with the test
// marked as failed.
void TestLanguageSwitch::start()
{
    QVERIFY(startProgram({m_dir->filePath(u"work"_s), m_config, {}}).ok);
}

void TestLanguageSwitch::startsInEnglish()
{
    const Globals g = globals();
    QVERIFY(!g.languageIsFrench);
    QCOMPARE(g.lookupFileName, u"English.TPS"_s);
    QCOMPARE(languageSettings().regionalSettings, Language::English);
    QCOMPARE(languageSettings().generalHelpFile, u"T4EHelp08.chm"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);
    QCOMPARE(regionalSettingsFileName(Language::English), u"English.Env"_s);
    QCOMPARE(regionalSettingsFileName(Language::French), u"French.Env"_s);
}

void TestLanguageSwitch::switchToFrench()
{
    const LanguageSwitchResult result = switchLanguage();
    QCOMPARE(result.language, Language::French);
    QVERIFY2(result.settingWritten, qPrintable(result.error));

    const Globals g = globals();
    QVERIFY(g.languageIsFrench);
    QCOMPARE(g.lookupFileName, u"French.TPS"_s);
    QCOMPARE(languageSettings().regionalSettings, Language::French);
    QCOMPARE(languageSettings().generalHelpFile, u"T4EAide08.hlp"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::French);
    // The fallback -1 is neither language's value, so a missing key fails here instead of passing
    // for English (0) or French (1).
    QCOMPARE(IniFile(programSettingsPath()).intValue(u"Global", u"Language", -1), 1);

    // The table in force answers in French at once.
    const MessageRequest duplicate =
        MessageService::instance().compose(MessageId::DuplicateKey, {.message = u"USR:KeyUserName"_s});
    QCOMPARE(duplicate.title, u"Erreur clé en double"_s);
    QCOMPARE(duplicate.text,
             u"L'ajout de cet enregistrement crée une entrée en double pour la clé: USR:KeyUserName"_s);

    // Texts the program builds are chosen by the language of the moment.
    QCOMPARE(dataDirStatusText(g).left(13), u"Répertoire = "_s);
    QCOMPARE(payerStatusText(g), u"Payeur = "_s);
}

void TestLanguageSwitch::switchBackToEnglish()
{
    // The first call goes to French, the second comes back; only the second result is looked at.
    switchLanguage();
    const LanguageSwitchResult result = switchLanguage();
    QCOMPARE(result.language, Language::English);
    const Globals g = globals();
    QVERIFY(!g.languageIsFrench);
    QCOMPARE(g.lookupFileName, u"English.TPS"_s);
    QCOMPARE(languageSettings().regionalSettings, Language::English);
    // After a switch the English help file is the .hlp one, not the start's.
    QCOMPARE(languageSettings().generalHelpFile, u"T4EHelp08.hlp"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);
    QCOMPARE(IniFile(programSettingsPath()).intValue(u"Global", u"Language", -1), 0);
    QCOMPARE(payerStatusText(g), u"Payer = "_s);
}

void TestLanguageSwitch::settingKeepsTheOtherKeys()
{
    const QString path = programSettingsPath();
    {
        // The inner block closes the file before the switch, so the buffered bytes are on disk
        // when switchLanguage() edits them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("; shared with the office's other programs\r\n[Global]\r\nDefaultProv=ON\r\nLanguage=0\r\n"
                   "[Other]\r\nx=1\r\n");
    }
    QVERIFY(switchLanguage().settingWritten);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compares whole bytes: only the digit after "Language=" may change, while the comment line,
    // the CRLF endings and both sections stay as they were.
    QCOMPARE(file.readAll(),
             "; shared with the office's other programs\r\n[Global]\r\nDefaultProv=ON\r\nLanguage=1\r\n"
             "[Other]\r\nx=1\r\n"_ba);
}

void TestLanguageSwitch::unwritableSettingIsReported()
{
    // A folder where the settings file should be: nothing can be written.
    const QString path = programSettingsPath();
    // A file left by the start would make mkpath() fail, as a folder cannot take the name of an
    // existing file.
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
    const LanguageSwitchResult result = switchLanguage();
    QVERIFY(!result.settingWritten);
    QVERIFY(!result.error.isEmpty());
    // The switch itself is done all the same.
    QVERIFY(globals().languageIsFrench);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::French);
}

void TestLanguageSwitch::nextStartIsEnglish()
{
    switchLanguage();
    QCOMPARE(IniFile(programSettingsPath()).intValue(u"Global", u"Language", -1), 1);
    start();
    QVERIFY(!globals().languageIsFrench);
    QCOMPARE(globals().lookupFileName, u"English.TPS"_s);
    QCOMPARE(languageSettings().regionalSettings, Language::English);
    QCOMPARE(languageSettings().generalHelpFile, u"T4EHelp08.chm"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);
    // The stored 1 survives the start, which neither obeys nor resets it.
    QCOMPARE(IniFile(programSettingsPath()).intValue(u"Global", u"Language", -1), 1);
}

T4E_TEST_GUILESS_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
