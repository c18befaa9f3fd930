/*
 * Turns a FileLayout into the SQL for its table and indexes, and uses that SQL to create a record
 * file, to check one and to rebuild its keys. create() writes table, indexes and identifying
 * numbers in one transaction; check() compares a file with what create() would have written;
 * rebuildKeys() repairs the indexes, by a full copy if need be. All three rely on createIndexSql,
 * and check() compares its text literally, so a change of wording there makes the indexes of
 * existing files count as altered.
 */
#include "core/store/schema.h"

#include "core/store/collation.h"
#include "core/store/sqlitedb.h"

#include <QFile>
#include <QScopeGuard>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace t4e::schema {

namespace {

QString quoted(const QString &identifier)
{
    return quotedName(identifier);
}

} // namespace

// A quote inside the name is doubled, as SQL requires: a"b becomes "a""b". The work is done on a
// copy because replace() changes its string in place.
QString quotedName(const QString &identifier)
{
    QString text = identifier;
    return u'"' + text.replace(u'"', u"\"\""_s) + u'"';
}

// The index is range-checked by at(). A negative field turns into a huge number in the cast and is
// refused the same way.
QString columnName(const FileLayout &layout, int field)
{
    return layout.fields.at(std::size_t(field)).name.toString();
}

QString quotedColumn(const FileLayout &layout, int field)
{
    return quoted(columnName(layout, field));
}

QString quotedTable(const FileLayout &layout)
{
    return quoted(layout.table.toString());
}

// The names go in bare and in layout order, so field names must be plain SQL identifiers. The
// order is the same as in createTableSql.
QString columnList(const FileLayout &layout)
{
    QStringList columns;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        columns << columnName(layout, int(i));
    return columns.join(u", "_s);
}

QString quotedColumnList(const FileLayout &layout)
{
    QStringList columns;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        columns << quotedColumn(layout, int(i));
    return columns.join(u", "_s);
}

// A column has one collation, and the index statements name none, so each index takes over its
// column's. One nocase key therefore decides for all keys that contain the field: in an exact key
// and a nocase key together, it compares without case. Text that is in no key, and numbers, get an
// empty string and keep SQLite's default.
QString collationOf(const FileLayout &layout, int field)
{
    if (!layout.fields.at(std::size_t(field)).isText())
        return {};
    bool inKey = false;
    for (const KeyDef &key : layout.keys) {
        if (std::find(key.components.begin(), key.components.end(), field) == key.components.end())
            continue;
        if (key.nocase)
            return QString::fromLatin1(collation::kNoCaseName);
        inKey = true;
    }
    return inKey ? QString::fromLatin1(collation::kExactName) : QString();
}

// The prefix keeps the name apart from SQLite's own schema names main and temp.
QString attachedName(FileLabel label)
{
    return u"file_"_s + layoutOf(label).table.toString();
}

// Such a key is the table's INTEGER PRIMARY KEY, which SQLite keeps as the row id itself, so it
// needs no index. Code that walks the keys alongside createIndexSql must skip the same ones.
bool isRowIdKey(const FileLayout &layout, const KeyDef &key)
{
    return key.autoNumber && key.components.size() == 1 && layout.autoField() == key.components.front();
}

// A text field NAME in no key becomes "NAME TEXT NOT NULL DEFAULT ''", and a number QTY becomes
// "QTY INTEGER NOT NULL DEFAULT 0", so neither can hold NULL. STRICT makes SQLite refuse a value
// it cannot convert to the column's type.
QString createTableSql(const FileLayout &layout)
{
    QStringList columns;
    const int autoField = layout.autoField();
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDef &field = layout.fields[i];
        QString column = columnName(layout, int(i));
        if (int(i) == autoField) {
            column += u" INTEGER PRIMARY KEY"_s;
        } else if (field.isText()) {
            column += u" TEXT NOT NULL DEFAULT ''"_s;
            const QString collation = collationOf(layout, int(i));
            if (!collation.isEmpty())
                column += u" COLLATE "_s + collation;
        } else {
            column += u" INTEGER NOT NULL DEFAULT 0"_s;
        }
        columns << column;
    }
    return u"CREATE TABLE %1 (%2) STRICT"_s.arg(quotedTable(layout), columns.join(u", "_s));
}

// The colon makes quoting necessary wherever the name stands in SQL; check() compares it unquoted,
// as sqlite_schema stores it.
QString indexName(const FileLayout &layout, const KeyDef &key)
{
    return layout.table.toString() + u':' + key.name.toString();
}

// Statements come in the order of the layout's keys, without the row id key. check() counts on
// that order.
QStringList createIndexSql(const FileLayout &layout)
{
    QStringList statements;
    for (const KeyDef &key : layout.keys) {
        if (isRowIdKey(layout, key))
            continue;
        QStringList columns;
        for (int field : key.components)
            columns << columnName(layout, field);
        statements << u"CREATE %1INDEX %2 ON %3 (%4)"_s.arg(key.unique ? u"UNIQUE "_s : QString(),
                                                            quoted(indexName(layout, key)),
                                                            quotedTable(layout), columns.join(u", "_s));
    }
    return statements;
}

// Returns true with madeByOther set when the database already has contents; nothing is written
// then, and the caller has to judge that file. On other early returns the transaction is not
// committed, so no half-made file remains.
bool create(SqliteDb &db, const FileLayout &layout, bool *madeByOther, QString *errorText)
{
    // The error is taken before the transaction's rollback replaces it.
    const auto failed = [&] {
        *errorText = db.errorText();
        return false;
    };
    *madeByOther = false;
    // The exclusive lock comes before the count, so two stations creating the same file cannot
    // both find it empty: the second one counts the first one's objects.
    SqlTransaction transaction(db, SqlTransaction::Kind::Exclusive);
    if (!transaction.isActive())
        return failed();
    const QVariant objects = db.scalar(u"SELECT count(*) FROM sqlite_schema"_s);
    if (!objects.isValid())
        return failed();
    if (objects.toLongLong() > 0) {
        *madeByOther = true;
        return true;
    }
    if (!db.exec(createTableSql(layout)))
        return failed();
    for (const QString &sql : createIndexSql(layout)) {
        if (!db.exec(sql))
            return failed();
    }
    // The identifying numbers are part of the same transaction, so a file that carries them also
    // has its table and indexes.
    if (!db.exec(u"PRAGMA application_id = %1"_s.arg(kApplicationId)) ||
        !db.exec(u"PRAGMA user_version = %1"_s.arg(kLayoutVersion)) || !transaction.commit())
        return failed();
    return true;
}

// The tests go from cheap to costly and stop at the first that fails. An invalid scalar or an
// Error step means the file could not be read, which is kept apart from a file that reads well but
// has the wrong contents.
Check check(SqliteDb &db, const FileLayout &layout, bool deep)
{
    Check result;
    const QVariant applicationId = db.scalar(u"PRAGMA application_id"_s);
    if (!applicationId.isValid())
        return {State::Unreadable, 0, db.errorText(), db.errorCode()};
    const QVariant version = db.scalar(u"PRAGMA user_version"_s);
    result.version = version.toInt();
    if (applicationId.toInt() != kApplicationId)
        return {State::NotOurs, result.version, u"not a record file of this program"_s};
    // A lower number is not refused here; it goes back to the caller in the result.
    if (result.version > kLayoutVersion) {
        return {State::Newer, result.version,
                u"written by a later edition of the program (layout %1, this edition reads %2)"_s
                    .arg(result.version)
                    .arg(kLayoutVersion)};
    }

    // A record file of ours may still be another file of ours under this
    // name (the operators' file copied over the payers'): its table must be
    // this file's, column for column, before its keys mean anything.
    SqlStatement *columns = db.prepare(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s);
    if (!columns)
        return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
    // A table that does not exist gives no rows rather than an error, which is how the message
    // below tells a missing table from one with other columns. Ordering by cid makes the
    // comparison depend on column order too.
    columns->bind(1, layout.table.toString());
    QStringList found;
    SqlStatement::Step step;
    while ((step = columns->step()) == SqlStatement::Step::Row)
        found << columns->text(0);
    if (step == SqlStatement::Step::Error)
        return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
    columns->reset();
    QStringList expectedColumns;
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        expectedColumns << columnName(layout, int(i));
    if (found != expectedColumns) {
        const QString table = layout.table.toString();
        return {State::NotOurs, result.version,
                found.isEmpty() ? u"not laid out as a %1 file: it has no table %1"_s.arg(table)
                                : u"not laid out as a %1 file: its table %1 has other columns"_s.arg(table)};
    }

    // Every key's index, with exactly the definition this edition makes.
    SqlStatement *statement =
        db.prepare(u"SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?"_s);
    if (!statement)
        return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
    statement->bind(1, layout.table.toString());
    QHash<QString, QString> present;
    while ((step = statement->step()) == SqlStatement::Step::Row)
        present.insert(statement->text(0), statement->text(1));
    if (step == SqlStatement::Step::Error)
        return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
    statement->reset();

    const QStringList expected = createIndexSql(layout);
    // Advances only for keys that have an index. With a row id key followed by keys A and B, A is
    // compared with entry 0 and B with entry 1.
    int expectedIndex = 0;
    for (const KeyDef &key : layout.keys) {
        if (isRowIdKey(layout, key))
            continue;
        const QString name = indexName(layout, key);
        // A missing index yields an empty string, which matches no statement, so missing and
        // altered need no separate tests. Indexes the layout does not know are ignored.
        if (present.value(name) != expected.at(expectedIndex++))
            return {State::KeysDamaged, result.version, u"key %1 is missing or altered"_s.arg(name)};
    }

    if (deep) {
        SqlStatement *quick = db.prepare(u"PRAGMA quick_check"_s);
        if (!quick)
            return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
        QStringList problems;
        while ((step = quick->step()) == SqlStatement::Step::Row)
            problems << quick->text(0);
        quick->reset();
        if (step == SqlStatement::Step::Error)
            return {State::Unreadable, result.version, db.errorText(), db.errorCode()};
        // A sound file gives exactly one row, "ok"; otherwise the rows describe the problems, and
        // they are joined into one text.
        if (problems != QStringList{u"ok"_s})
            return {State::KeysDamaged, result.version, problems.join(u"; "_s)};
    }
    return result;
}

namespace {

// Drops and remakes the indexes in one transaction, so a failure leaves the old ones in place.
// After the first failure ok skips the remaining steps, and the error is read before the
// transaction's destructor can roll back and replace it.
bool recreateIndexes(SqliteDb &db, const FileLayout &layout, QString *error)
{
    SqlTransaction transaction(db, SqlTransaction::Kind::Exclusive);
    bool ok = transaction.isActive();
    for (const KeyDef &key : layout.keys) {
        if (ok && !isRowIdKey(layout, key))
            ok = db.exec(u"DROP INDEX IF EXISTS "_s + quoted(indexName(layout, key)));
    }
    for (const QString &sql : createIndexSql(layout)) {
        if (ok)
            ok = db.exec(sql);
    }
    if (ok)
        ok = transaction.commit();
    if (!ok && error)
        *error = db.errorText();
    return ok;
}

// Copies the table into a new file beside the damaged one, reading the
// table alone (never the damaged indexes), then writes the new file's pages
// over the old file.
bool rebuildByCopy(SqliteDb &db, const FileLayout &layout, QString *error)
{
    const QString copyPath = db.path() + u".rebuild"_s;
    // A copy left by an interrupted run would make create() find contents and lay out nothing.
    QFile::remove(copyPath);
    // Declared before the copy's connection, so the file is removed after that connection has
    // closed.
    const auto removeCopy = qScopeGuard([&] { QFile::remove(copyPath); });

    int code = 0;
    std::unique_ptr<SqliteDb> copy = openStoreConnection(copyPath, SqliteDb::Mode::Create, error, &code);
    if (!copy)
        return false;
    bool madeByOther = false;
    QString createError;
    if (!create(*copy, layout, &madeByOther, &createError)) {
        if (error)
            *error = createError;
        return false;
    }
    SqlStatement *attach = copy->prepare(u"ATTACH DATABASE ? AS damaged"_s);
    bool ok = attach != nullptr;
    if (ok) {
        attach->bind(1, db.path());
        ok = attach->step() == SqlStatement::Step::Done;
        attach->reset();
    }
    // "WHERE 1" keeps SQLite from copying the damaged index pages as they are.
    const QString table = quotedTable(layout);
    // The row ids are copied explicitly so that records keep their numbers. The new table already
    // has its indexes, which fill as the rows arrive; two rows with the same unique key make the
    // copy fail.
    if (ok)
        ok = copy->exec(u"INSERT INTO main.%1 (rowid, %2) SELECT rowid, %2 FROM damaged.%1 WHERE 1"_s.arg(
            table, columnList(layout)));
    if (!ok) {
        if (error)
            *error = copy->errorText();
        return false;
    }
    // Lets go of the damaged file before its pages are overwritten through the other connection.
    copy->exec(u"DETACH DATABASE damaged"_s);

    // The destination comes first: pages go from the copy into the damaged file. A step of -1
    // takes all pages at once, so any result but SQLITE_DONE means the copy is incomplete, and the
    // backup must be finished in either case.
    sqlite3_backup *backup = sqlite3_backup_init(db.handle(), "main", copy->handle(), "main");
    if (!backup) {
        if (error)
            *error = db.errorText();
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        // The text comes from the step's own result code: SQLITE_BUSY reads "database is locked
        // (5)".
        if (error)
            *error = QString::fromUtf8(sqlite3_errstr(stepped)) + u" (%1)"_s.arg(stepped);
        return false;
    }
    return true;
}

} // namespace

// The copy is tried only when remaking the indexes in place has failed. The first attempt may
// leave its text in error although the second succeeds, so error has a meaning only when the
// result is false.
bool rebuildKeys(SqliteDb &db, const FileLayout &layout, QString *error)
{
    return recreateIndexes(db, layout, error) || rebuildByCopy(db, layout, error);
}

} // namespace t4e::schema
