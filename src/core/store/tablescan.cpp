/*
 * Steps through a whole SQLite table, opened read-only, and counts its rows.
 */
#include "core/store/tablescan.h"

#include "core/store/schema.h"
#include "core/store/sqlitedb.h"

using namespace Qt::StringLiterals;

namespace t4e {

std::optional<qint64> scanWholeTable(const QString &path, const FileLayout &layout)
{
    QString error;
    int code = 0;
    const std::unique_ptr<SqliteDb> db = SqliteDb::open(path, SqliteDb::Mode::ReadOnly, &error, &code);
    if (!db)
        return std::nullopt;
    SqlStatement *statement = db->prepare(u"SELECT * FROM "_s + schema::quotedTable(layout));
    if (!statement)
        return std::nullopt;
    qint64 rows = 0;
    const int columns = statement->columnCount();
    while (statement->step() == SqlStatement::Step::Row) {
        // Fetching each column as text makes the pass read the values too, where stepping alone
        // would only move from row to row.
        for (int column = 0; column < columns; ++column)
            statement->text(column);
        ++rows;
    }
    return rows;
}

} // namespace t4e
