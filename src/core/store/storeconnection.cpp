#include "core/store/storeconnection.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace t4e {

void StoreStatement::bind(int position, const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        bind(position, value.toString());
    else
        bind(position, value.toLongLong());
}

QVariant StoreConnection::scalar(const QString &sql)
{
    StoreStatement *statement = prepare(sql);
    if (!statement || statement->step() != StoreStatement::Step::Row)
        return {};
    const QVariant value = statement->int64(0);
    statement->reset();
    return value;
}

qsizetype StoreConnection::runEach(StoreStatement &statement, qsizetype count,
                                   const std::function<void(qsizetype)> &bind,
                                   const std::function<void(qsizetype, qint64)> &written)
{
    for (qsizetype i = 0; i < count; ++i) {
        bind(i);
        if (statement.step() != StoreStatement::Step::Done)
            return i; // reset by the caller once the failure has been read
        written(i, lastInsertRow());
        statement.reset();
    }
    return count;
}

SqlTransaction::SqlTransaction(StoreConnection &db, Kind kind, Nesting nesting) : m_db(db)
{
    static std::atomic<int> counter{0};
    m_nested = db.inTransaction();
    if (m_nested && nesting == Nesting::Join) {
        m_joined = true;
        m_active = true;
    } else if (m_nested) {
        m_savepoint = u"t4e_%1"_s.arg(++counter);
        m_active = db.savepoint(m_savepoint);
    } else {
        m_deferral.emplace();
        m_active = db.beginTransaction(kind);
        if (!m_active)
            m_deferral.reset();
    }
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (m_joined) {
        m_active = false; // the caller's transaction commits
        return true;
    }
    if (!(m_nested ? m_db.releaseSavepoint(m_savepoint) : m_db.commitTransaction()))
        return false; // still open: the caller rolls back, then reports
    end();
    return true;
}

void SqlTransaction::rollback()
{
    if (!m_active)
        return;
    if (m_joined) {
        // Nothing of ours to undo: the one write statement failed (the
        // engine undid it) or was never run.
    } else if (m_nested) {
        m_db.rollbackToSavepoint(m_savepoint);
    } else {
        m_db.rollbackTransaction();
    }
    end();
}

void SqlTransaction::end()
{
    m_active = false;
    m_deferral.reset(); // the notices held back during the transaction are shown now
}

} // namespace t4e
