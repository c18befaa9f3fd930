#pragma once

#include <QMutex>

namespace t4e {

// The answer a test gives in place of a dialog (the folder, printer and
// file choices): set by the test, read by the dialog's function before it
// opens anything. An empty script lets the dialog open.
template <typename Script> class DialogScript
{
public:
    void set(Script script)
    {
        QMutexLocker lock(&m_mutex);
        m_script = std::move(script);
    }
    Script get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_script;
    }

private:
    mutable QMutex m_mutex;
    Script m_script;
};

} // namespace t4e
