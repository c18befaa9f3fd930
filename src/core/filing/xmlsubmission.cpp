#include "core/filing/xmlsubmission.h"

#include "core/base/jobprogress.h"
#include "core/filing/filingmessages.h"
#include "core/filing/fixedlayouts.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <charconv>
#include <cstring>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kMaxLine = 250;

// The digits of a field as a number; -1 when it holds anything else.
qint64 digitValue(QByteArrayView field)
{
    if (field.isEmpty())
        return -1;
    qint64 value = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isAboveZero(QByteArrayView field)
{
    return digitValue(field) > 0;
}

QByteArrayView withoutTrailingBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// What each byte of a value becomes in the XML: its entity, or itself (null).
constexpr std::array<const char *, 256> kEntities = [] {
    std::array<const char *, 256> entities{};
    entities['&'] = "&amp;";
    entities['<'] = "&lt;";
    entities['"'] = "&quot;";
    entities['>'] = "&gt;";
    entities['\''] = "&apos;";
    return entities;
}();

// Appends `text` to `out` (a QByteArray or a LineBuffer) with its special
// characters as entities, runs of plain bytes in one piece.
template <typename Out> void appendEscaped(Out &out, QByteArrayView text)
{
    const char *run = text.begin();
    for (const char *at = text.begin(); at != text.end(); ++at) {
        if (const char *entity = kEntities[uchar(*at)]) {
            out.append(QByteArrayView(run, at - run)).append(QByteArrayView(entity));
            run = at + 1;
        }
    }
    out.append(QByteArrayView(run, text.end() - run));
}

// The longest amount text: thirteen digits of cents, their point, and room.
constexpr int kAmountTextSize = 24;

// The text of an amount field in `out` ("1234.50", "0.05"); its length, 0
// when the amount is zero or the field not made of digits.
int amountInto(QByteArrayView digits, char (&out)[kAmountTextSize])
{
    const qint64 cents = digitValue(digits);
    if (cents <= 0)
        return 0;
    char *end = std::to_chars(out, out + kAmountTextSize - 3, cents / 100).ptr;
    *end++ = '.';
    *end++ = char('0' + cents % 100 / 10);
    *end++ = char('0' + cents % 10);
    return int(end - out);
}

} // namespace

// The bytes of lines not yet written, appended with a plain copy: the
// submission is made of millions of short pieces, and QByteArray::append
// was a sixth of the whole filing job. It grows when a piece does not fit
// (never, with the lines of the submission and the room it is made with).
class LineBuffer
{
public:
    explicit LineBuffer(qsizetype room) : m_bytes(room, Qt::Uninitialized), m_data(m_bytes.data()) {}

    LineBuffer &append(QByteArrayView piece)
    {
        if (piece.size() > m_bytes.size() - m_size)
            grow(piece.size());
        std::memcpy(m_data + m_size, piece.data(), size_t(piece.size()));
        m_size += piece.size();
        return *this;
    }
    LineBuffer &append(char byte) { return append(QByteArrayView(&byte, 1)); }
    // `count` blanks.
    void appendBlanks(qsizetype count)
    {
        if (count > m_bytes.size() - m_size)
            grow(count);
        std::memset(m_data + m_size, ' ', size_t(count));
        m_size += count;
    }

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    char back() const { return m_data[m_size - 1]; }
    void truncate(qsizetype size) { m_size = std::min(m_size, size); }
    void clear() { m_size = 0; }
    QByteArrayView bytes() const { return QByteArrayView(m_data, m_size); }

private:
    void grow(qsizetype needed)
    {
        m_bytes.resize(std::max(2 * m_bytes.size(), m_size + needed));
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char *m_data;
    qsizetype m_size = 0;
};

// Writes the lines of the submission: each at its element's fixed indent,
// cut at 250 characters, without trailing blanks, CR LF at the end. Lines
// gather in a buffer that goes to the file a megabyte at a time.
class XmlLines
{
public:
    XmlLines(QIODevice &out, qsizetype flushSize)
        : m_out(out), m_flushSize(flushSize), m_buffer(flushSize + 1024)
    {
    }
    ~XmlLines() { flush(); }
    XmlLines(const XmlLines &) = delete;
    XmlLines &operator=(const XmlLines &) = delete;

    void line(int indent, QByteArrayView text)
    {
        startLine(indent);
        m_buffer.append(text);
        endLine();
    }
    void open(int indent, QByteArrayView name)
    {
        startLine(indent);
        m_buffer.append('<').append(name).append('>');
        endLine();
    }
    void close(int indent, QByteArrayView name)
    {
        startLine(indent);
        m_buffer.append("</").append(name).append('>');
        endLine();
    }

    // A value element: left out when optional and empty, blank or, over the
    // whole field, nothing but zeros.
    void value(int indent, QByteArrayView name, QByteArrayView field, bool required)
    {
        const QByteArrayView text = withoutTrailingBlanks(field);
        if (!required) {
            const bool onlyZeros =
                !field.isEmpty() && std::all_of(field.begin(), field.end(), [](char c) { return c == '0'; });
            if (onlyZeros || text.isEmpty())
                return;
        }
        startLine(indent);
        m_buffer.append('<').append(name).append('>');
        appendEscaped(m_buffer, text);
        m_buffer.append("</").append(name).append('>');
        endLine();
    }
    void amount(int indent, QByteArrayView name, QByteArrayView digits)
    {
        char text[kAmountTextSize];
        if (const int size = amountInto(digits, text); size > 0)
            value(indent, name, QByteArrayView(text, size), false);
    }

    qint64 lineCount() const { return m_lineCount; }

    // False when the file refused a write.
    bool flush()
    {
        if (!m_buffer.isEmpty() && m_out.write(m_buffer.bytes().data(), m_buffer.size()) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }

private:
    void startLine(int indent)
    {
        m_lineStart = m_buffer.size();
        m_buffer.appendBlanks(indent);
    }
    void endLine()
    {
        if (m_buffer.size() - m_lineStart > kMaxLine)
            m_buffer.truncate(m_lineStart + kMaxLine);
        while (m_buffer.size() > m_lineStart && m_buffer.back() == ' ')
            m_buffer.truncate(m_buffer.size() - 1);
        m_buffer.append("\r\n");
        ++m_lineCount;
        if (m_buffer.size() >= m_flushSize)
            flush();
    }
    QIODevice &m_out;
    qsizetype m_flushSize;
    LineBuffer m_buffer;
    qsizetype m_lineStart = 0;
    bool m_failed = false;
    qint64 m_lineCount = 0;
};

namespace {

QByteArray phoneNumber(QByteArrayView phone)
{
    const QByteArray digits = phone.toByteArray();
    return digits.mid(3, 3) + "-" + digits.mid(6, 4);
}

// The business number as it stands, or the zero form when its digits read
// as 0: all zeros, or none at all (a blank field).
QByteArrayView businessNumber(QByteArrayView remittance)
{
    const bool nonZeroDigit =
        std::any_of(remittance.begin(), remittance.end(), [](char c) { return c >= '1' && c <= '9'; });
    return nonZeroDigit ? remittance : QByteArrayView("000000000RP0000");
}

// An address group: its six optional lines, one indent deeper than the group.
struct AddressFields
{
    FixedField line1, line2, city, province, country, postalCode;
};

void writeAddress(XmlLines &out, int indent, QByteArrayView group, QByteArrayView record,
                  const AddressFields &fields)
{
    out.open(indent, group);
    out.value(indent + 3, "addr_l1_txt", fields.line1.in(record), false);
    out.value(indent + 3, "addr_l2_txt", fields.line2.in(record), false);
    out.value(indent + 3, "cty_nm", fields.city.in(record), false);
    out.value(indent + 3, "prov_cd", fields.province.in(record), false);
    out.value(indent + 3, "cntry_cd", fields.country.in(record), false);
    out.value(indent + 3, "pstl_cd", fields.postalCode.in(record), false);
    out.close(indent, group);
}

// A contact group: the name, then the telephone's area code and number.
void writeContact(XmlLines &out, int indent, QByteArrayView name, QByteArrayView phone)
{
    out.open(indent, "CNTC");
    out.value(indent + 3, "cntc_nm", name, true);
    out.value(indent + 3, "cntc_area_cd", phone.first(qMin<qsizetype>(3, phone.size())), true);
    out.value(indent + 3, "cntc_phn_nbr", phoneNumber(phone), true);
    out.close(indent, "CNTC");
}

void writeHeader(XmlLines &out, QByteArrayView record, QByteArrayView reference)
{
    out.line(0, R"(<?xml version="1.0" encoding="Windows-1252"?>)");
    out.line(0, R"(<Submission xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")");
    out.line(0, R"(xsi:noNamespaceSchemaLocation="layout-topologie.xsd">)");
    out.open(3, "T619");
    out.value(6, "sbmt_ref_id", reference, true);
    const QByteArrayView dataType = rct::FEDDATATYPE.in(record);
    out.value(6, "rpt_tcd", dataType == "1" ? QByteArrayView("O") : dataType, true);
    out.value(6, "trnmtr_nbr", rct::TRANSMITTERID.in(record), true);
    out.value(6, "trnmtr_tcd", rct::FEDTRANSMITTERTYPE.in(record), true);
    out.value(6, "summ_cnt", rct::SUMMARYCOUNT.in(record), true);
    out.value(6, "lang_cd", rct::LANGCODE.in(record), true);
    out.open(6, "TRNMTR_NM");
    out.value(9, "l1_nm", rct::NAME01.in(record), true);
    out.value(9, "l2_nm", rct::NAME02.in(record), false);
    out.close(6, "TRNMTR_NM");
    writeAddress(out, 6, "TRNMTR_ADDR", record,
                 {rct::ADDR01, rct::ADDR02, rct::CITY, rct::PROV, rct::COUNTRY_CODE, rct::POSTCODE});
    writeContact(out, 6, rct::TECHNAME.in(record), rct::TECHPHONE.in(record));
    out.close(3, "T619");
}

// The amount of other-information code `code`: the last slot holding it.
QByteArrayView otherAmount(QByteArrayView record, int code)
{
    QByteArrayView found;
    for (int slot = 0; slot < slip::kNoteSlots; ++slot) {
        if (digitValue(slip::noteCode(slot).in(record)) == code)
            found = slip::noteAmount(slot).in(record);
    }
    return found;
}

// An amount group at indent 12, written only when one of its amounts is above zero.
using NamedAmount = std::pair<QByteArrayView, FixedField>;
template <std::size_t N>
void writeAmountGroup(XmlLines &out, QByteArrayView group, QByteArrayView record,
                      const NamedAmount (&amounts)[N])
{
    if (std::none_of(std::begin(amounts), std::end(amounts),
                     [&](const NamedAmount &amount) { return isAboveZero(amount.second.in(record)); }))
        return;
    out.open(12, group);
    for (const auto &[name, field] : amounts)
        out.amount(15, name, field.in(record));
    out.close(12, group);
}

void writeSlip(XmlLines &out, QByteArrayView record)
{
    out.open(9, "T4ESlip");
    out.open(12, "RCPNT_NM");
    out.value(15, "snm", slip::SURNAME_1.in(record), true);
    out.value(15, "gvn_nm", slip::GIVEN_1.in(record), false);
    out.value(15, "init", slip::INITIAL_1.in(record), false);
    out.close(12, "RCPNT_NM");
    writeAddress(out, 12, "RCPNT_ADDR", record,
                 {slip::ADDR_01, slip::ADDR_02, slip::CITY, slip::PROV, slip::COUNTRY_CODE, slip::PCODE});
    out.value(12, "sin", slip::SIN_1.in(record), true);
    out.value(12, "rcpnt_nbr", slip::USER_ID.in(record), false);
    out.value(12, "bn", businessNumber(slip::REMITTANCENUMBER.in(record)), true);
    out.value(12, "rpt_tcd", "O", true);
    out.value(12, "rpay_rt", slip::T4E_07_REPAYMENTRATE.in(record), false);
    out.value(12, "amd_rcd", slip::AMENDMENTCODE.in(record), false);

    const NamedAmount amounts[] = {
        {"ben_pay_amt", slip::T4E_14_TOTALBENEFITSPAID},
        {"regu_oth_ben_amt", slip::T4E_15_REGULARBENEFITS},
        {"empt_supt_amt", slip::T4E_17_EMPLOYMENTBENEFITS},
        {"tx_tuit_amt", slip::T4E_20_TUITIONTAXABLE},
        {"non_tx_tuit_amt", slip::T4E_21_TUITIONNONTAXABLE},
        {"itx_ddct_amt", slip::T4E_22_INCOMETAX},
        {"qc_itx_ddct_amt", slip::T4E_23_INCOMETAXQUE},
    };
    writeAmountGroup(out, "T4E_AMT", record, amounts);

    bool anyOther = false;
    for (int slot = 0; slot < slip::kNoteSlots; ++slot)
        anyOther = anyOther || isAboveZero(slip::noteAmount(slot).in(record));
    if (anyOther) {
        const std::pair<QByteArrayView, int> others[] = {
            {"tx_xmpt_ben_amt", 18}, {"nr_tx_ddct_amt", 24},  {"opay_rpay_amt", 26}, {"rev_itx_ddct_amt", 27},
            {"rpay_amt", 30},        {"pay_con_rev_amt", 33}, {"qmpb_amt", 35},      {"ppip_ben_pay_amt", 36},
        };
        out.open(12, "OTH_INFO");
        for (const auto &[name, code] : others)
            out.amount(15, name, otherAmount(record, code));
        out.close(12, "OTH_INFO");
    }
    out.close(9, "T4ESlip");
}

void writeSummary(XmlLines &out, QByteArrayView record)
{
    out.open(9, "T4ESummary");
    out.open(12, "PAYR_NM");
    out.value(15, "l1_nm", sums::SLIPNAME_01.in(record), true);
    out.value(15, "l2_nm", sums::SLIPNAME_02.in(record), false);
    out.value(15, "l3_nm", sums::FILERNAME_03.in(record), false);
    out.close(12, "PAYR_NM");
    writeAddress(out, 12, "PAYR_ADDR", record,
                 {sums::SLIPADDR_01, sums::SLIPADDR_02, sums::SLIPCITY, sums::SLIPPROV,
                  sums::SLIPCOUNTRY_CODE, sums::SLIPPCODE});
    writeContact(out, 12, sums::ACCTGNAME.in(record), sums::ACCTGPHONE.in(record));
    out.value(12, "tx_yr", sums::YEAR.in(record), true);
    out.value(12, "slp_cnt", sums::NUMBERSLIPS.in(record), true);
    out.value(12, "bn", businessNumber(sums::REMITTANCENUMBER.in(record)), true);
    out.value(12, "rpt_tcd", "O", true);

    const NamedAmount totals[] = {
        {"tot_ben_amt", sums::T4E_14_TOTALBENEFITSPAID},
        {"tot_regu_oth_amt", sums::T4E_15_REGULARBENEFITS},
        {"tot_empt_supt_amt", sums::T4E_17_EMPLOYMENTBENEFITS},
        {"tot_itx_amt", sums::T4E_22_INCOMETAX},
        {"tot_qc_itx_amt", sums::T4E_23_INCOMETAXQUE},
        {"tot_tx_tuit_amt", sums::T4E_20_TUITIONTAXABLE},
        {"non_tx_tuit_tamt", sums::T4E_21_TUITIONNONTAXABLE},
        {"tot_nr_tx_ddct_amt", sums::T4E_24_NONRESIDENTTAX},
    };
    writeAmountGroup(out, "T4E_TAMT", record, totals);
    out.close(9, "T4ESummary");
    out.close(6, "T4E");
    out.close(3, "Return");
}

} // namespace

namespace xml {

QByteArray escaped(QByteArrayView value)
{
    QByteArray text;
    appendEscaped(text, value);
    return text;
}

QByteArray amountText(QByteArrayView digits)
{
    char text[kAmountTextSize];
    return QByteArray(text, amountInto(digits, text));
}

} // namespace xml

XmlSubmissionWriter::XmlSubmissionWriter(QIODevice &out, QByteArray reference, qsizetype flushSize)
    : m_lines(std::make_unique<XmlLines>(out, flushSize)), m_reference(std::move(reference))
{
}

XmlSubmissionWriter::~XmlSubmissionWriter() = default;

void XmlSubmissionWriter::add(QByteArrayView record)
{
    XmlLines &out = *m_lines;
    const QByteArrayView type = record.first(3);
    if (type == rct::kType) {
        writeHeader(out, record, m_reference);
        m_returnPending = true;
    } else if (type == slip::kType) {
        if (m_returnPending) {
            out.open(3, "Return");
            out.open(6, "T4E");
            m_returnPending = false;
        }
        writeSlip(out, record);
    } else if (type == sums::kType) {
        writeSummary(out, record);
        m_returnPending = true;
    }
}

void XmlSubmissionWriter::finish()
{
    m_lines->line(0, "</Submission>");
}

qint64 XmlSubmissionWriter::lines() const
{
    return m_lines->lineCount();
}

bool XmlSubmissionWriter::flush()
{
    return m_lines->flush();
}

XmlResult writeXmlSubmission(const QString &fixedPath, const QString &xmlPath, Language language,
                             JobProgress &progress)
{
    XmlResult result;
    QFile::remove(xmlPath);
    QFile input(fixedPath);
    if (!input.open(QIODevice::ReadOnly)) {
        showFileReadError(fixedPath, input.errorString(), language);
        return result;
    }
    QSaveFile output(xmlPath);
    if (!output.open(QIODevice::WriteOnly)) {
        showFileError(xmlPath, output.errorString(), language);
        return result;
    }
    XmlSubmissionWriter out(output, QFileInfo(xmlPath).fileName().mid(9, 8).toLatin1());
    progress.setTotal(input.size() / kFilingRecordSize);
    char record[kFilingRecordSize];
    while (!input.atEnd()) {
        if (progress.cancelled()) {
            result.cancelled = true;
            break;
        }
        const qint64 read = input.read(record, kFilingRecordSize);
        if (read <= 0) {
            // A read that fails before the end: no XML from part of the file.
            showFileReadError(fixedPath, input.errorString(), language);
            return result;
        }
        // A short last record reads as if blank-padded, as the layouts are.
        std::fill(record + read, record + kFilingRecordSize, ' ');
        out.add(QByteArrayView(record, kFilingRecordSize));
        progress.advance(++result.records, {});
    }
    out.finish();
    if (!out.flush() || !output.commit()) {
        showFileError(xmlPath, output.errorString(), language);
        return result;
    }
    result.written = true;
    return result;
}

} // namespace t4e
