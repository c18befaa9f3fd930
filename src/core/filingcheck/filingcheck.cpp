#include "core/filingcheck/filingcheck.h"

#include "core/base/jobprogress.h"
#include "core/filing/filingfiles.h"
#include "core/filing/fixedformatfile.h"
#include "core/filing/fixedlayouts.h"
#include "core/filing/xmlsubmission.h"
#include "core/filingcheck/schemafields.h"
#include "core/filingcheck/schemapipe.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/store/recordstore.h"

#include <QSet>
#include <array>
#include <deque>
#include <mutex>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The lines of the submission one record wrote, with whose record it was
// and the fields the rules already reported, so that the schema's complaint
// about the same value is not listed twice.
struct Span
{
    qint64 firstLine = 0;
    SchemaPart part = SchemaPart::Transmitter;
    ProblemPlace place;
    QSet<QString> reported;
};

// The submission goes to each validator's thread in chunks of this size.
constexpr qsizetype kChunkSize = 64 * 1024;

// The submission is validated as this many documents, each on a validator
// thread of its own: the validator, not the records, sets the check's pace.
// Each document is the submission's envelope (the transmitter's header and
// the closing line) around whole returns, so each is valid on its own
// exactly when its returns are.
constexpr int kSubmissionParts = 2;

class CheckPass
{
public:
    CheckPass(const FilingCheckRequest &request, const ProblemSink &sink, FilingCheckResult &result)
        : m_language(request.language), m_sink(sink), m_result(result),
          m_recordSink([this](const FilingProblem &problem) {
              if (problem.severity == ProblemSeverity::Error)
                  m_reported.insert(problem.field);
              give(problem);
          })
    {
        m_parts[0] = std::make_unique<Part>(*this, 0);
    }

    bool schemaReady() const { return m_parts[0]->validator.ready(); }
    QString schemaError() const { return m_parts[0]->validator.error(); }

    // The sink for the rules of one record: counts, passes on, and keeps
    // the fields for the record's span.
    const ProblemSink &recordSink()
    {
        m_reported.clear();
        return m_recordSink;
    }
    void give(const FilingProblem &problem)
    {
        ++(problem.severity == ProblemSeverity::Error ? m_result.errors : m_result.warnings);
        m_sink(problem);
    }

    // The transmitter's record, which opens every document.
    void writeHeader(const QByteArray &record)
    {
        m_header = record;
        write(*m_parts[0], m_header, SchemaPart::Transmitter, {});
    }
    // A payer's return goes whole to the document whose validator has the
    // least left to read, and reaches it at once when it ends.
    void beginReturn()
    {
        int chosen = -1;
        qint64 least = 0;
        for (int step = 1; step <= kSubmissionParts; ++step) {
            const int index = (m_current + step) % kSubmissionParts;
            const qint64 backlog = m_parts[index] ? m_parts[index]->validator.backlog() : 0;
            if (chosen < 0 || backlog < least) {
                chosen = index;
                least = backlog;
            }
        }
        m_current = chosen;
    }
    void endReturn()
    {
        if (m_parts[m_current])
            m_parts[m_current]->xml.flush();
    }
    // Every record goes into the submission, a refused one with its refused
    // fields left blank: what the schema says of those is already listed.
    void write(const FixedRecord &record, SchemaPart part, const ProblemPlace &place)
    {
        std::unique_ptr<Part> &current = m_parts[m_current];
        if (!current) {
            // A document starts with its first record, so that none is
            // left without a return.
            current = std::make_unique<Part>(*this, m_current);
            write(*current, m_header, SchemaPart::Transmitter, {});
        }
        write(*current, record.bytes(), part, place);
    }
    void finish()
    {
        for (const std::unique_ptr<Part> &part : m_parts) {
            if (!part)
                continue;
            part->xml.finish();
            part->xml.flush();
        }
        for (const std::unique_ptr<Part> &part : m_parts) {
            if (part)
                part->validator.finish();
        }
        giveComplaints();
    }

private:
    // One document: its writer, its validator, the lines each of its
    // records wrote and the complaints found in them.
    struct Part
    {
        Part(CheckPass &pass, int index)
            : index(index), validator([&pass, this](const SchemaComplaint &complaint) {
                  pass.placeComplaint(*this, complaint);
              }),
              xml(validator, "00000001", kChunkSize)
        {
        }
        int index;
        std::mutex mutex; // the spans and the complaints, shared with the validator's thread
        std::deque<Span> spans;
        std::vector<FilingProblem> complaints;
        SchemaPipe validator;
        XmlSubmissionWriter xml;
    };

    void write(Part &to, QByteArrayView record, SchemaPart part, const ProblemPlace &place)
    {
        {
            // The spans the validator can no longer need go: memory stays
            // that of the queue's few chunks.
            const std::lock_guard lock(to.mutex);
            const qint64 settled = to.validator.settledLine();
            while (to.spans.size() > 1 && to.spans[1].firstLine <= settled)
                to.spans.pop_front();
            to.spans.push_back({to.xml.lines() + 1, part, place, m_reported});
        }
        giveComplaints();
        to.xml.add(record.first(kFilingRecordSize));
    }

    // The schema's problems found so far, given on the check's own thread.
    void giveComplaints()
    {
        for (const std::unique_ptr<Part> &part : m_parts) {
            if (!part)
                continue;
            std::vector<FilingProblem> found;
            {
                const std::lock_guard lock(part->mutex);
                if (part->complaints.empty())
                    continue;
                found.swap(part->complaints);
            }
            for (const FilingProblem &problem : found)
                give(problem);
        }
    }

    // On the part's validator thread.
    void placeComplaint(Part &in, const SchemaComplaint &complaint)
    {
        const std::lock_guard lock(in.mutex);
        // The record whose lines hold the complaint's line: the last span
        // starting at or before it (the closing lines belong to the last).
        const Span *span = nullptr;
        for (auto it = in.spans.rbegin(); it != in.spans.rend(); ++it) {
            if (it->firstLine <= complaint.line) {
                span = &*it;
                break;
            }
        }
        const Span none;
        if (!span)
            span = in.spans.empty() ? &none : &in.spans.front();
        // Every document repeats the header: its complaints come from the first.
        if (in.index > 0 && span->part == SchemaPart::Transmitter)
            return;
        const QString field = schemaFieldName(span->part, complaint.element, m_language);
        if (span->reported.contains(field))
            return;
        const BilingualText rule{u"is refused by the authority's schema (%1)"_s.arg(complaint.message),
                                 u"est refusé par le schéma de l'Agence (%1)"_s.arg(complaint.message)};
        in.complaints.push_back({ProblemSeverity::Error, ProblemSource::Schema, span->place.payer,
                                 span->place.payerName, span->place.recipient, span->place.recipientName,
                                 field, complaint.value, rule.in(m_language)});
    }

    Language m_language;
    const ProblemSink &m_sink;
    FilingCheckResult &m_result;
    QSet<QString> m_reported;
    ProblemSink m_recordSink;
    QByteArray m_header;
    int m_current = kSubmissionParts - 1; // the first return goes to the first document, which has the header
    std::array<std::unique_ptr<Part>, kSubmissionParts> m_parts;
};

} // namespace

FilingCheckResult runFilingCheck(RecordStore &store, const FilingCheckRequest &request, JobProgress &progress,
                                 const ProblemSink &sink)
{
    FilingCheckResult result;
    const Language language = request.language;
    CheckPass pass(request, sink, result);
    if (!pass.schemaReady()) {
        result.failure = pass.schemaError();
        return result;
    }
    const FilingFiles files(store);
    if (!files.opened())
        return result; // the store has told the user
    RecordFile *recipients = &files.recipients();
    RecordFile *lookup = &files.lookup();

    const OperatorContact contact = operatorContact(files.users().fetchNumber(request.user));

    const auto chosen = [&](const RecordRow &payer) {
        return request.onlyPayer == 0 || payer.number(pyr::AUTOINC) == request.onlyPayer;
    };
    const std::optional<Record> transmitter = files.transmitters().fetchNumber(1);
    // The selection and its slips are read as of one moment, in one read of
    // the files, as the filing job reads them.
    const std::unique_ptr<RecordStore::Read> read =
        store.beginRead({FileLabel::Payer, FileLabel::TagFile, FileLabel::Employee});
    if (!read)
        return result; // the store has told the user
    qint64 payerCount = 0;
    if (!forEachSelectedPayerRow(store, request.user, job::Filing, [&](const RecordRow &payer) {
            payerCount += chosen(payer) ? 1 : 0;
            return true;
        }))
        return result;
    progress.setTotal(payerCount);

    // Without a transmitter the job refuses at once; the records are still
    // checked by the rules, but no submission can be made for the schema.
    const bool schema = transmitter.has_value();
    if (!transmitter) {
        pass.give(missingTransmitterProblem(language));
    } else {
        const FixedRecord header = checkTransmitter(
            *transmitter, lookupAbbreviation(*lookup, transmitter->number(tra::PDL_PROV)),
            lookupAbbreviation(*lookup, transmitter->number(tra::PDL_COUNTRY)), language, pass.recordSink());
        // The job writes the number of summaries into the header at the
        // end; the number of payers stands in for it here (the real one is
        // checked against its digits at the end).
        QByteArray bytes = header.bytes();
        const FixedRecord count = summaryCountField(payerCount, language);
        if (!count.rejected())
            bytes.replace(rct::SUMMARYCOUNT.pos - 1, rct::SUMMARYCOUNT.width, count.bytes());
        pass.writeHeader(bytes);
    }

    const KeyDef &byPayer = *recipients->layout().key(u"KeyPayer");
    qint64 summaries = 0;
    const bool walked =
        forEachSelectedPayerRow(store, request.user, job::Filing, [&](const RecordRow &payer) {
            if (!chosen(payer))
                return true;
            if (progress.cancelled()) {
                result.cancelled = true;
                return false;
            }
            const ProblemPlace payerPlace = ProblemPlace::ofPayer(payer);
            progress.advance(result.payers, payerPlace.payerName);
            const qint64 businessNumber = payer.number(pyr::BUSNUMPD7A);
            SummaryTotals totals;
            qint64 printable = 0;
            if (schema)
                pass.beginReturn();
            const bool ok =
                recipients->walkRows(byPayer, {payerPlace.payer}, [&](const RecordRow &recipient) {
                    if (recipient.number(emp::PRINT_T4E) == 0)
                        return true;
                    ++printable;
                    const ProblemPlace place = ProblemPlace::ofSlip(recipient, payerPlace);
                    const FixedRecord record =
                        checkSlip(recipient, businessNumber, place, language, pass.recordSink());
                    // The totals of the slips the job would write, so that one
                    // refused amount is not refused again in its total.
                    if (record.rejections().isEmpty())
                        totals.add(recipient);
                    if (schema)
                        pass.write(record, SchemaPart::Slip, place);
                    return true;
                });
            if (!ok)
                return false;
            result.slips += printable;
            if (printable == 0)
                pass.give(noPrintableSlipProblem(payer.record(), language));
            if (printable > 0) {
                const FixedRecord summary = checkSummary(payer, contact, totals, language, pass.recordSink());
                ++summaries;
                if (schema) {
                    pass.write(summary, SchemaPart::Summary, payerPlace);
                    pass.endReturn();
                }
            }
            progress.advance(++result.payers, payerPlace.payerName);
            return true;
        });
    if (!walked && !result.cancelled)
        return result;
    checkSummaryCount(summaries, language, pass.recordSink());
    if (schema && !result.cancelled)
        pass.finish();
    result.ran = true;
    return result;
}

} // namespace t4e
