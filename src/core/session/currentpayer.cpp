/*
 * Stores the chosen payer in the shared globals and signals the change.
 */
#include "core/session/currentpayer.h"

#include "core/session/globals.h"

namespace t4e {

CurrentPayer &CurrentPayer::instance()
{
    static CurrentPayer notifier;
    return notifier;
}

void CurrentPayer::set(qint32 payerId, const QString &name)
{
    SharedGlobals::instance().update([&](Globals &values) {
        values.currentPayer = payerId;
        values.currentPayerName = payerId == 0 ? QString() : name;
    });
    // Emitted once update() has released the lock, so a receiver can call globals() and finds the
    // values already set.
    emit instance().changed();
}

void CurrentPayer::clear()
{
    set(0, {});
}

qint32 CurrentPayer::id()
{
    return globals().currentPayer;
}

} // namespace t4e
