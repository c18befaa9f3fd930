#include "core/session/languageswitch.h"

#include "core/base/messageservice.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

QMutex &settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

LanguageSettings &settingsInForce()
{
    static LanguageSettings settings;
    return settings;
}

// Owned by the application object; the pointers clear themselves when it goes.
QList<QPointer<QTranslator>> &installedTranslators()
{
    static QList<QPointer<QTranslator>> translators;
    return translators;
}

void setLanguageSettings(const LanguageSettings &settings)
{
    QMutexLocker lock(&settingsMutex());
    settingsInForce() = settings;
}

// The regional settings of a language. Its conventions are the language of
// the standard button texts and of month and day names, which the display
// services take from here; a missing file would leave the previous ones in
// force, and ours cannot be missing.
void loadRegionalSettings(Language language)
{
    QMutexLocker lock(&settingsMutex());
    settingsInForce().regionalSettings = language;
}

} // namespace

LanguageSettings languageSettings()
{
    QMutexLocker lock(&settingsMutex());
    return settingsInForce();
}

QString regionalSettingsFileName(Language language)
{
    return language == Language::French ? u"French.Env"_s : u"English.Env"_s;
}

void removeWindowTranslations()
{
    for (const QPointer<QTranslator> &translator : std::as_const(installedTranslators())) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator.data();
        }
    }
    installedTranslators().clear();
}

int installWindowTranslations(Language language)
{
    removeWindowTranslations();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return 0;
    const QString suffix = language == Language::French ? u"_fr.qm"_s : u"_en.qm"_s;
    const QDir catalogues(u":/i18n"_s);
    const QStringList names = catalogues.entryList({u"*"_s + suffix}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        auto *translator = new QTranslator(app);
        if (translator->load(catalogues.filePath(name)) && QCoreApplication::installTranslator(translator)) {
            installedTranslators().append(translator);
        } else {
            delete translator;
        }
    }
    return int(installedTranslators().size());
}

void applyStartLanguage()
{
    setLanguageSettings(LanguageSettings{});
    MessageService::instance().installTable(Language::English);
    // The start-up may run without an application object (tests, t4e-cli);
    // translators belong to the GUI thread when there is one.
    if (!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread())
        removeWindowTranslations();
}

LanguageSwitchResult switchLanguage()
{
    LanguageSwitchResult result;

    // 1. The new language, its lookup file and its regional settings.
    const bool toFrench = !globals().languageIsFrench;
    result.language = toFrench ? Language::French : Language::English;
    SharedGlobals::instance().update([toFrench](Globals &g) {
        g.languageIsFrench = toFrench;
        g.lookupFileName = toFrench ? u"French.TPS"_s : u"English.TPS"_s;
    });
    loadRegionalSettings(result.language);

    // 2. The last choice recorded; it is not applied at the next start.
    IniFile settings(programSettingsPath());
    result.settingWritten = settings.setIntValue(u"Global", u"Language", toFrench ? 1 : 0, &result.error);

    // 3. (The frame applies its captions; the texts of windows opened from
    // now on come from the catalogues installed here.)
    installWindowTranslations(result.language);

    // 4. The general help file.
    {
        QMutexLocker lock(&settingsMutex());
        settingsInForce().generalHelpFile = toFrench ? u"T4EAide08.hlp"_s : u"T4EHelp08.hlp"_s;
    }

    // 5. The message table. The service swaps it under its own lock, so the
    // replacement is complete before the switch returns; no message can
    // appear in the old language afterwards.
    MessageService::instance().installTable(result.language);

    // 6. (The frame rewrites its data-directory zone.)
    return result;
}

} // namespace t4e
