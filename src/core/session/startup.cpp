/*
 * Turns the folders given at the start into absolute paths, enters the working folder and builds
 * the Globals value the session shares. The settings come first, the run's own data directory is
 * laid over them, and the result goes to SharedGlobals before the record store is used, because
 * the store asks the globals where its files are. The two settings-path functions read the
 * settings folder from those globals, so they depend on startProgram() having set it. The status
 * texts work from the Globals passed to them.
 */
#include "core/session/startup.h"

#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/operators.h"
#include "core/session/shippedfiles.h"
#include "core/session/storelocations.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr QStringView kInitialization = u"Initialization";
constexpr QStringView kGlobal = u"Global";

// Province never chosen in the preferences.
constexpr QStringView kProvinceNotSet = u"**";

// A missing key counts as on, because the default is 1; any value but 0 is on.
bool readFlag(const IniFile &settings, QStringView key)
{
    return settings.intValue(kGlobal, key, 1) != 0;
}

} // namespace

QString withTrailingSlash(const QString &directory)
{
    return directory.endsWith(u'/') ? directory : directory + u'/';
}

// An empty T4E_WORKDIR counts as unset. cleanPath() drops a final "/", so it is put back last:
// "data/../work" given from /home/u becomes "/home/u/work/".
QString resolveWorkingFolder(const QString &explicitFolder)
{
    QString folder = explicitFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("T4E_WORKDIR");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/t4e"_s;
    return withTrailingSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

Globals readStartupSettings(IniFile &settings, const QString &programDir, QStringList *warnings)
{
    Globals values;
    values.programDir = programDir;

    // The key always exists after the first start, with its final "/".
    values.dataPath = withTrailingSlash(settings.value(kInitialization, u"DataPathT4E08", programDir));
    QString error;
    // The write comes first in the condition, so it happens even when `warnings` is null. A failed
    // write does not change the path used by this run.
    if (!settings.setValue(kInitialization, u"DataPathT4E08", values.dataPath, &error) && warnings)
        warnings->append(error);

    // Both names are built from dataPath as it stands here; whoever changes dataPath later must
    // build them again.
    values.fileParent = values.dataPath + u"T4EP080.TPS"_s;
    values.fileChild = values.dataPath + u"T4EC080.TPS"_s;

    values.pemu = int(settings.intValue(kGlobal, u"Pemu", 0));

    values.defaultProv = settings.value(kGlobal, u"DefaultProv", kProvinceNotSet.toString());
    values.defaultProvPDL = qint32(settings.intValue(kGlobal, u"DefaultProvPDL", 183));
    values.defaultCountry = settings.value(kGlobal, u"DefaultCountry", u"CAN"_s);
    values.defaultCountryPDL = qint32(settings.intValue(kGlobal, u"DefaultCountryPDL", 4));
    // The fallback depends on the flag read above. With "Pemu" 1 an unset province becomes QC with
    // 190; otherwise it becomes BC and keeps the number already read, 183 when that key is
    // missing. The choice is not written back to the settings.
    if (values.defaultProv == kProvinceNotSet) {
        if (values.pemu == 1) {
            values.defaultProv = u"QC"_s;
            values.defaultProvPDL = 190;
        } else {
            values.defaultProv = u"BC"_s;
        }
    }

    values.previewForms = readFlag(settings, u"PreviewFormsT4E");
    values.previewReports = readFlag(settings, u"PreviewRprtsT4E");
    values.greenBarOnRpt = readFlag(settings, u"GreenBar");

    // The program always starts in English, whatever "Language" recorded.
    values.languageIsFrench = false;
    values.lookupFileName = u"English.TPS"_s;
    return values;
}

StartupResult startProgram(const StartupOptions &options)
{
    StartupResult result;
    // English texts, table and regional settings, whatever a previous run
    // of this process switched to (step 11).
    applyStartLanguage();

    // Folders given relative to where the program was started are resolved
    // before it moves into its working folder.
    const QString workDir = resolveWorkingFolder(options.workDir);
    const QString settingsDir = settingsFolder(options.configDir);
    // An empty value stays empty, since QDir would take it for the current directory and "not
    // given" would turn into a real override.
    const QString dataDir = options.dataDir.isEmpty()
                                ? QString()
                                : withTrailingSlash(QDir::cleanPath(QDir(options.dataDir).absolutePath()));
    // mkpath() also succeeds for a folder that exists. On failure the function returns with ok
    // still false, before the settings are read or the globals replaced.
    if (!QDir().mkpath(workDir) || !QDir::setCurrent(workDir)) {
        result.error = {u"The working folder %1 could not be created or entered."_s.arg(workDir),
                        u"Le dossier de travail %1 n'a pu être créé ou ouvert."_s.arg(workDir)};
        return result;
    }

    IniFile settings(settingsFilePath(settingsDir, sharedSettingsFileName));
    Globals values = readStartupSettings(settings, workDir, &result.warnings);
    values.settingsDir = settingsDir;

    // This comes after readStartupSettings() has written the stored path back, so the override
    // never reaches the settings file.
    if (!dataDir.isEmpty()) {
        values.dataPath = dataDir;
        values.fileParent = values.dataPath + u"T4EP080.TPS"_s;
        values.fileChild = values.dataPath + u"T4EC080.TPS"_s;
    }

    // Must precede the store below: its location provider reads these globals when it is called.
    SharedGlobals::instance().reset(values);
    result.notInstalled = installShippedFiles(workDir);

    // The only operator on file is current without being chosen.
    RecordStore store(currentStoreLocations());
    const qint32 user = onlyOperator(store);
    SharedGlobals::instance().update([user](Globals &g) { g.user = user; });

    result.ok = true;
    return result;
}

QString programSettingsPath()
{
    return settingsFilePath(globals().settingsDir, sharedSettingsFileName);
}

QString windowPositionsPath()
{
    return settingsFilePath(globals().settingsDir, windowSettingsFileName);
}

QString dataDirStatusText(const Globals &values)
{
    // Works on a copy, so the kept path retains its "/": "/srv/t4e/" shows as "Data Dir =
    // /srv/t4e".
    QString directory = values.dataPath;
    if (directory.endsWith(u'/'))
        directory.chop(1);
    return (values.languageIsFrench ? u"Répertoire = "_s : u"Data Dir = "_s) + directory;
}

QString payerStatusText(const Globals &values)
{
    return (values.languageIsFrench ? u"Payeur = "_s : u"Payer = "_s) + values.currentPayerName;
}

} // namespace t4e
