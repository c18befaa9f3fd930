#include "core/filingcheck/checkdocument.h"

#include "core/filing/fixedlayouts.h"
#include "core/filing/xmlsubmission.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The XML goes to the validator in chunks of this size.
constexpr qsizetype kChunkSize = 64 * 1024;

} // namespace

CheckDocument::CheckDocument(Language language, bool headerComplaints, qint64 recordsPerDocument)
    : m_language(language), m_headerComplaints(headerComplaints), m_recordsPerDocument(recordsPerDocument)
{
    openDocument();
    if (!m_validator->ready())
        return;
    m_thread = std::thread([this] { run(); });
}

CheckDocument::~CheckDocument()
{
    endThread();
}

void CheckDocument::add(QByteArrayView record, SchemaPart part, const ProblemPlace &place,
                        const QSet<QString> &reported)
{
    // A full batch goes before the next record, so that the one ending a
    // return always holds a record and can say so.
    if (m_filling.entries.size() >= kBatchRecords)
        send(false);
    m_filling.records.append(record.first(kFilingRecordSize));
    m_filling.entries.push_back({part, place, reported});
}

void CheckDocument::send(bool endsReturn)
{
    if (m_filling.entries.empty() || !m_thread.joinable())
        return;
    const auto records = qint64(m_filling.entries.size());
    m_filling.endsReturn = endsReturn;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kBatchesQueued; });
        m_queue.push_back(std::move(m_filling));
        m_backlog += records;
    }
    m_changed.notify_all();
    m_filling = {};
}

void CheckDocument::finish()
{
    send(false);
    endThread();
}

void CheckDocument::endThread()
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

std::vector<FilingProblem> CheckDocument::takeComplaints()
{
    std::vector<FilingProblem> found;
    const std::lock_guard lock(m_mutex);
    found.swap(m_complaints);
    return found;
}

void CheckDocument::run()
{
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_ended; });
            if (m_queue.empty())
                break;
            batch = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_changed.notify_all();
        write(batch);
        m_backlog -= qint64(batch.entries.size());
        if (batch.endsReturn && m_records >= m_recordsPerDocument) {
            endDocument();
            // The header's complaints were given with the first document.
            m_headerComplaints = false;
        }
    }
    if (m_open)
        endDocument();
}

void CheckDocument::openDocument()
{
    m_xml.reset();
    m_validator = std::make_unique<SchemaValidator>(
        [this](const SchemaComplaint &complaint) { placeComplaint(complaint); });
    if (m_validator->ready())
        m_xml = std::make_unique<XmlSubmissionWriter>(*m_validator, "00000001", kChunkSize);
    m_spans.clear();
    m_records = 0;
    m_open = true;
}

void CheckDocument::endDocument()
{
    m_xml->finish();
    m_xml->flush();
    m_validator->finish();
    m_open = false;
}

void CheckDocument::write(const Batch &batch)
{
    for (std::size_t at = 0; at < batch.entries.size(); ++at) {
        // A document after the first starts with the next record, so that
        // none is left without a return.
        if (!m_open) {
            openDocument();
            write(m_header, {SchemaPart::Transmitter, {}, {}});
        }
        write(QByteArrayView(batch.records).sliced(qsizetype(at) * kFilingRecordSize, kFilingRecordSize),
              batch.entries[at]);
    }
}

void CheckDocument::write(QByteArrayView record, const Entry &entry)
{
    // The spans no complaint can reach any more go: memory stays that of
    // the queue and the parser's few chunks.
    const qint64 settled = m_validator->settledLine();
    while (m_spans.size() > 1 && m_spans[1].firstLine <= settled)
        m_spans.pop_front();
    m_spans.push_back({m_xml->lines() + 1, entry});
    if (m_header.isEmpty())
        m_header = record.toByteArray();
    ++m_records;
    m_xml->add(record);
}

// On the document's thread, while the validator reads what it wrote.
void CheckDocument::placeComplaint(const SchemaComplaint &complaint)
{
    // The record whose lines hold the complaint's line: the last span
    // starting at or before it (the closing lines belong to the last).
    const Span *span = nullptr;
    for (auto it = m_spans.rbegin(); it != m_spans.rend(); ++it) {
        if (it->firstLine <= complaint.line) {
            span = &*it;
            break;
        }
    }
    const Span none;
    if (!span)
        span = m_spans.empty() ? &none : &m_spans.front();
    const Entry &entry = span->entry;
    if (entry.part == SchemaPart::Transmitter && !m_headerComplaints)
        return;
    const QString field = schemaFieldName(entry.part, complaint.element, m_language);
    if (entry.reported.contains(field))
        return;
    const BilingualText rule{u"is refused by the authority's schema (%1)"_s.arg(complaint.message),
                             u"est refusé par le schéma de l'Agence (%1)"_s.arg(complaint.message)};
    const std::lock_guard lock(m_mutex);
    m_complaints.push_back({ProblemSeverity::Error, ProblemSource::Schema, entry.place.payer,
                            entry.place.payerName, entry.place.recipient, entry.place.recipientName, field,
                            complaint.value, rule.in(m_language)});
}

} // namespace t4e
