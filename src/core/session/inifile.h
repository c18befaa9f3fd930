#pragma once

#include <QString>
#include <QStringView>

namespace t4e {

// Settings live in two small INI files. The shared one is also read and
// written by the office's other programs, so everything we do not own in it
// must come through our writes unchanged.
inline constexpr QStringView sharedSettingsFileName = u"Tilvo.ini";
inline constexpr QStringView windowSettingsFileName = u"T4e08.INI";

// Folder of the settings files, absolute and ending with "/": the folder
// given on the command line (--config DIR) when not empty, else
// $T4E_CONFIG_DIR, else $XDG_CONFIG_HOME (only when absolute, as the XDG
// rules require), else ~/.config.
QString settingsFolder(const QString &explicitFolder);

// Path of a settings file in `folder` (which ends with "/"). The other
// programs may have created the file with different letter case, so an
// existing file whose name matches without case is used; the exact name wins
// when both exist. Without any, the path is folder + fileName.
QString settingsFilePath(const QString &folder, QStringView fileName);

// One INI file read and written like the Windows private-profile functions.
//
// Reading: sections ("[Name]") and keys compare without letter case; blanks
// (spaces, tabs) around section names, keys and values are ignored; the value
// is all the text after the first "=", quotes included. Lines starting with
// ";" are comments. Only the first section of a name is looked at and the
// first key of a name in it. A missing file, section or key, or a file that
// cannot be read, gives the caller's default. LF and CRLF files are read, and
// a UTF-8 byte order mark is skipped. Text is UTF-8.
//
// Writing: the file is read again first (another process may have changed
// it), one line is changed or added, and the result replaces the file
// atomically (temporary file in the same folder, then rename), so a failed
// write leaves the old file as it was. Every line not changed keeps its bytes.
// - A changed key keeps its line up to the old value (indentation, key
//   spelling, blanks around "="); only the value is replaced.
// - A key new to its section goes right after the section's last key line,
//   so trailing blank lines and comments stay behind it; in a section without
//   keys it goes right after the header.
// - A new section goes at the end: a blank line first unless the file already
//   ends with one, then "[Section]" and "key=value".
// - New lines use the file's line ending (the first one in the file); a new
//   file uses LF.
// - A file that ends without a line ending keeps ending without one when a
//   key is added to its last section.
// - Writing the value already stored does not touch the file.
// - An existing file that cannot be read is never overwritten: that would
//   lose the other programs' settings. The write fails instead.
//
// Blanks around the section and key arguments are ignored, as in the file;
// new lines are written with the trimmed names.
//
// Objects are cheap and hold only the path; value() may be called from any
// thread. Writes from all IniFile objects of the process are serialised, so
// several windows writing the same file do not lose each other's keys.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    QString value(QStringView section, QStringView key, const QString &defaultValue = {}) const;

    // The value must be a whole decimal number, an optional sign and digits
    // within the range of qint64, blanks around it allowed. Anything else
    // (empty, "12px", "0x10", overflow) gives the default: a damaged entry
    // must not turn into some other number.
    qint64 intValue(QStringView section, QStringView key, qint64 defaultValue) const;

    // True on success. On failure the file is unchanged and, when `error` is
    // given, it receives a sentence for the user naming the file and the
    // cause. Refused without touching the file: an empty section or key, a
    // section name with "]", a key with "=" or starting with ";" or "[", line
    // breaks or NUL anywhere, and a value with blanks around it (reading would
    // drop them).
    bool setValue(QStringView section, QStringView key, const QString &value, QString *error = nullptr);
    bool setIntValue(QStringView section, QStringView key, qint64 value, QString *error = nullptr);

private:
    QString m_path;
};

} // namespace t4e
