#include "core/transfer/specialimport.h"

#include "core/base/cp1252.h"
#include "core/base/messageservice.h"
#include "core/records/identifiers.h"
#include "core/records/lookupcodes.h"
#include "core/records/sliprules.h"
#include "core/selection/selectiontexts.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/speciallines.h"
#include "core/transfer/transfermessages.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Lines per commit. Each commit over the two files costs some tens of
// milliseconds of syncs, so a commit every hundred lines would take most of
// the time of a large file; a station waiting for the files waits about a
// second for this many, well inside its 10 s.
constexpr int kLinesPerFlush = 25'000;

struct FileLines
{
    QStringList lines;
    std::optional<BilingualText> refusal;
};

// The offset of the first character outside ASCII when the bytes are UTF-8
// text holding one; -1 otherwise.
qsizetype firstUtf8Sequence(const QByteArray &bytes)
{
    qsizetype first = -1;
    for (qsizetype i = 0; i < bytes.size() && first < 0; ++i) {
        if (uchar(bytes[i]) >= 0x80)
            first = i;
    }
    if (first < 0)
        return -1;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? -1 : first;
}

// The whole file read and checked before anything is written.
FileLines readLines(const QString &path)
{
    FileLines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.refusal = specialFileUnreadable(path, file.errorString());
        return result;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.refusal = specialFileUnreadable(path, file.errorString());
        return result;
    }
    if (bytes.endsWith('\x1a')) // the end-of-file mark of old DOS editors
        bytes.chop(1);
    // Letters outside ASCII written as UTF-8 also read as Windows-1252
    // ("é" as "Ã©"): such a file is refused rather than imported garbled.
    if (const qsizetype firstWide = firstUtf8Sequence(bytes); firstWide >= 0) {
        result.refusal = specialFileIsUtf8(path, bytes.left(firstWide).count('\n') + 1);
        return result;
    }
    QList<QByteArray> raw = bytes.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    result.lines.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray &line = raw[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qint64 number = i + 1;
        const cp1252::Decoded decoded = cp1252::decode(line);
        if (!decoded.text) {
            result.refusal = specialFileNotText(path, number, decoded.badOffset + 1);
            return result;
        }
        const QString &text = *decoded.text;
        for (qsizetype c = 0; c < text.size(); ++c) {
            if (cp1252::isControlCharacter(text[c].unicode())) {
                result.refusal = specialFileNotText(path, number, c + 1);
                return result;
            }
        }
        if (text.size() > kSpecialLineLength) {
            result.refusal = specialLineTooLong(path, number, text.size());
            return result;
        }
        result.lines << text;
    }
    // A file of nothing but blank lines is most likely the wrong file, or
    // one whose writing failed: saying so beats reporting nothing imported.
    if (std::all_of(result.lines.cbegin(), result.lines.cend(),
                    [](const QString &line) { return line.trimmed().isEmpty(); }))
        result.refusal = specialFileWithoutLines(path);
    return result;
}

// Lookup ids of the codes met so far: a file names few provinces.
class CodeIds
{
public:
    explicit CodeIds(RecordFile &lookup) : m_lookup(lookup) {}
    std::optional<qint64> id(qint64 topicNumber, const QString &code)
    {
        const QString key = QString::number(topicNumber) + u':' + code;
        const auto known = m_ids.constFind(key);
        if (known != m_ids.constEnd())
            return *known;
        const std::optional<Record> row = findLookupCode(m_lookup, topicNumber, code);
        const std::optional<qint64> found = row ? std::optional(row->number(loo::AUTOINC)) : std::nullopt;
        m_ids.insert(key, found);
        return found;
    }

private:
    RecordFile &m_lookup;
    QHash<QString, std::optional<qint64>> m_ids;
};

void placeInBritishColumbia(Record &slip)
{
    slip.setText(emp::PROV, u"BC");
    slip.setText(emp::COUNTRY_CODE, u"CAN");
    slip.setNumber(emp::PDL_PROV, lookupid::BritishColumbia);
    slip.setNumber(emp::PDL_COUNTRY, lookupid::Canada);
}

// The recipient of one line. `sinPassed` tells whether the SIN passed its
// check (its message has been shown when it did not).
Record recipientOf(const SpecialLine &line, const FileLayout &layout, qint64 payerId, CodeIds &codes,
                   bool &sinPassed)
{
    Record slip(layout);
    slip.setNumber(emp::PAYERAUTOINC, payerId);
    placeInBritishColumbia(slip);
    slip.setText(emp::SURNAME_1, line.surname);
    slip.setText(emp::GIVEN_1, line.givenName);
    slip.setText(emp::ADDR_01, line.address);
    slip.setText(emp::CITY, line.city);
    slip.setText(emp::PCODE, line.postalCode);
    // SIN groups that are not digits fail the check as a negative number does.
    const qint64 sin = line.sin.value_or(-1);
    sinPassed = checkSinNumber(sin);
    slip.setNumber(emp::SIN_1, sinPassed ? sin : 0);
    slip.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, line.employmentBenefits);
    slip.setAmount(emp::T4E_22_INCOMETAX, line.incomeTax);
    applySlipDerivations(slip); // box 17 fits box 14, so no total overflows
    // Without a given name the name is the surname alone, without the comma.
    if (line.givenName.isEmpty())
        slip.setText(emp::NAME_01, line.surname);

    const QString province = currentProvinceCode(line.province);
    if (const std::optional<qint64> id = codes.id(topic::ProvinceOrState, province)) {
        slip.setText(emp::PROV, province);
        slip.setNumber(emp::PDL_PROV, *id);
    } else {
        placeInBritishColumbia(slip);
    }
    // The file names no country: the recipients are in Canada.
    if (const std::optional<qint64> id = codes.id(topic::Country, u"CAN"_s))
        slip.setNumber(emp::PDL_COUNTRY, *id);
    return slip;
}

void show(const BilingualText &text, MessageIcon icon = MessageIcon::Information)
{
    MessageService::instance().show({.title = specialImportTitle().in(globals().language()),
                                     .text = text.in(globals().language()),
                                     .icon = icon});
}

// The recipients written since the last commit, with the payer's counters.
class SlipBatch
{
public:
    SlipBatch(RecordFile &payers, RecordFile &recipients, const Record &payer)
        : m_payers(payers), m_recipients(recipients), m_payer(payer)
    {
    }
    bool add(Record &slip)
    {
        if (!m_payerBatch) {
            m_payerBatch = m_payers.beginBatch();
            m_slipBatch = m_payerBatch ? m_recipients.beginBatch() : nullptr;
            if (!m_slipBatch) {
                drop();
                return false;
            }
        }
        if (!m_recipients.insert(slip)) {
            drop();
            return false;
        }
        ++m_onFile;
        m_printed += slip.number(emp::PRINT_T4E);
        return true;
    }
    qint64 pending() const { return m_onFile; }
    // The counters raised by what was written, then the commit; false when
    // the payer is gone meanwhile or the commit failed (nothing is kept).
    bool commit()
    {
        if (!m_payerBatch)
            return true;
        const bool written = m_payers.fetchNumber(m_payer.number(pyr::AUTOINC)).has_value() &&
                             m_payers.addToNumbers(m_payer.rowId(), {{pyr::NUMBERONFILE, m_onFile},
                                                                     {pyr::NUMBERSLIPST4E, m_printed}}) &&
                             m_slipBatch->finish() && m_payerBatch->finish();
        const qint64 done = m_onFile;
        drop();
        if (written)
            m_committed += done;
        return written;
    }
    qint64 committed() const { return m_committed; }
    void drop()
    {
        m_slipBatch.reset();
        m_payerBatch.reset();
        m_onFile = m_printed = 0;
    }

private:
    RecordFile &m_payers;
    RecordFile &m_recipients;
    const Record &m_payer;
    std::unique_ptr<RecordFile::Batch> m_payerBatch;
    std::unique_ptr<RecordFile::Batch> m_slipBatch;
    qint64 m_onFile = 0;
    qint64 m_printed = 0;
    qint64 m_committed = 0;
};

} // namespace

SpecialImportResult importSpecialData(RecordStore &store, qint64 payerId, const QString &path,
                                      JobProgress &progress, int linesPerFlush)
{
    SpecialImportResult result;
    const Language language = globals().language();
    RecordFile *payers = payerId > 0 ? store.open(FileLabel::Payer) : nullptr;
    const std::optional<Record> payer = payers ? payers->fetchNumber(payerId) : std::nullopt;
    if (!payer) {
        result.payerMissing = true;
        MessageService::instance().show(payerRequiredMessage(language));
        return result;
    }
    const FileLines file = readLines(path);
    if (file.refusal) {
        result.fileRefused = true;
        show(*file.refusal, MessageIcon::Warning);
        return result;
    }
    RecordFile *recipients = store.open(FileLabel::Employee);
    RecordFile *lookup = recipients ? store.open(FileLabel::Lookup) : nullptr;
    if (!lookup)
        return result;

    CodeIds codes(*lookup);
    SlipBatch batch(*payers, *recipients, *payer);
    // The counters are 16-bit numbers: a recipient more than they can count
    // would leave them wrong, so the import stops before it.
    const qint64 room =
        payers->layout().fields[pyr::NUMBERONFILE].maximum() - payer->number(pyr::NUMBERONFILE);
    const int perFlush = linesPerFlush > 0 ? linesPerFlush : kLinesPerFlush;
    progress.setTotal(file.lines.size());
    progress.advance(0, {});
    bool failed = false;
    bool cancelled = false;
    for (qsizetype i = 0; i < file.lines.size() && !failed; ++i) {
        if (progress.cancelled()) {
            cancelled = true;
            break;
        }
        const qint64 number = i + 1;
        result.linesRead = number;
        const QString &text = file.lines[i];
        if (text.trimmed().isEmpty())
            continue; // a blank line holds no recipient
        const ParsedSpecialLine parsed = parseSpecialLine(text);
        if (!parsed.line) {
            result.linesSkipped << number;
            continue;
        }
        if (batch.committed() + batch.pending() >= room) {
            result.firstLineOverLimit = number;
            break;
        }
        if (!parsed.line->nameHadComma)
            result.linesWithoutComma << number;
        bool sinPassed = true;
        Record slip = recipientOf(*parsed.line, recipients->layout(), payerId, codes, sinPassed);
        if (!sinPassed)
            result.linesWithInvalidSin << number;
        failed = !batch.add(slip) || (batch.pending() >= perFlush && !batch.commit());
        if (number % 100 == 0)
            progress.advance(number, slip.clippedText(emp::NAME_01));
    }
    if (!failed && !batch.commit())
        failed = true;
    batch.drop();
    result.imported = batch.committed();
    progress.advance(result.linesRead, {});
    result.end = failed ? JobEnd::Failed : cancelled ? JobEnd::Cancelled : JobEnd::Finished;

    if (result.firstLineOverLimit > 0)
        show(specialLinesOverLimit(payer->clippedText(pyr::SLIPNAME_01),
                                   payers->layout().fields[pyr::NUMBERONFILE].maximum(),
                                   result.firstLineOverLimit),
             MessageIcon::Warning);
    if (!result.linesSkipped.isEmpty())
        show(specialLinesSkipped(result.linesSkipped), MessageIcon::Warning);
    if (!result.linesWithoutComma.isEmpty())
        show(specialLinesWithoutComma(result.linesWithoutComma));
    return result;
}

} // namespace t4e
