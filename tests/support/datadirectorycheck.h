#pragma once

#include "core/store/collation.h"
#include "core/store/sqlitedb.h"

#include <QString>
#include <QStringList>

namespace t4e::test {

// What must hold in a data directory whatever happened to the program that
// wrote it: both files pass SQLite's integrity check (a journal left by a
// killed program is rolled back first, as any next station would), no slip
// names a payer that is not on file, and every payer's counters equal its
// slips. Each failure is a line; none means the directory is sound.
struct DataDirectoryState
{
    QStringList faults;
    qint64 payers = 0;
    qint64 slips = 0;
};

inline DataDirectoryState checkDataDirectory(const QString &folder)
{
    DataDirectoryState state;
    QString error;
    int code = 0;
    std::unique_ptr<SqliteDb> db =
        SqliteDb::open(folder + QStringLiteral("/T4EP080.TPS"), SqliteDb::Mode::ReadWrite, &error, &code);
    if (!db) {
        state.faults << QStringLiteral("payer file: ") + error;
        return state;
    }
    collation::registerCollations(db->handle());
    if (!db->attach(folder + QStringLiteral("/T4EC080.TPS"), QStringLiteral("slips"))) {
        state.faults << QStringLiteral("recipient file: ") + db->errorText();
        return state;
    }
    const auto rows = [&](const QString &sql) {
        QList<QStringList> result;
        SqlStatement *statement = db->prepare(sql);
        if (!statement) {
            state.faults << sql + QStringLiteral(": ") + db->errorText();
            return result;
        }
        while (statement->step() == SqlStatement::Step::Row) {
            QStringList row;
            for (int column = 0; column < statement->columnCount(); ++column)
                row << statement->text(column);
            result << row;
        }
        statement->reset();
        return result;
    };
    for (const QString &schemaName : {QStringLiteral("main"), QStringLiteral("slips")}) {
        const auto check = rows(QStringLiteral("PRAGMA \"%1\".integrity_check").arg(schemaName));
        if (check != QList<QStringList>{{QStringLiteral("ok")}})
            state.faults << schemaName + QStringLiteral(" integrity: ") +
                                QStringLiteral("%1 rows").arg(check.size());
    }
    for (const QStringList &orphan :
         rows(QStringLiteral("SELECT AUTOINC, PAYERAUTOINC FROM slips.Employee "
                             "WHERE PAYERAUTOINC NOT IN (SELECT AUTOINC FROM main.Payer)")))
        state.faults
            << QStringLiteral("slip %1 names payer %2, who is not on file").arg(orphan[0], orphan[1]);
    for (const QStringList &payer : rows(QStringLiteral(
             "SELECT p.AUTOINC, p.NUMBERONFILE, p.NUMBERSLIPST4E, "
             "(SELECT count(*) FROM slips.Employee e WHERE e.PAYERAUTOINC = p.AUTOINC), "
             "(SELECT count(*) FROM slips.Employee e WHERE e.PAYERAUTOINC = p.AUTOINC AND e.PRINT_T4E <> 0) "
             "FROM main.Payer p"))) {
        if (payer[1] != payer[3] || payer[2] != payer[4])
            state.faults << QStringLiteral(
                                "payer %1 counts %2 slips, %3 printed; the file holds %4, %5 printed")
                                .arg(payer[0], payer[1], payer[2], payer[3], payer[4]);
    }
    const auto count = [&](const QString &table) {
        const auto result = rows(QStringLiteral("SELECT count(*) FROM ") + table);
        return result.isEmpty() ? -1 : result[0][0].toLongLong();
    };
    state.payers = count(QStringLiteral("main.Payer"));
    state.slips = count(QStringLiteral("slips.Employee"));
    return state;
}

} // namespace t4e::test
