/*
 * Guards the shared values with one mutex and hands out copies.
 */
#include "core/session/globals.h"

#include <QMutexLocker>

namespace t4e {

SharedGlobals &SharedGlobals::instance()
{
    static SharedGlobals shared;
    return shared;
}

Globals SharedGlobals::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return m_values;
}

void SharedGlobals::update(const std::function<void(Globals &)> &change)
{
    // The mutex is not recursive: a change function that calls globals() or update() would
    // deadlock.
    QMutexLocker lock(&m_mutex);
    change(m_values);
}

void SharedGlobals::reset(const Globals &values)
{
    QMutexLocker lock(&m_mutex);
    m_values = values;
}

} // namespace t4e
