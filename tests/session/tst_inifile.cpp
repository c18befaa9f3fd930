/*
 * Exercises IniFile and the settings path helpers by putting exact bytes into a fresh temporary
 * folder, running an operation, and comparing the returned value or the resulting bytes. Qt Test
 * runs a slot that has a matching "_data" slot once per table row, and the slot fetches that row's
 * columns by name. Expected files are spelled out whole, so a stray change to a line that was not
 * meant to be edited fails the test. The interface language, environment variables, file size
 * limit and signal handler belong to the whole process, so the tests that change them restore them
 * through scope guards, even when a check returns early.
 */
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using t4e::Globals;
using t4e::IniFile;
using t4e::SharedGlobals;

namespace {

// An unreadable or absent file gives the same empty result as an empty one. Opening without the
// Text flag leaves CRLF endings as they are, which the byte comparisons rely on.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole content and reports success only if every byte was accepted. The folder must
// already exist. The file is closed when the function returns, so a test can read it back at once.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every file below `folder` with its bytes, to prove a failed write changed nothing.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Hidden entries are listed because a leftover temporary file may start with a dot, and
    // folders because a failed write might have created an empty one.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The marker makes a folder differ from a missing path and from a file. The map is sorted
        // by path, so two snapshots compare equal whatever order the iterator delivers.
        files.insert(path, it.fileInfo().isDir() ? "<dir>"_ba : readBytes(path));
    }
    return files;
}

// A file other programs of the office share with us: their sections, comments,
// odd spacing, CRLF endings and a value full of "=".
const QByteArray sharedFile = "; Settings of the office programs\r\n"
                              "\r\n"
                              "[Other Program]\r\n"
                              "  Path = C:\\Data\\Files  \r\n"
                              "Flag=1\r\n"
                              "\r\n"
                              "[T4E]\r\n"
                              "Printer=Front desk\r\n"
                              "  Copies =  2\r\n"
                              "\r\n"
                              "; about the next section\r\n"
                              "[Zeta]\r\n"
                              "x==y\r\n"_ba;

} // namespace

// Qt Test pairs slots by name: read_data() fills the table for read(), so both must be renamed
// together. Every test that touches files makes its own QTemporaryDir, so none depends on what an
// earlier one left behind.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readWithoutFile();
    void write_data();
    void write();
    void writeCreatesFileAndFolder();
    void valueRoundTrip_data();
    void valueRoundTrip();
    void intValue_data();
    void intValue();
    void setIntValue_data();
    void setIntValue();
    void refusedEntry_data();
    void refusedEntry();
    void writeFailure_data();
    void writeFailure();
    void failureInTheInterfaceLanguage_data();
    void failureInTheInterfaceLanguage();
    void failedWriteKeepsOldFile();
    void sameValueLeavesFileAlone();
    void writeKeepsPermissions();
    void changesByOthersSurvive();
    void concurrentWriters();
    void settingsFolder_data();
    void settingsFolder();
    void settingsFilePath();
};

// The column types and names must match the QFETCH calls in read(). The text "<default>" stands
// for "not found", which keeps a key that is present but empty apart from a missing one.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString def = u"<default>"_s;
    QTest::newRow("LF") << "[A]\nk=v\n"_ba << u"A"_s << u"k"_s << u"v"_s;
    QTest::newRow("CRLF") << "[A]\r\nk=v\r\nj=w\r\n"_ba << u"A"_s << u"j"_s << u"w"_s;
    QTest::newRow("mixed endings") << "[A]\r\nk=1\nj=2\r\n"_ba << u"A"_s << u"j"_s << u"2"_s;
    QTest::newRow("no final line ending") << "[A]\nk=v"_ba << u"A"_s << u"k"_s << u"v"_s;
    // The three mark bytes sit directly before "[", so a reader that kept them would not see the
    // first header.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF[A]\nk=v\n"_ba << u"A"_s << u"k"_s << u"v"_s;
    QTest::newRow("section case") << "[Main]\nk=v\n"_ba << u"MAIN"_s << u"k"_s << u"v"_s;
    QTest::newRow("key case") << "[A]\nWindowLeft=10\n"_ba << u"A"_s << u"windowLEFT"_s << u"10"_s;
    // Ignoring case has to work beyond ASCII: "é" must match "É" in both the section and the key.
    QTest::newRow("accented case") << "[Réglages]\nClé=é\n"_ba << u"RÉGLAGES"_s << u"CLÉ"_s << u"é"_s;
    // Blanks are dropped around the header, inside its brackets, and around key and value. The
    // blank between "v" and "w" belongs to the value and stays.
    QTest::newRow("blanks") << "  [ A ]  \n\t k \t=\t v w \t\n"_ba << u"A"_s << u"k"_s << u"v w"_s;
    QTest::newRow("blanks in arguments") << "[A]\nk=v\n"_ba << u" A "_s << u"\tk "_s << u"v"_s;
    QTest::newRow("text after header") << "[A] ; note\nk=v\n"_ba << u"A"_s << u"k"_s << u"v"_s;
    QTest::newRow("first equals splits") << "[A]\nk=a=b\n"_ba << u"A"_s << u"k"_s << u"a=b"_s;
    QTest::newRow("quotes kept") << "[A]\nk=\"x\"\n"_ba << u"A"_s << u"k"_s << u"\"x\""_s;
    QTest::newRow("empty value") << "[A]\nk=\n"_ba << u"A"_s << u"k"_s << QString();
    QTest::newRow("first duplicate key") << "[A]\nk=1\nk=2\n"_ba << u"A"_s << u"k"_s << u"1"_s;
    // "[a]" names the same section as "[A]", yet the first one wins, so the result is 1 and not 2.
    QTest::newRow("first duplicate section") << "[A]\nk=1\n[a]\nk=2\n"_ba << u"A"_s << u"k"_s << u"1"_s;
    QTest::newRow("comment skipped") << "[A]\n;k=1\nk=2\n"_ba << u"A"_s << u"k"_s << u"2"_s;
    // The bare "k" has no "=" and so is no entry, even though it equals the key. The search must
    // go on to "k=3".
    QTest::newRow("line without equals") << "[A]\nk\nk=3\n"_ba << u"A"_s << u"k"_s << u"3"_s;
    QTest::newRow("missing key") << "[A]\nj=1\n"_ba << u"A"_s << u"k"_s << def;
    QTest::newRow("missing section") << "[B]\nk=1\n"_ba << u"A"_s << u"k"_s << def;
    QTest::newRow("key of next section") << "[A]\nj=1\n[B]\nk=2\n"_ba << u"A"_s << u"k"_s << def;
    // Lines above the first header belong to no section, so "k=0" must not be taken for an entry
    // of A.
    QTest::newRow("key before any section") << "k=0\n[A]\nj=1\n"_ba << u"A"_s << u"k"_s << def;
    QTest::newRow("commented key") << "[A]\n  ; k=1\n"_ba << u"A"_s << u"k"_s << def;
    QTest::newRow("key prefix") << "[A]\nkey=1\n"_ba << u"A"_s << u"ke"_s << def;
    QTest::newRow("section prefix") << "[AB]\nk=1\n"_ba << u"A"_s << u"k"_s << def;
    QTest::newRow("empty file") << QByteArray() << u"A"_s << u"k"_s << def;
    // The line "=1" has an empty key, but asking for an empty key still gives the default and not
    // 1.
    QTest::newRow("empty key argument") << "[A]\n=1\n"_ba << u"A"_s << QString() << def;
}

// Reads through a newly made object, so the result can only come from the bytes just written.
void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, content));

    QCOMPARE(IniFile(path).value(section, key, u"<default>"_s), expected);
}

// Reading never fails visibly: a missing file, a missing folder, a folder in the file's place and
// an empty path each give the caller's default. Writing to an empty path, in contrast, must return
// false and fill in the message.
void TestIniFile::readWithoutFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    const IniFile missing(dir.filePath(u"none/T4e08.INI"_s));
    QCOMPARE(missing.value(u"A", u"k", u"def"_s), u"def"_s);
    QCOMPARE(missing.intValue(u"A", u"k", 17), 17);

    // A folder where the file should be cannot be read; it counts as absent.
    QVERIFY(QDir(dir.path()).mkdir(u"T4e08.INI"_s));
    const IniFile folder(dir.filePath(u"T4e08.INI"_s));
    QCOMPARE(folder.value(u"A", u"k", u"def"_s), u"def"_s);

    QCOMPARE(IniFile(QString()).value(u"A", u"k", u"def"_s), u"def"_s);
    QString error;
    QVERIFY(!IniFile(QString()).setValue(u"A", u"k", u"v"_s, &error));
    QVERIFY(!error.isEmpty());
}

// Each row gives the complete file before and after one setValue() call. The rows fix where a new
// line goes, which line ending it gets, and which bytes must survive.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QByteArray changed = sharedFile;
    // Only the "2" may change. The blanks before the key and around "=" stay, and so does the
    // spelling "Copies" in the file, although the call asks for "t4e" and "COPIES".
    changed.replace("  Copies =  2\r\n", "  Copies =  3\r\n");
    QTest::newRow("shared: change value") << sharedFile << u"t4e"_s << u"COPIES"_s << u"3"_s << changed;

    QByteArray added = sharedFile;
    // The new line follows the last entry of [T4E], ahead of the blank line that separates it from
    // the next comment and section, and takes the file's CRLF ending.
    added.replace("  Copies =  2\r\n", "  Copies =  2\r\nFolder=/home/anne/T4E\r\n");
    QTest::newRow("shared: new key") << sharedFile << u"T4E"_s << u"Folder"_s << u"/home/anne/T4E"_s << added;

    // A new section goes at the end of the file, set off by one blank line.
    QTest::newRow("shared: new section") << sharedFile << u"Windows"_s << u"Main"_s << u"10,20"_s
                                         << sharedFile + "\r\n[Windows]\r\nMain=10,20\r\n"_ba;

    QTest::newRow("LF: new key before blank line")
        << "[A]\nk=1\n\n[B]\nj=2\n"_ba << u"A"_s << u"m"_s << u"3"_s << "[A]\nk=1\nm=3\n\n[B]\nj=2\n"_ba;
    // With no entry to follow, the new key goes directly below the header, above the comment.
    QTest::newRow("new key after comment-only section header")
        << "[A]\n; note\n\n[B]\n"_ba << u"A"_s << u"k"_s << u"1"_s << "[A]\nk=1\n; note\n\n[B]\n"_ba;
    // ";k=1" is not an entry, so it is neither edited nor used as the place to insert after. The
    // new line again lands right below the header.
    QTest::newRow("commented key is not changed")
        << "[A]\n;k=1\n"_ba << u"A"_s << u"k"_s << u"2"_s << "[A]\nk=2\n;k=1\n"_ba;
    // The old last line needs an ending now that another line follows it. The new last line gets
    // none, so the file still ends without one.
    QTest::newRow("new key at end without line ending")
        << "[A]\nk=1"_ba << u"A"_s << u"j"_s << u"2"_s << "[A]\nk=1\nj=2"_ba;
    QTest::newRow("new key at end without line ending, CRLF")
        << "[A]\r\nk=1"_ba << u"A"_s << u"j"_s << u"2"_s << "[A]\r\nk=1\r\nj=2"_ba;
    QTest::newRow("change last line without line ending")
        << "[A]\nk=1"_ba << u"A"_s << u"k"_s << u"22"_s << "[A]\nk=22"_ba;
    // Unlike a new key, a new section does end with a line ending, even if the file had none
    // before. "k=1" first gets its own ending, then comes the blank separator.
    QTest::newRow("new section after line without ending")
        << "[A]\nk=1"_ba << u"B"_s << u"j"_s << u"2"_s << "[A]\nk=1\n\n[B]\nj=2\n"_ba;
    QTest::newRow("new section, CRLF without ending")
        << "[A]\r\nk=1"_ba << u"B"_s << u"j"_s << u"2"_s << "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n"_ba;
    // The blank line already at the end serves as the separator, and no second one is added.
    QTest::newRow("new section after blank line")
        << "[A]\nk=1\n\n"_ba << u"B"_s << u"j"_s << u"2"_s << "[A]\nk=1\n\n[B]\nj=2\n"_ba;
    // An empty file gets no separator at the top, and LF is used as there is no ending to copy.
    QTest::newRow("new section in empty file")
        << QByteArray() << u"B"_s << u"j"_s << u"2"_s << "[B]\nj=2\n"_ba;
    QTest::newRow("names trimmed") << QByteArray() << u" B "_s << u" j\t"_s << u"2"_s << "[B]\nj=2\n"_ba;
    // Changing the first duplicate matches what value() reads. Had the second been changed, the
    // new value would be stored but not found.
    QTest::newRow("first duplicate key changed")
        << "[A]\nk=1\nk=2\n[a]\nk=3\n"_ba << u"A"_s << u"k"_s << u"9"_s << "[A]\nk=9\nk=2\n[a]\nk=3\n"_ba;
    QTest::newRow("new key into first duplicate section")
        << "[A]\nx=1\n[A]\ny=2\n"_ba << u"a"_s << u"z"_s << u"3"_s << "[A]\nx=1\nz=3\n[A]\ny=2\n"_ba;
    QTest::newRow("spelling and spacing of key kept")
        << "[a]\n\tWindowTop = 5\n"_ba << u"A"_s << u"windowtop"_s << u"7"_s << "[a]\n\tWindowTop = 7\n"_ba;
    // The blank after "=" is part of the kept spacing, so the line becomes "k = " with the blank
    // at its end.
    QTest::newRow("value emptied") << "[A]\nk = 5\n"_ba << u"A"_s << u"k"_s << QString() << "[A]\nk = \n"_ba;
    QTest::newRow("byte order mark kept")
        << "\xEF\xBB\xBF[A]\nk=1\n"_ba << u"A"_s << u"k"_s << u"2"_s << "\xEF\xBB\xBF[A]\nk=2\n"_ba;
    // The byte E9 followed by a line break is not valid UTF-8. Decoding the whole file to text and
    // encoding it again would replace it, so untouched lines have to be carried over as raw bytes.
    QTest::newRow("non-UTF-8 bytes of others kept")
        << "[Other]\nName=Caf\xE9\n[A]\nk=1\n"_ba << u"A"_s << u"k"_s << u"2"_s
        << "[Other]\nName=Caf\xE9\n[A]\nk=2\n"_ba;
    // New text is stored as UTF-8: the single character "é" becomes the two bytes C3 A9.
    QTest::newRow("UTF-8 value") << "[A]\nk=1\n"_ba << u"A"_s << u"k"_s << u"/home/éric/T4E"_s
                                 << "[A]\nk=/home/\xC3\xA9ric/T4E\n"_ba;
}

// Checks the bytes on disk first, then reads through the same object, so that writer and reader
// must agree on where the entry is.
void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, before));

    IniFile ini(path);
    QString error;
    QVERIFY2(ini.setValue(section, key, value, &error), qPrintable(error));
    QCOMPARE(readBytes(path), after);
    QCOMPARE(ini.value(section, key, u"<default>"_s), value);
}

// Neither "a" nor "b" exists, so the first write has to create both folders as well as the file.
// The second call then adds a section to the file the first one made.
void TestIniFile::writeCreatesFileAndFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"a/b/T4e08.INI"_s);

    IniFile ini(path);
    QString error;
    QVERIFY2(ini.setValue(u"Main", u"Left", u"10"_s, &error), qPrintable(error));
    QCOMPARE(readBytes(path), "[Main]\nLeft=10\n"_ba);
    QVERIFY2(ini.setValue(u"Print", u"Top", u"5"_s, &error), qPrintable(error));
    QCOMPARE(readBytes(path), "[Main]\nLeft=10\n\n[Print]\nTop=5\n"_ba);
}

// Values holding characters that mean something elsewhere in the file. They are harmless after the
// first "=", as a comment or header is recognised only at the start of a line.
void TestIniFile::valueRoundTrip_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("equals") << u"a=b"_s;
    QTest::newRow("quotes") << u"\"quoted\""_s;
    QTest::newRow("semicolon first") << u";not a comment"_s;
    QTest::newRow("brackets") << u"[x]"_s;
    QTest::newRow("inner blanks") << u"a \t b"_s;
    QTest::newRow("backslashes") << u"C:\\Data\\"_s;
    QTest::newRow("accents and CJK") << u"é ü 東京"_s;
    QTest::newRow("empty") << QString();
}

// Sends each value down the three ways setValue() can store it: replacing an entry, adding a key
// to a section, and adding a section.
void TestIniFile::valueRoundTrip()
{
    QFETCH(QString, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, "[A]\nold=1\n"_ba));

    IniFile ini(path);
    QVERIFY(ini.setValue(u"A", u"old", value));
    QVERIFY(ini.setValue(u"A", u"new", value));
    QVERIFY(ini.setValue(u"B", u"new", value));
    QCOMPARE(ini.value(u"A", u"old", u"<default>"_s), value);
    QCOMPARE(ini.value(u"A", u"new", u"<default>"_s), value);
    QCOMPARE(ini.value(u"B", u"new", u"<default>"_s), value);
}

void TestIniFile::intValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("expected");

    // Must equal the default that intValue() passes. None of the valid numbers below is -7, so a
    // fallback cannot be mistaken for a parsed number.
    const qint64 def = -7;
    QTest::newRow("plain") << "5"_ba << qint64(5);
    QTest::newRow("zero") << "0"_ba << qint64(0);
    QTest::newRow("negative") << "-12"_ba << qint64(-12);
    QTest::newRow("plus sign") << "+3"_ba << qint64(3);
    QTest::newRow("blanks around") << " \t42 "_ba << qint64(42);
    QTest::newRow("leading zeros") << "007"_ba << qint64(7);
    QTest::newRow("largest") << "9223372036854775807"_ba << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest") << "-9223372036854775808"_ba << std::numeric_limits<qint64>::min();
    // One above the largest qint64. The result must be the default, neither wrapped round to a
    // negative number nor held at the maximum.
    QTest::newRow("overflow") << "9223372036854775808"_ba << def;
    QTest::newRow("underflow") << "-9223372036854775809"_ba << def;
    QTest::newRow("empty") << ""_ba << def;
    QTest::newRow("sign only") << "-"_ba << def;
    QTest::newRow("two signs") << "--1"_ba << def;
    QTest::newRow("blank after sign") << "- 1"_ba << def;
    // The whole text must be a number; reading just the leading digits would give 12 here.
    QTest::newRow("unit after digits") << "12px"_ba << def;
    QTest::newRow("inner blank") << "1 2"_ba << def;
    QTest::newRow("thousands separator") << "1,000"_ba << def;
    QTest::newRow("decimal point") << "1.5"_ba << def;
    QTest::newRow("exponent") << "1e3"_ba << def;
    QTest::newRow("hexadecimal") << "0x10"_ba << def;
    QTest::newRow("word") << "abc"_ba << def;
    // These count as digits in Unicode, but only ASCII digits are accepted, here and in the next
    // row.
    QTest::newRow("non-ASCII digits") << "\xD9\xA1\xD9\xA2"_ba << def;
    QTest::newRow("full-width digits") << "\xEF\xBC\x91"_ba << def;
}

void TestIniFile::intValue()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"T4e08.INI"_s);
    QVERIFY(writeBytes(path, "[A]\nn=" + text + "\n"));

    QCOMPARE(IniFile(path).intValue(u"A", u"n", -7), expected);
}

// Covers both ends of the range, where negating the smallest value to print its digits would
// overflow.
void TestIniFile::setIntValue_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("zero") << qint64(0) << "n=0"_ba;
    QTest::newRow("negative") << qint64(-1) << "n=-1"_ba;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "n=9223372036854775807"_ba;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "n=-9223372036854775808"_ba;
}

// No file exists yet, so the bytes show the header and the one line. The fallback 99 is not among
// the numbers tested, so a failed read cannot pass as a success.
void TestIniFile::setIntValue()
{
    QFETCH(qint64, number);
    QFETCH(QByteArray, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"T4e08.INI"_s);

    IniFile ini(path);
    QVERIFY(ini.setIntValue(u"A", u"n", number));
    QCOMPARE(readBytes(path), "[A]\n" + line + "\n");
    QCOMPARE(ini.intValue(u"A", u"n", 99), number);
}

// Entries that could not be read back as given. For example, "a=b" as a key would be split at its
// first "=" into the key "a", and ";k" would turn into a comment.
void TestIniFile::refusedEntry_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("empty section") << QString() << u"k"_s << u"v"_s;
    QTest::newRow("blank section") << u"  "_s << u"k"_s << u"v"_s;
    QTest::newRow("bracket in section") << u"A]B"_s << u"k"_s << u"v"_s;
    QTest::newRow("line break in section") << u"A\nB"_s << u"k"_s << u"v"_s;
    QTest::newRow("empty key") << u"A"_s << QString() << u"v"_s;
    QTest::newRow("equals in key") << u"A"_s << u"a=b"_s << u"v"_s;
    QTest::newRow("key like a comment") << u"A"_s << u";k"_s << u"v"_s;
    QTest::newRow("key like a header") << u"A"_s << u"[k"_s << u"v"_s;
    // A blank at the edge of a name is trimmed and accepted, as " j\t" is in write_data(). A line
    // break is refused even at the edge, where trimming would have removed it.
    QTest::newRow("line break in key") << u"A"_s << u"k\r"_s << u"v"_s;
    QTest::newRow("LF in value") << u"A"_s << u"k"_s << u"a\nb"_s;
    QTest::newRow("CR in value") << u"A"_s << u"k"_s << u"a\rb"_s;
    // The _s literal knows its length, so the string really holds three characters and does not
    // stop at the NUL.
    QTest::newRow("NUL in value") << u"A"_s << u"k"_s << u"a\0b"_s;
    // Reading trims the value, so " v" would come back as "v". It is refused instead of being
    // changed silently.
    QTest::newRow("leading blank in value") << u"A"_s << u"k"_s << u" v"_s;
    QTest::newRow("trailing tab in value") << u"A"_s << u"k"_s << u"v\t"_s;
}

// A refusal must leave a message and the old bytes, although k exists and would otherwise be
// overwritten.
void TestIniFile::refusedEntry()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    const QByteArray before = "[A]\nk=1\n"_ba;
    QVERIFY(writeBytes(path, before));

    QString error;
    QVERIFY(!IniFile(path).setValue(section, key, value, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), before);
}

void TestIniFile::writeFailure_data()
{
    QTest::addColumn<QString>("relativePath"); // below the test folder, or absolute

    // Tests run as root, for whom permissions do not stop a write: use places
    // where no one can create the file.
    QTest::newRow("parent is a file") << u"plain/T4e08.INI"_s;
    QTest::newRow("grandparent is a file") << u"plain/sub/T4e08.INI"_s;
    // The kernel provides /proc and lets no one create files there, root included.
    QTest::newRow("in /proc") << u"/proc/Tilvo.ini"_s;
    QTest::newRow("folder under /proc") << u"/proc/t4e-settings/Tilvo.ini"_s;
    // Meets the folder that writeFailure() creates under this name, so the target path itself is
    // taken.
    QTest::newRow("existing folder of that name") << u"Tilvo.ini"_s;
}

// Sets up the obstacles for all rows, tries the write, and compares the folder tree before and
// after. The message must name the path, so that the user can tell which file is meant.
void TestIniFile::writeFailure()
{
    QFETCH(QString, relativePath);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(u"plain"_s), "not a folder\n"_ba));
    QVERIFY(QDir(dir.path()).mkdir(u"Tilvo.ini"_s));
    // Something inside the folder makes the snapshot show if its content was touched.
    QVERIFY(writeBytes(dir.filePath(u"Tilvo.ini/inside"_s), "[A]\nk=1\n"_ba));
    const auto before = snapshot(dir.path());

    const QString path = QDir::isAbsolutePath(relativePath) ? relativePath : dir.filePath(relativePath);
    QString error;
    QVERIFY(!IniFile(path).setValue(u"A", u"k", u"2"_s, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(snapshot(dir.path()), before);
    // The snapshot does not reach the /proc rows, so this checks them directly: nothing may exist
    // at the path, except a folder that was there before.
    QVERIFY(!QFileInfo::exists(path) || QFileInfo(path).isDir());
}

// Only the start of each message is listed, since the first one also holds the path of a temporary
// folder that differs from run to run.
void TestIniFile::failureInTheInterfaceLanguage_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<QString>("refused");
    QTest::newRow("English") << false << u"Cannot write the settings file "_s
                             << u"The value of the setting k cannot be stored"_s;
    QTest::newRow("French") << true << u"Le fichier des réglages "_s
                            << u"La valeur du paramètre k ne peut être enregistrée"_s;
}

// The user reads these messages; they follow the interface language.
void TestIniFile::failureInTheInterfaceLanguage()
{
    QFETCH(bool, french);
    QFETCH(QString, unwritable);
    QFETCH(QString, refused);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    // The language is shared by the whole process. Without this reset the French row would carry
    // over into the tests that follow.
    const auto restore =
        qScopeGuard([] { SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; }); });

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath(u"plain"_s), "not a folder\n"_ba)); // where the folder should be
    QString error;
    QVERIFY(!IniFile(dir.filePath(u"plain/Tilvo.ini"_s)).setValue(u"A", u"k", u"2"_s, &error));
    QVERIFY2(error.startsWith(unwritable), qPrintable(error));
    // This file could be created, so the failure comes from the line break in the value and yields
    // the other message.
    QVERIFY(!IniFile(dir.filePath(u"other.ini"_s)).setValue(u"A", u"k", u"two\nlines"_s, &error));
    QVERIFY2(error.startsWith(refused), qPrintable(error));
}

// The disk filling up in the middle of a write is the case the temporary file
// is for: a file size limit makes the write fail part way.
void TestIniFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, sharedFile));
    const auto before = snapshot(dir.path());

    rlimit oldLimit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which is the case under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = oldLimit;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // afterwards without special rights.
    limit.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The limit goes back before the handler, so the signal stays ignored for as long as the low
    // limit applies.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldHandler);
    });

    QString error;
    // The value alone is 102400 bytes against a limit of 65536, so the write starts normally and
    // breaks off part way.
    const bool written = IniFile(path).setValue(u"T4E", u"Big", QString(100 * 1024, u'x'), &error);
    QVERIFY(!written);
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(snapshot(dir.path()), before); // old bytes, and no temporary file left behind
}

// Storing a value that is already there must not rewrite the file. Section and key are given in
// other case than in the file, which must not count as a change.
void TestIniFile::sameValueLeavesFileAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, sharedFile));
    // The word struct is needed because stat is also the name of a function.
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    QVERIFY(IniFile(path).setValue(u"t4e", u"printer", u"Front desk"_s));

    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino); // a replacement would be a new file
    QCOMPARE(readBytes(path), sharedFile);
}

// A write that replaces the file creates a new one, whose permissions would come from the umask.
// The old ones therefore have to be carried over, or the others sharing the file could lose
// access.
void TestIniFile::writeKeepsPermissions()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    QVERIFY(writeBytes(path, sharedFile));
    // Group write is the telling bit: a common umask such as 022 removes it from new files.
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QVERIFY(QFile::setPermissions(path, permissions));

    // Copies is 2 in the file, so storing 4 forces a real write; an equal value would leave the
    // file alone and prove nothing.
    QVERIFY(IniFile(path).setValue(u"T4E", u"Copies", u"4"_s));
    // Qt also reports what the current user may do, as separate User flags. They were not set
    // above and are masked out before comparing.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissions);
}

// An IniFile must not keep the content between calls. The read has to see the 5 written from
// outside, and the next write has to start from that content: with a remembered copy, k would fall
// back to 1 and section B would vanish.
void TestIniFile::changesByOthersSurvive()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);

    IniFile ini(path);
    QVERIFY(ini.setValue(u"A", u"k", u"1"_s));
    QVERIFY(writeBytes(path, "[A]\nk=5\n[B]\nx=2\n"_ba)); // another program at work
    QCOMPARE(ini.value(u"A", u"k"), u"5"_s);
    QVERIFY(ini.setValue(u"A", u"j", u"3"_s));
    QCOMPARE(readBytes(path), "[A]\nk=5\nj=3\n[B]\nx=2\n"_ba);
}

// Each write reads the file, changes one line and stores the result. If two writers started from
// the same content, the later one would drop the other's key, so all 100 keys must be present at
// the end.
void TestIniFile::concurrentWriters()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"T4e08.INI"_s);
    constexpr int threads = 4;
    constexpr int keysPerThread = 25;

    std::atomic<int> failures = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            IniFile ini(path); // one object per window
            for (int k = 0; k < keysPerThread; ++k) {
                // Thread 2 stores 207 under "w2k7". With fewer than 100 keys per thread the
                // numbers stay distinct, so a mixed-up entry shows. Workers only count failures,
                // as QVERIFY in here would return from the lambda and not from the test.
                if (!ini.setIntValue(u"Windows", u"w%1k%2"_s.arg(t).arg(k), t * 100 + k))
                    ++failures;
            }
        });
    }
    // Joining first makes sure that no thread is still writing when the counter and the file are
    // checked.
    for (std::thread &worker : workers)
        worker.join();

    QCOMPARE(failures.load(), 0);
    const IniFile ini(path);
    for (int t = 0; t < threads; ++t) {
        for (int k = 0; k < keysPerThread; ++k)
            QCOMPARE(ini.intValue(u"Windows", u"w%1k%2"_s.arg(t).arg(k), -1), t * 100 + k);
    }
}

// The rows go down the order of precedence: the argument, T4E_CONFIG_DIR, XDG_CONFIG_HOME, then
// ".config" in the home folder. An empty column means not given, and each result ends in exactly
// one slash.
void TestIniFile::settingsFolder_data()
{
    QTest::addColumn<QString>("explicitFolder");
    QTest::addColumn<QString>("t4eConfigDir");
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("expected");

    const QString e = u"/srv/explicit"_s;
    const QString env = u"/srv/env"_s;
    const QString xdg = u"/srv/xdg"_s;
    QTest::newRow("explicit first") << e << env << xdg << u"/srv/explicit/"_s;
    QTest::newRow("then T4E_CONFIG_DIR") << QString() << env << xdg << u"/srv/env/"_s;
    QTest::newRow("then XDG_CONFIG_HOME") << QString() << QString() << xdg << u"/srv/xdg/"_s;
    QTest::newRow("then home") << QString() << QString() << QString() << u"/home/anne/.config/"_s;
    // A relative XDG_CONFIG_HOME is skipped, as the XDG rules ask. A relative argument or
    // T4E_CONFIG_DIR is instead taken from the current folder, as the last two rows show.
    QTest::newRow("relative XDG ignored") << QString() << QString() << u"rel"_s << u"/home/anne/.config/"_s;
    QTest::newRow("one trailing slash") << u"/srv/explicit/"_s << env << xdg << u"/srv/explicit/"_s;
    // "a/.." cancels out and the final "." is dropped, which leaves "/srv/b" plus the slash.
    QTest::newRow("dots resolved") << u"/srv/a/../b/."_s << env << xdg << u"/srv/b/"_s;
    // The root already ends in its slash, so adding one blindly would give "//".
    QTest::newRow("root") << u"/"_s << env << xdg << u"/"_s;
    QTest::newRow("relative explicit") << u"conf"_s << env << xdg << QDir::currentPath() + u"/conf/"_s;
    QTest::newRow("relative env") << QString() << u"conf"_s << xdg << QDir::currentPath() + u"/conf/"_s;
}

void TestIniFile::settingsFolder()
{
    QFETCH(QString, explicitFolder);
    QFETCH(QString, t4eConfigDir);
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);

    // The arrays names, saved, wasSet and values are matched by index, so their order and length
    // must stay the same.
    const QByteArray names[] = {"T4E_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};
    QByteArray saved[3];
    bool wasSet[3];
    for (int i = 0; i < 3; ++i) {
        // qgetenv() gives an empty result both for an unset variable and for an empty one. The
        // flag keeps them apart, so that restoring does not set a variable that was unset before.
        wasSet[i] = qEnvironmentVariableIsSet(names[i].constData());
        saved[i] = qgetenv(names[i].constData());
    }
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 3; ++i) {
            if (wasSet[i])
                qputenv(names[i].constData(), saved[i]);
            else
                qunsetenv(names[i].constData());
        }
    });
    // HOME is fixed for all rows, which makes the "/home/anne/.config/" results independent of who
    // runs the tests.
    const QString values[] = {t4eConfigDir, xdgConfigHome, u"/home/anne"_s};
    for (int i = 0; i < 3; ++i) {
        if (values[i].isEmpty())
            qunsetenv(names[i].constData());
        else
            qputenv(names[i].constData(), values[i].toUtf8());
    }

    QCOMPARE(t4e::settingsFolder(explicitFolder), expected);
}

// Looks up a file whose name may be spelled in another case. The steps build on each other: first
// no file, then one in other case, then both spellings. This needs a file system that tells case
// apart.
void TestIniFile::settingsFilePath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The slash is added because the expected paths are the folder and the name simply joined.
    const QString folder = dir.path() + u'/';

    // With nothing in the folder, the result is the standard spelling, ready for a file still to
    // be created.
    QCOMPARE(t4e::settingsFilePath(folder, t4e::sharedSettingsFileName), folder + u"Tilvo.ini"_s);

    QVERIFY(writeBytes(folder + u"TILVO.INI"_s, {}));
    QVERIFY(QDir(folder).mkdir(u"t4e08.ini"_s)); // a folder is not a settings file
    QCOMPARE(t4e::settingsFilePath(folder, t4e::sharedSettingsFileName), folder + u"TILVO.INI"_s);
    QCOMPARE(t4e::settingsFilePath(folder, t4e::windowSettingsFileName), folder + u"T4e08.INI"_s);

    // Both spellings now exist, and the exact one must win over "TILVO.INI".
    QVERIFY(writeBytes(folder + u"Tilvo.ini"_s, {}));
    QCOMPARE(t4e::settingsFilePath(folder, t4e::sharedSettingsFileName), folder + u"Tilvo.ini"_s);
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it, where the class is already known.
T4E_TEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
