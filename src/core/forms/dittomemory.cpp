/*
 * Keeps one record per form type in a map shared by the whole process. remember() replaces the
 * entry, value() reads one field from it and forget() drops it, each holding the same mutex until
 * it returns. value() finds nothing for a form type that has no entry.
 */
#include "core/forms/dittomemory.h"

namespace t4e {

DittoMemory &DittoMemory::instance()
{
    static DittoMemory memory;
    return memory;
}

void DittoMemory::remember(const QString &formType, const Record &saved)
{
    QMutexLocker lock(&m_mutex);
    m_saved.insert_or_assign(formType, saved);
}

std::optional<Record::Value> DittoMemory::value(const QString &formType, int field) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_saved.find(formType);
    if (found == m_saved.end())
        return std::nullopt;
    return found->second.value(field);
}

void DittoMemory::forget(const QString &formType)
{
    QMutexLocker lock(&m_mutex);
    m_saved.erase(formType);
}

} // namespace t4e
