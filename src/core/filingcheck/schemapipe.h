#pragma once

#include "core/filingcheck/schemavalidator.h"

#include <QByteArray>
#include <QIODevice>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace t4e {

// The schema validator on a thread of its own: what is written here goes to
// it in the writer's chunks through a short queue (a writer that gets ahead
// waits), so that the records are built while the submission made of the
// earlier ones is validated. `complain` is called on the validator's thread.
class SchemaPipe : public QIODevice
{
public:
    explicit SchemaPipe(std::function<void(const SchemaComplaint &)> complain);
    ~SchemaPipe() override;

    bool ready() const { return m_validator.ready(); }
    QString error() const { return m_validator.error(); }
    // Ends the document and waits until the validator is through.
    void finish();
    // A line before which no complaint can come any more: the validator
    // has read past the chunk after it.
    qint64 settledLine() const { return m_settled.load(); }
    // The bytes written that the validator has not read through yet.
    qint64 backlog() const { return m_backlog.load(); }

protected:
    qint64 writeData(const char *data, qint64 size) override;
    qint64 readData(char *, qint64) override { return -1; }

private:
    void validate();

    static constexpr std::size_t kChunksQueued = 8;

    SchemaValidator m_validator;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_chunks;
    bool m_ended = false;
    std::atomic<qint64> m_settled{0};
    std::atomic<qint64> m_backlog{0};
    std::thread m_thread;
};

} // namespace t4e
