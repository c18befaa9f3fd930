/*
 * Looks up and changes single entries of an INI file by splitting its bytes into lines, finding
 * the entry by line index and, for a write, joining the lines again. Reads and writes both go
 * through readFile, Document::parse and locate, so they agree on which line holds an entry. No
 * content is kept between calls: value and setValue read the file anew, and the state shared
 * between objects is the write mutex. setValue checks the entry first, then holds that mutex from
 * the read until the new file is in place.
 */
#include "core/session/inifile.h"

#include "core/base/language.h"
#include "core/session/globals.h"
#include "core/session/startup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <optional>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";

// The file's messages, in the interface language of the moment.
QString inLanguage(const BilingualText &text)
{
    return text.in(globals().language());
}

QString cannotWrite()
{
    return inLanguage({u"Cannot write the settings file %1: %2"_s,
                       u"Le fichier des réglages %1 ne peut être écrit : %2"_s});
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The result points into the caller's bytes and must not outlive them. Text of blanks alone gives
// an empty view.
QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The same rule for UTF-16 arguments, so they are trimmed exactly like the names in the file. A
// general white-space trim would also remove line breaks, which checkEntry still has to see and
// refuse.
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

struct Line
{
    QByteArray text; // without the line ending
    QByteArray end;  // "\r\n", "\n", or empty for a last line without one
};

// The file as lines that join back to exactly the bytes read.
struct Document
{
    // Empty when the file had no mark; bytes() puts back what was found, so a mark is neither
    // added nor lost.
    QByteArray bom;
    QList<Line> lines;

    // "a=1\r\nb=2" becomes {"a=1", "\r\n"} and {"b=2", ""}. Empty input gives no lines, and a
    // final line ending does not produce an extra empty line.
    static Document parse(const QByteArray &bytes)
    {
        Document doc;
        QByteArrayView rest = bytes;
        if (rest.startsWith(utf8Bom)) {
            doc.bom = utf8Bom.toByteArray();
            rest = rest.sliced(utf8Bom.size());
        }
        while (!rest.isEmpty()) {
            // Only LF separates lines. A CR elsewhere in a line stays part of its text.
            const qsizetype newline = rest.indexOf('\n');
            if (newline < 0) {
                doc.lines.append({rest.toByteArray(), {}});
                break;
            }
            QByteArrayView text = rest.first(newline);
            QByteArray end = "\n"_ba;
            // Decided line by line, so a file with mixed endings is joined back unchanged.
            if (text.endsWith('\r')) {
                text.chop(1);
                end = "\r\n"_ba;
            }
            doc.lines.append({text.toByteArray(), end});
            rest = rest.sliced(newline + 1);
        }
        return doc;
    }

    QByteArray bytes() const
    {
        QByteArray out = bom;
        for (const Line &line : lines)
            out += line.text + line.end;
        return out;
    }

    // The first line ending decides; a file without any gets LF.
    QByteArray lineEnding() const
    {
        for (const Line &line : lines) {
            if (!line.end.isEmpty())
                return line.end;
        }
        return "\n"_ba;
    }
};

// " [ Global ] ; x" gives "Global": text after the bracket is ignored. "[]" gives an empty name
// rather than nullopt, so it still counts as a header and ends the section before it.
std::optional<QByteArrayView> sectionName(QByteArrayView text)
{
    text = trimBlanks(text);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(text.sliced(1, close - 1));
}

struct KeyLine
{
    // A view into the line that was parsed; it must not be used after that line's text changes.
    QByteArrayView key;
    qsizetype valueStart = 0; // offset in the line of the value, blanks after "=" skipped
};

// "  Lang = 1" gives the key "Lang" and valueStart 9, the index of the "1". Lines without "=" or
// with nothing before it are not key lines; locate passes over them and setValue leaves them
// alone.
std::optional<KeyLine> keyLine(QByteArrayView text)
{
    const QByteArrayView trimmed = trimBlanks(text);
    // Tested on the trimmed text, so indented comments and headers count too. The offsets below
    // are taken in the untrimmed line, because setValue cuts the line at valueStart.
    if (trimmed.startsWith(';') || trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    const QByteArrayView key = trimBlanks(text.first(equals));
    if (key.isEmpty())
        return std::nullopt;
    qsizetype valueStart = equals + 1;
    // For "key=" or "key=  " this stops at the line's size, which is still a valid place to slice
    // and gives an empty value.
    while (valueStart < text.size() && isBlank(text[valueStart]))
        ++valueStart;
    return KeyLine{key, valueStart};
}

// The stored bytes are decoded first, so accented letters also match without case.
bool sameName(QByteArrayView stored, QStringView wanted)
{
    return QString::fromUtf8(stored).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Indexes into Document::lines, -1 for not found. Whenever section is set, lastKey is set too, so
// setValue has a place to insert a new key.
struct Location
{
    qsizetype section = -1; // header line of the first matching section
    qsizetype key = -1;     // first matching key line in it
    qsizetype lastKey = -1; // last key line of the section, else its header
};

// For the lines "[A]", "x=1", "", "[B]", looking for y in A gives section 0, key -1 and lastKey 1:
// a new key goes in at index 2, before the empty line.
Location locate(const Document &doc, QStringView section, QStringView key)
{
    Location found;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QByteArrayView text = doc.lines[i].text;
        if (const auto name = sectionName(text)) {
            // Any further header ends the search, even one with the same name, so the indexes
            // found all belong to one block of lines.
            if (found.section >= 0)
                break;
            if (sameName(*name, section)) {
                found.section = i;
                found.lastKey = i;
            }
            continue;
        }
        if (found.section < 0)
            continue;
        if (const auto entry = keyLine(text)) {
            // Moves on at each key line, also after the wanted key was found; the test below keeps
            // the first of duplicate keys.
            found.lastKey = i;
            if (found.key < 0 && sameName(entry->key, key))
                found.key = i;
        }
    }
    return found;
}

// Missing lets setValue start from an empty document; Failed must stop it.
enum class ReadResult { Read, Missing, Failed };

// The bytes count only with Read: after an error part-way they may be incomplete. Both pointers
// must be valid, and the error text is set only with Failed.
ReadResult readFile(const QString &path, QByteArray *bytes, QString *error)
{
    if (path.isEmpty())
        return ReadResult::Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return ReadResult::Missing;
        *error = inLanguage({u"Cannot read the settings file %1: %2"_s,
                             u"Le fichier des réglages %1 ne peut être lu : %2"_s})
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return ReadResult::Failed;
    }
    *bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error state alone tells a
    // partial file from a whole one.
    if (file.error() != QFileDevice::NoError) {
        *error = inLanguage({u"Cannot read the settings file %1: %2"_s,
                             u"Le fichier des réglages %1 ne peut être lu : %2"_s})
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

// A line break in a value such as "1\nb=2" would be read back as a second entry. A CR alone is
// refused too: at the end of a value, before an LF, parse would take it for part of the line
// ending.
bool hasLineBreakOrNul(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(u'\0'));
}

// Empty when the entry can be stored so that reading gives it back.
QString checkEntry(QStringView section, QStringView key, QStringView value)
{
    // The names arrive trimmed from setValue, so a name of blanks alone is caught here as well.
    if (section.isEmpty())
        return inLanguage(
            {u"The settings section has no name."_s, u"La section des réglages n'a pas de nom."_s});
    if (key.isEmpty())
        return inLanguage({u"The settings key has no name."_s, u"La clé des réglages n'a pas de nom."_s});
    // Reading stops at the first "]": a section "a]b" would come back as "a".
    if (hasLineBreakOrNul(section) || section.contains(u']'))
        return inLanguage({u"The settings section name \"%1\" cannot be stored."_s,
                           u"Le nom de section des réglages « %1 » ne peut être enregistré."_s})
            .arg(section);
    // With "=" in it, a key "a=b" and value 1 would come back as key "a" with value "b=1".
    if (hasLineBreakOrNul(key) || key.contains(u'=') || key.startsWith(u';') || key.startsWith(u'['))
        return inLanguage({u"The settings key name \"%1\" cannot be stored."_s,
                           u"Le nom de clé des réglages « %1 » ne peut être enregistré."_s})
            .arg(key);
    if (hasLineBreakOrNul(value) || trimBlanks(value).size() != value.size())
        return inLanguage(
                   {u"The value of the setting %1 cannot be stored: it has a line break or blanks around it."_s,
                    u"La valeur du paramètre %1 ne peut être enregistrée : elle contient un saut de ligne ou "
                    u"des blancs autour."_s})
            .arg(key);
    return {};
}

// One lock for every IniFile of the process: two windows may hold separate
// objects for the same file.
QMutex &writeMutex()
{
    // Not recursive: code that holds this lock must not call setValue. It orders the threads of
    // this process only.
    static QMutex mutex;
    return mutex;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

QString settingsFolder(const QString &explicitFolder)
{
    QString folder = explicitFolder;
    if (folder.isEmpty())
        folder = qEnvironmentVariable("T4E_CONFIG_DIR");
    if (folder.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
        // An unset variable is an empty string, which is not absolute, so it falls through to the
        // next default just like a relative path.
        if (QDir::isAbsolutePath(xdg))
            folder = xdg;
    }
    if (folder.isEmpty())
        folder = QDir::homePath() + u"/.config"_s;
    // Absolute now, so a later change of working folder does not move the files.
    return withTrailingSlash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString settingsFilePath(const QString &folder, QStringView fileName)
{
    const QString exact = folder + fileName.toString();
    if (QFileInfo::exists(exact))
        return exact;
    // Sorted by name, so the same file is picked each time when several spellings exist.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + name;
    }
    return exact;
}

// Nothing is opened or checked here. With an empty path, value() gives defaults and setValue()
// fails.
IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (section.isEmpty() || key.isEmpty())
        return defaultValue;
    QByteArray bytes;
    QString ignored;
    if (readFile(m_path, &bytes, &ignored) != ReadResult::Read)
        return defaultValue;
    const Document doc = Document::parse(bytes);
    const Location at = locate(doc, section, key);
    if (at.key < 0)
        return defaultValue;
    const QByteArray &text = doc.lines[at.key].text;
    // keyLine has a result here, since locate records only lines it accepted. It has skipped the
    // blanks before the value; the trim removes those behind it.
    return QString::fromUtf8(trimBlanks(QByteArrayView(text).sliced(keyLine(text)->valueStart)));
}

qint64 IniFile::intValue(QStringView section, QStringView key, qint64 defaultValue) const
{
    const QString text = value(section, key);
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return defaultValue;
    // Only ASCII digits pass. A number too large for qint64 passes too, and is turned down by the
    // conversion below.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return defaultValue;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : defaultValue;
}

bool IniFile::setValue(QStringView section, QStringView key, const QString &value, QString *error)
{
    section = trimBlanks(section);
    key = trimBlanks(key);
    if (const QString problem = checkEntry(section, key, value); !problem.isEmpty())
        return fail(error, problem);

    if (m_path.isEmpty())
        return fail(error, inLanguage({u"No settings file is named."_s,
                                       u"Aucun fichier des réglages n'est nommé."_s}));

    // Taken before the read: with the lock around the write alone, two threads could start from
    // the same old content and the later one would drop the other's key.
    const QMutexLocker locker(&writeMutex());

    QByteArray old;
    QString readError;
    const ReadResult read = readFile(m_path, &old, &readError);
    if (read == ReadResult::Failed)
        return fail(error, readError);

    // For a missing file the document is empty, so the last branch below writes the header and key
    // without a blank line before them.
    Document doc = Document::parse(old);
    const QByteArray end = doc.lineEnding();
    const QByteArray utf8Value = value.toUtf8();
    const Location at = locate(doc, section, key);
    if (at.key >= 0) {
        Line &line = doc.lines[at.key];
        // "Lang = 1" set to 0 becomes "Lang = 0". Whatever followed the "=" is replaced, including
        // a ";" remark, which is part of the value.
        line.text = line.text.first(keyLine(line.text)->valueStart) + utf8Value;
    } else if (at.section >= 0) {
        Line added{key.toUtf8() + '=' + utf8Value, end};
        // A reference into the list, to be used only before the insert below, which may move the
        // elements.
        Line &after = doc.lines[at.lastKey];
        // Only the file's last line can lack an ending; the new line takes over that place.
        if (after.end.isEmpty()) {
            after.end = end;
            added.end.clear();
        }
        doc.lines.insert(at.lastKey + 1, added);
    } else {
        if (!doc.lines.isEmpty()) {
            // Without this the blank line or the header would be joined to the file's last line.
            if (doc.lines.last().end.isEmpty())
                doc.lines.last().end = end;
            if (!trimBlanks(doc.lines.last().text).isEmpty())
                doc.lines.append({{}, end});
        }
        doc.lines.append({'[' + section.toUtf8() + ']', end});
        doc.lines.append({key.toUtf8() + '=' + utf8Value, end});
    }

    const QByteArray bytes = doc.bytes();
    // Returns before a folder or temporary file is created, so an unchanged entry needs no write
    // access.
    if (read == ReadResult::Read && bytes == old)
        return true;

    const QString nativePath = QDir::toNativeSeparators(m_path);
    const QString folder = QFileInfo(m_path).absolutePath();
    // QSaveFile does not create folders, so the first save has to.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        return fail(error,
                    inLanguage({u"Cannot write the settings file %1: the folder %2 cannot be created."_s,
                                u"Le fichier des réglages %1 ne peut être écrit : le dossier %2 ne "
                                u"peut être créé."_s})
                        .arg(nativePath, QDir::toNativeSeparators(folder)));
    }
    // Writes go to a temporary file until commit(); returning earlier discards it and leaves the
    // old file in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, cannotWrite().arg(nativePath, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // A short write (file size limit, full disk) need not set an error; commit() would then
        // happily install the truncated file.
        const QString cause =
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : inLanguage({u"it could not be written in full (is the disk full?)"_s,
                              u"il n'a pu être écrit en entier (le disque est-il plein?)"_s});
        file.cancelWriting();
        return fail(error, cannotWrite().arg(nativePath, cause));
    }
    if (!file.commit())
        return fail(error, cannotWrite().arg(nativePath, file.errorString()));
    return true;
}

bool IniFile::setIntValue(QStringView section, QStringView key, qint64 value, QString *error)
{
    // Plain digits without grouping, which intValue reads back exactly for the whole range.
    return setValue(section, key, QString::number(value), error);
}

} // namespace t4e
