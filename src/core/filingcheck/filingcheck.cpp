#include "core/filingcheck/filingcheck.h"

#include "core/base/jobprogress.h"
#include "core/filing/filingfiles.h"
#include "core/filing/fixedformatfile.h"
#include "core/filing/fixedlayouts.h"
#include "core/filingcheck/checkdocument.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/store/recordstore.h"

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The submission is validated as this many documents, each on a thread of
// its own that writes its XML and validates it: the records, the XML and
// its validation are done at once. Each document is the submission's
// envelope (the transmitter's header and the closing line) around whole
// returns, so each is valid on its own exactly when its returns are.
constexpr int kSubmissionParts = 3;

class CheckPass
{
public:
    CheckPass(const FilingCheckRequest &request, const ProblemSink &sink, FilingCheckResult &result)
        : m_language(request.language), m_recordsPerDocument(request.recordsPerDocument), m_sink(sink),
          m_result(result), m_recordSink([this](const FilingProblem &problem) {
              if (problem.severity == ProblemSeverity::Error)
                  m_reported.insert(problem.field);
              give(problem);
          })
    {
        m_parts[0] = std::make_unique<CheckDocument>(m_language, true, m_recordsPerDocument);
    }

    bool schemaReady() const { return m_parts[0]->ready(); }
    QString schemaError() const { return m_parts[0]->error(); }

    // The sink for the rules of one record: counts, passes on, and keeps
    // the fields for the record's entry in its document.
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
        m_parts[0]->add(m_header, SchemaPart::Transmitter, {}, m_reported);
    }
    // A payer's return goes whole to the document with the fewest records
    // left to write, and is sent on to it when it ends.
    void beginReturn()
    {
        int chosen = -1;
        qint64 least = 0;
        for (int step = 1; step <= kSubmissionParts; ++step) {
            const int index = (m_current + step) % kSubmissionParts;
            const qint64 backlog = m_parts[index] ? m_parts[index]->backlog() : 0;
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
            m_parts[m_current]->endReturn();
        giveComplaints();
    }
    // Every record goes into the submission, a refused one with its refused
    // fields left blank: what the schema says of those is already listed.
    void write(const FixedRecord &record, SchemaPart part, const ProblemPlace &place)
    {
        std::unique_ptr<CheckDocument> &current = m_parts[m_current];
        if (!current) {
            // A document starts with its first record, so that none is
            // left without a return.
            current = std::make_unique<CheckDocument>(m_language, false, m_recordsPerDocument);
            current->add(m_header, SchemaPart::Transmitter, {}, {});
        }
        current->add(record.bytes(), part, place, m_reported);
    }
    void finish()
    {
        for (const std::unique_ptr<CheckDocument> &part : m_parts) {
            if (part)
                part->finish();
        }
        giveComplaints();
    }

private:
    // The schema's problems found so far, given on the check's own thread.
    void giveComplaints()
    {
        for (const std::unique_ptr<CheckDocument> &part : m_parts) {
            if (!part)
                continue;
            for (const FilingProblem &problem : part->takeComplaints())
                give(problem);
        }
    }

    Language m_language;
    qint64 m_recordsPerDocument;
    const ProblemSink &m_sink;
    FilingCheckResult &m_result;
    QSet<QString> m_reported;
    ProblemSink m_recordSink;
    QByteArray m_header;
    int m_current = kSubmissionParts - 1; // the first return goes to the first document, which has the header
    std::array<std::unique_ptr<CheckDocument>, kSubmissionParts> m_parts;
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
