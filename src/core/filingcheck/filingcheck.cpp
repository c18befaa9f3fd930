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

// The submission goes to the validator's thread in chunks of this size.
constexpr qsizetype kChunkSize = 64 * 1024;

class CheckPass
{
public:
    CheckPass(const FilingCheckRequest &request, const ProblemSink &sink, FilingCheckResult &result)
        : m_language(request.language), m_sink(sink), m_result(result),
          m_validator([this](const SchemaComplaint &complaint) { placeComplaint(complaint); }),
          m_xml(m_validator, "00000001", kChunkSize)
    {
    }

    bool schemaReady() const { return m_validator.ready(); }
    QString schemaError() const { return m_validator.error(); }

    // The sink for the rules of one record: counts, passes on, and keeps
    // the fields for the record's span.
    ProblemSink recordSink()
    {
        m_reported.clear();
        return [this](const FilingProblem &problem) {
            if (problem.severity == ProblemSeverity::Error)
                m_reported.insert(problem.field);
            give(problem);
        };
    }
    void give(const FilingProblem &problem)
    {
        ++(problem.severity == ProblemSeverity::Error ? m_result.errors : m_result.warnings);
        m_sink(problem);
    }
    // Every record goes into the submission, a refused one with its refused
    // fields left blank: what the schema says of those is already listed.
    void write(const FixedRecord &record, SchemaPart part, const ProblemPlace &place)
    {
        write(record.bytes(), part, place);
    }
    void write(QByteArrayView record, SchemaPart part, const ProblemPlace &place)
    {
        {
            // The spans the validator can no longer need go: memory stays
            // that of the queue's few chunks.
            const std::lock_guard lock(m_spansMutex);
            const qint64 settled = m_validator.settledLine();
            while (m_spans.size() > 1 && m_spans[1].firstLine <= settled)
                m_spans.pop_front();
            m_spans.push_back({m_xml.lines() + 1, part, place, m_reported});
        }
        giveComplaints();
        m_xml.add(record.first(kFilingRecordSize));
    }
    void finish()
    {
        m_xml.finish();
        m_xml.flush();
        m_validator.finish();
        giveComplaints();
    }

private:
    // The schema's problems found so far, given on the check's own thread.
    void giveComplaints()
    {
        std::vector<FilingProblem> found;
        {
            const std::lock_guard lock(m_spansMutex);
            if (m_complaints.empty())
                return;
            found.swap(m_complaints);
        }
        for (const FilingProblem &problem : found)
            give(problem);
    }

    // On the validator's thread.
    void placeComplaint(const SchemaComplaint &complaint)
    {
        const std::lock_guard lock(m_spansMutex);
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
        const QString field = schemaFieldName(span->part, complaint.element, m_language);
        if (span->reported.contains(field))
            return;
        const BilingualText rule{u"is refused by the authority's schema (%1)"_s.arg(complaint.message),
                                 u"est refusé par le schéma de l'Agence (%1)"_s.arg(complaint.message)};
        m_complaints.push_back({ProblemSeverity::Error, ProblemSource::Schema, span->place.payer,
                                span->place.payerName, span->place.recipient, span->place.recipientName,
                                field, complaint.value, rule.in(m_language)});
    }

    Language m_language;
    const ProblemSink &m_sink;
    FilingCheckResult &m_result;
    std::mutex m_spansMutex; // the spans and the complaints, shared with the validator's thread
    std::deque<Span> m_spans;
    std::vector<FilingProblem> m_complaints;
    SchemaPipe m_validator;
    XmlSubmissionWriter m_xml;
    QSet<QString> m_reported;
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

    const auto chosen = [&](const Record &payer) {
        return request.onlyPayer == 0 || payer.number(pyr::AUTOINC) == request.onlyPayer;
    };
    qint64 payerCount = 0;
    if (!forEachSelectedPayer(store, request.user, job::Filing, [&](const Record &, const Record &payer) {
            payerCount += chosen(payer) ? 1 : 0;
            return true;
        }))
        return result;
    progress.setTotal(payerCount);

    // Without a transmitter the job refuses at once; the records are still
    // checked by the rules, but no submission can be made for the schema.
    const std::optional<Record> transmitter = files.transmitters().fetchNumber(1);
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
        pass.write(bytes, SchemaPart::Transmitter, {});
    }

    recipients->setQuickScan(true);
    const KeyDef &byPayer = *recipients->layout().key(u"KeyPayer");
    qint64 summaries = 0;
    const bool walked =
        forEachSelectedPayer(store, request.user, job::Filing, [&](const Record &, const Record &payer) {
            if (!chosen(payer))
                return true;
            if (progress.cancelled()) {
                result.cancelled = true;
                return false;
            }
            progress.advance(result.payers, payer.clippedText(pyr::SLIPNAME_01));
            SummaryTotals totals;
            qint64 printable = 0;
            const bool ok =
                recipients->walk(byPayer, {payer.number(pyr::AUTOINC)}, [&](const Record &recipient) {
                    if (recipient.number(emp::PRINT_T4E) == 0)
                        return true;
                    ++printable;
                    const FixedRecord record = checkSlip(recipient, payer, language, pass.recordSink());
                    // The totals of the slips the job would write, so that one
                    // refused amount is not refused again in its total.
                    if (record.rejections().isEmpty())
                        totals.add(recipient);
                    if (schema)
                        pass.write(record, SchemaPart::Slip, ProblemPlace::ofSlip(recipient, payer));
                    return true;
                });
            if (!ok)
                return false;
            result.slips += printable;
            if (printable == 0)
                pass.give(noPrintableSlipProblem(payer, language));
            if (printable > 0) {
                const FixedRecord summary = checkSummary(payer, contact, totals, language, pass.recordSink());
                ++summaries;
                if (schema)
                    pass.write(summary, SchemaPart::Summary, ProblemPlace::ofPayer(payer));
            }
            progress.advance(++result.payers, payer.clippedText(pyr::SLIPNAME_01));
            return true;
        });
    recipients->setQuickScan(false);
    if (!walked && !result.cancelled)
        return result;
    checkSummaryCount(summaries, language, pass.recordSink());
    if (schema && !result.cancelled)
        pass.finish();
    result.ran = true;
    return result;
}

} // namespace t4e
