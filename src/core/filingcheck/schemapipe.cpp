/*
 * Passes written chunks through a bounded queue to a thread that validates them. If the validator
 * is not ready, no thread starts and writes return -1.
 */
#include "core/filingcheck/schemapipe.h"

namespace t4e {

SchemaPipe::SchemaPipe(std::function<void(const SchemaComplaint &)> complain)
    : m_validator(std::move(complain))
{
    if (!m_validator.ready())
        return;
    open(QIODevice::WriteOnly);
    m_thread = std::thread([this] { validate(); });
}

SchemaPipe::~SchemaPipe()
{
    finish();
}

qint64 SchemaPipe::writeData(const char *data, qint64 size)
{
    if (!m_thread.joinable())
        return -1;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_chunks.size() < kChunksQueued; });
    m_chunks.emplace_back(data, size);
    // Added under the lock, before the chunk can be taken, so the backlog cannot drop below zero.
    m_backlog += size;
    m_changed.notify_all();
    return size;
}

void SchemaPipe::finish()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void SchemaPipe::validate()
{
    qint64 beforeLast = 0;
    for (;;) {
        QByteArray chunk;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_chunks.empty() || m_ended; });
            // Empty here means ended: queued chunks are validated first.
            if (m_chunks.empty())
                break;
            chunk = std::move(m_chunks.front());
            m_chunks.pop_front();
        }
        m_changed.notify_all();
        // A complaint may name a line of the chunk before this one (an
        // element closed here), never an earlier one.
        m_settled.store(beforeLast);
        beforeLast = m_validator.nextLine();
        m_validator.write(chunk);
        m_backlog -= chunk.size();
    }
    m_validator.finish();
}

} // namespace t4e
