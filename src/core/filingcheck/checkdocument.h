#pragma once

#include "core/filingcheck/filingrules.h"
#include "core/filingcheck/schemafields.h"
#include "core/filingcheck/schemavalidator.h"

#include <QByteArray>
#include <QSet>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace t4e {

class XmlSubmissionWriter;

// One document of the check's submission, on a thread of its own: the
// records come in batches through a short queue (a check that gets ahead
// waits), and that thread writes their XML (the filing job's writer) into
// the schema's validator, so that neither the XML nor its validation is
// done by the thread building the records. Each complaint is placed on the
// record whose lines hold it and named by that record's field. After
// `recordsPerDocument` records the document ends at the next return's end
// and another starts with the same header: a libxml2 validation holds more
// memory the more slips it has read, until it ends (without this the check
// grew from 30 MB at 28,500 slips to 42 MB at 570,000).
class CheckDocument
{
public:
    // `headerComplaints`: whether the complaints about the transmitter's
    // record are this document's to give (every document repeats it).
    CheckDocument(Language language, bool headerComplaints, qint64 recordsPerDocument);
    ~CheckDocument();
    CheckDocument(const CheckDocument &) = delete;
    CheckDocument &operator=(const CheckDocument &) = delete;

    bool ready() const { return m_validator && m_validator->ready(); }
    QString error() const { return m_validator ? m_validator->error() : QString(); }

    // One record of kFilingRecordSize bytes (or more: the rest is not
    // filed), whose place it is and the fields the rules already reported
    // as errors, so that the schema's complaint about the same value is
    // not listed twice.
    void add(QByteArrayView record, SchemaPart part, const ProblemPlace &place,
             const QSet<QString> &reported);
    // The records of a return are all added: they go on to the document's
    // thread.
    void endReturn() { send(true); }
    // Ends the document and waits until it is validated.
    void finish();
    // The records sent that the document's thread has not written yet.
    qint64 backlog() const { return m_backlog.load(); }
    // The schema's problems found so far; each is given once.
    std::vector<FilingProblem> takeComplaints();

private:
    struct Entry
    {
        SchemaPart part = SchemaPart::Transmitter;
        ProblemPlace place;
        QSet<QString> reported;
    };
    // The lines of the document one record wrote.
    struct Span
    {
        qint64 firstLine = 0;
        Entry entry;
    };
    struct Batch
    {
        QByteArray records;
        std::vector<Entry> entries;
        bool endsReturn = false;
    };

    // Sends the records added so far on to the document's thread.
    void send(bool endsReturn);
    void run();
    void openDocument();
    void endDocument();
    // The thread writes what it was sent, ends the document and stops.
    void endThread();
    void write(const Batch &batch);
    void write(QByteArrayView record, const Entry &entry);
    void placeComplaint(const SchemaComplaint &complaint);

    static constexpr std::size_t kBatchRecords = 64;
    static constexpr std::size_t kBatchesQueued = 32;

    Language m_language;
    bool m_headerComplaints;
    qint64 m_recordsPerDocument;
    Batch m_filling; // on the check's thread

    std::mutex m_mutex; // the queue, its end and the complaints
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    bool m_ended = false;
    std::vector<FilingProblem> m_complaints;
    std::atomic<qint64> m_backlog{0};

    // The document's thread alone.
    std::deque<Span> m_spans;
    QByteArray m_header;  // the first record, which every document starts with
    qint64 m_records = 0; // in the document being written
    bool m_open = false;  // a document is being written
    std::unique_ptr<SchemaValidator> m_validator;
    std::unique_ptr<XmlSubmissionWriter> m_xml;
    std::thread m_thread;
};

} // namespace t4e
