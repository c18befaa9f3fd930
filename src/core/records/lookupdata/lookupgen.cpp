// Builds the shipped lookup files "English.TPS" and "French.TPS" from the
// row list and the iso-codes names, through the record store, so that both
// carry exactly the same rows, ids and codes.
//
//   t4e-lookupgen build LIST ISO_JSON_DIR LOCALE_DIR OUT_DIR
//   t4e-lookupgen update LIST ISO_JSON_DIR LOCALE_DIR   (appends countries the list lacks)

#include "core/base/cp1252.h"
#include "core/base/messageservice.h"
#include "core/store/collation.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"
#include "isocodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// One line of the row list. Either name may be empty after reading; resolveNames must fill it
// before writeFile sees the row.
struct Row
{
    qint64 id = 0;
    qint64 topic = 0;
    QString code;
    QString english;
    QString french;
};

// Rows of this topic are looked up as countries, and rows of other topics as Canadian or US
// subdivisions.
constexpr qint64 kCountryTopic = 1;

// Only prints. Callers still have to return their own failure value.
void fail(const QString &text)
{
    std::fputs(("t4e-lookupgen: " + text.toUtf8() + "\n").constData(), stderr);
}

// Store messages become build errors.
class FailingPresenter : public MessagePresenter
{
public:
    // Answers No at once, so an unattended run does not wait for anybody. The flag stays set,
    // which lets build fail even when both writes report success.
    MessageButton present(const MessageRequest &request) override
    {
        failed = true;
        fail(onOneLine(request.title + u": "_s + request.text));
        return MessageButton::No;
    }
    bool failed = false;
};

// Stops at the first bad line, with the rows before it already appended to `rows`, so a caller
// must drop the list on false.
bool readList(const QString &path, QList<Row> &rows)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        fail(path + u": "_s + file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        // Counted before blank and comment lines are skipped, so the number in an error is the
        // line's position in the file.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        bool idOk = false;
        bool topicOk = false;
        Row row;
        // A line without exactly five cells leaves both flags false, so the one check below
        // rejects a wrong shape as well as an unreadable number. Empty cells are kept by the
        // split: a code followed by two tabs still gives five cells, with both names empty.
        if (cells.size() == 5) {
            row = {cells[0].toLongLong(&idOk), cells[1].toLongLong(&topicOk), cells[2], cells[3], cells[4]};
        }
        if (!idOk || !topicOk || row.code.isEmpty()) {
            fail(u"%1:%2: expected id, topic, code, English, French"_s.arg(path).arg(lineNumber));
            return false;
        }
        rows.append(row);
    }
    return true;
}

// The names of a row: its own, or the iso-codes names of its code.
bool resolveNames(const lookupdata::IsoCodes &iso, Row &row)
{
    if (row.topic == kCountryTopic) {
        if (row.english.isEmpty())
            row.english = iso.countryEnglish(row.code);
        if (row.french.isEmpty())
            row.french = iso.countryFrench(row.code);
    } else {
        // Canada is tried first, and a name already set is kept. For "ON", "US-ON" is asked only
        // for a name that neither the list nor "CA-ON" supplied.
        for (const QString &country : {u"CA-"_s, u"US-"_s}) {
            if (row.english.isEmpty())
                row.english = iso.subdivisionEnglish(country + row.code);
            if (row.french.isEmpty())
                row.french = iso.subdivisionFrench(country + row.code);
        }
    }
    return !row.english.isEmpty() && !row.french.isEmpty();
}

// Writes the whole file under a temporary name and swaps it in at the end, so a failure while
// filling it leaves the existing file at `path` as it was.
bool writeFile(const QString &path, const QList<Row> &rows, bool french)
{
    const QString temporary = path + u".new"_s;
    // An earlier run that failed can have left its temporary file behind; its rows must not mix
    // with these.
    QFile::remove(temporary);
    QString error;
    int code = 0;
    {
        // The enclosing block makes the batch, the record file and the database it owns go away
        // before the rename below. Windows refuses to rename a file that is still open.
        std::unique_ptr<SqliteDb> db = SqliteDb::open(temporary, SqliteDb::Mode::Create, &error, &code);
        if (!db) {
            fail(temporary + u": "_s + error);
            return false;
        }
        // SQLite knows custom collations per connection, so they are registered before the schema
        // is created on this one.
        collation::registerCollations(db->handle());
        const FileLayout &layout = layoutOf(FileLabel::Lookup);
        bool madeByOther = false;
        if (!schema::create(*db, layout, &madeByOther, &error)) {
            fail(temporary + u": "_s + error);
            return false;
        }
        RecordFile file(layout, temporary, std::move(db));
        auto batch = file.beginBatch();
        for (const Row &row : rows) {
            Record record(layout);
            // The id comes from the list, not from a count kept here, so a row has the same number
            // in both languages.
            record.setNumber(loo::AUTOINC, row.id);
            record.setNumber(loo::TOPIC, row.topic);
            record.setText(loo::ABBREVIATION, row.code);
            record.setText(loo::DESC, french ? row.french : row.english);
            // Leaving here skips finish() and the rename, so a partly filled file does not reach
            // `path`.
            if (!file.insert(record))
                return false;
        }
        if (!batch || !batch->finish())
            return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        fail(path + u": cannot be written"_s);
        return false;
    }
    return true;
}

// The row list and the iso-codes names: LIST ISO_JSON_DIR LOCALE_DIR.
bool loadInputs(const QStringList &arguments, QList<Row> &rows, lookupdata::IsoCodes &iso)
{
    // The arguments are indexed without a check; both commands test their count before calling
    // this.
    QString error;
    if (!readList(arguments[0], rows))
        return false;
    if (!iso.load(arguments[1], arguments[2], &error)) {
        fail(error);
        return false;
    }
    return true;
}

// Returns 2 for wrong usage, 1 for a failure and 0 for success. All rows are resolved and checked
// before the first file is written, so one bad name stops the build with both output files
// untouched.
int build(const QStringList &arguments)
{
    if (arguments.size() != 4) {
        fail(u"build LIST ISO_JSON_DIR LOCALE_DIR OUT_DIR"_s);
        return 2;
    }
    QList<Row> rows;
    lookupdata::IsoCodes iso;
    if (!loadInputs(arguments, rows, iso))
        return 1;
    for (Row &row : rows) {
        if (!resolveNames(iso, row)) {
            fail(u"row %1: no name for code %2"_s.arg(row.id).arg(row.code));
            return 1;
        }
        // Both languages face the same limit: 35 characters pass, 36 fail. Each Windows-1252
        // character is one QChar, so size() also gives the encoded length.
        for (const QString &name : {row.english, row.french}) {
            if (name.size() > 35 || cp1252::firstUnencodable(name) >= 0) {
                fail(u"row %1: \"%2\" is longer than 35 characters or not Windows-1252"_s.arg(row.id).arg(
                    name));
                return 1;
            }
        }
    }
    // The service is handed a pointer, so the presenter must outlive both writeFile calls.
    FailingPresenter presenter;
    MessageService::instance().setPresenter(&presenter);
    QDir().mkpath(arguments[3]);
    // French is not attempted when English fails.
    const bool ok = writeFile(arguments[3] + u"/English.TPS"_s, rows, false) &&
                    writeFile(arguments[3] + u"/French.TPS"_s, rows, true);
    return ok && !presenter.failed ? 0 : 1;
}

// Existing lines are not rewritten; new ones go at the end of the list.
int update(const QStringList &arguments)
{
    if (arguments.size() != 3) {
        fail(u"update LIST ISO_JSON_DIR LOCALE_DIR"_s);
        return 2;
    }
    QList<Row> rows;
    lookupdata::IsoCodes iso;
    if (!loadInputs(arguments, rows, iso))
        return 1;
    QSet<QString> known;
    qint64 last = 0;
    for (const Row &row : rows) {
        if (row.topic == kCountryTopic)
            known.insert(row.code);
        // Ids from 500 up do not move the numbering: with ids 12, 40 and 700, `last` is 40 and the
        // next row gets 41.
        if (row.id < 500)
            last = std::max(last, row.id);
    }
    // Sorted so that the same missing countries get the same numbers whatever order the codes come
    // in.
    QStringList added = iso.countryCodes();
    added.sort();
    QFile file(arguments[0]);
    if (!file.open(QIODevice::Append | QIODevice::Text)) {
        fail(arguments[0] + u": "_s + file.errorString());
        return 1;
    }
    // Declared after the file, so it is destroyed first and flushes its text while the file is
    // still open.
    QTextStream out(&file);
    for (const QString &code : added) {
        // Numbers below 500 are free for rows; existing rows keep theirs.
        if (known.contains(code) || last + 1 >= 500)
            continue;
        // Both name cells stay empty, so a later build takes the names from iso-codes. The four
        // tabs give the five cells readList demands.
        out << ++last << '\t' << kCountryTopic << '\t' << code << "\t\t\n";
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    // value(0) yields an empty string when no command is given, so that case ends at the usage
    // line instead of reading past the list.
    if (arguments.value(0) == u"build")
        return build(arguments.mid(1));
    if (arguments.value(0) == u"update")
        return update(arguments.mid(1));
    fail(u"usage: t4e-lookupgen build|update ..."_s);
    return 2;
}
