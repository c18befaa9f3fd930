#pragma once

#include "core/session/globals.h"

#include <QString>
#include <QStringList>

namespace t4e {

class IniFile;

// Where the program works, as chosen on the command line (empty = not given).
struct StartupOptions
{
    QString workDir;   // --workdir, else T4E_WORKDIR, else $XDG_DATA_HOME/t4e
    QString configDir; // --config, else T4E_CONFIG_DIR, else $XDG_CONFIG_HOME
    QString dataDir;   // --data: this run's data directory; the settings keep theirs
};

struct StartupResult
{
    bool ok = false;
    BilingualText error;  // why the program cannot start (ok == false)
    QStringList warnings; // things that went wrong but do not stop the start
    // The shipped lookup files that could not be installed, each with why;
    // the start goes on, but the lookup lists cannot open without them.
    QList<BilingualText> notInstalled;
};

// The working folder: the explicit one, else T4E_WORKDIR, else the user's
// data location + "t4e/". Ends with "/".
QString resolveWorkingFolder(const QString &explicitFolder);

// A directory value as the program keeps it: with a final "/".
QString withTrailingSlash(const QString &directory);

// The settings steps of the start: data path (read, "/" appended, written
// back), the payer and recipient file names, the distributor flag, the four
// defaults, the print preferences, and the interface forced to English.
// `warnings` receives the text of a failed write-back.
Globals readStartupSettings(IniFile &settings, const QString &programDir, QStringList *warnings);

// The whole start shared by both programs: makes the working folder (and
// makes it the current directory), finds the settings folder, installs the
// English message table, sets the shared globals, and makes the only
// operator on file the current one.
StartupResult startProgram(const StartupOptions &options);

// The path of the program's settings file and of the window-position file.
QString programSettingsPath();
QString windowPositionsPath();

// Third zone of the frame's status bar: "Data Dir = " and the data
// directory without its final "/"; "Répertoire = " in French.
QString dataDirStatusText(const Globals &values);

// Second zone of the frame's status bar: "Payer = " and G:CurrentPayerName;
// "Payeur = " in French.
QString payerStatusText(const Globals &values);

} // namespace t4e
