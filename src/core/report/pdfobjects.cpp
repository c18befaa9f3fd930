/*
 * Writes PDF objects straight to a device and remembers the byte offset where each one starts.
 * begin() comes first, then reserve() and the writes in any order, and end() last, since it turns
 * the offsets into the cross-reference table. All bytes go through put(), which keeps the running
 * offset. The first failure sets m_failed, after which put() refuses everything, so a caller who
 * misses one false result still gets false from end().
 */
#include "core/report/pdfobjects.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace t4e {

namespace {

// zlib's fastest level: on the control reports' pages it writes a quarter
// more bytes than the default level, in two thirds of the time.
constexpr int kDeflateLevel = 1;

QByteArray deflated(const QByteArray &data)
{
    // qCompress puts the length in four bytes before the zlib stream.
    return qCompress(data, kDeflateLevel).mid(4);
}

} // namespace

PdfObjects::PdfObjects(QIODevice &out) : m_out(out) {}

bool PdfObjects::put(const QByteArray &bytes)
{
    if (m_failed)
        return false;
    // A partial write counts as a failure too, since the offsets of all later objects depend on
    // m_offset matching the device.
    if (m_out.write(bytes) != bytes.size()) {
        m_failed = true;
        return false;
    }
    m_offset += bytes.size();
    return true;
}

bool PdfObjects::begin()
{
    // The second line's bytes above 127 tell file tools the file is binary.
    return put(QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
}

int PdfObjects::reserve()
{
    m_offsets.push_back(-1);
    // The new size is the number, so numbering starts at 1; object 0 is the head of the free list
    // in the table.
    return int(m_offsets.size());
}

bool PdfObjects::write(int number, const QByteArray &body)
{
    if (number < 1 || number > int(m_offsets.size()) || m_offsets[std::size_t(number - 1)] >= 0) {
        m_failed = true; // not reserved, or written twice
        return false;
    }
    // Taken before put() moves m_offset on, so that it points at the object's first byte.
    m_offsets[std::size_t(number - 1)] = m_offset;
    return put(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
}

bool PdfObjects::writeStream(int number, const QByteArray &dictionary, const QByteArray &data,
                             Compression compression)
{
    // /Length must count the bytes as stored, so compression comes before the dictionary is built.
    const QByteArray bytes = compression == Compression::Deflate ? deflated(data) : data;
    QByteArray body = "<<" + dictionary + "/Length " + QByteArray::number(bytes.size());
    if (compression == Compression::Deflate)
        body += "/Filter/FlateDecode";
    body += ">>\nstream\n";
    body += bytes;
    body += "\nendstream";
    return write(number, body);
}

bool PdfObjects::end(int catalog, int info)
{
    if (std::find(m_offsets.begin(), m_offsets.end(), -1) != m_offsets.end()) {
        m_failed = true; // a reserved object was never written
        return false;
    }
    const qint64 table = m_offset;
    QByteArray xref = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + "\n";
    xref += "0000000000 65535 f \n";
    // Readers find an entry by its position, so each has to be exactly 20 bytes: offset 1234
    // becomes "0000001234 00000 n", a space and a newline.
    for (const qint64 offset : m_offsets)
        xref += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    xref += "trailer\n<</Size " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + "/Root " +
            pdf::reference(catalog) + "/Info " + pdf::reference(info) + ">>\nstartxref\n" +
            QByteArray::number(table) + "\n%%EOF\n";
    return put(xref);
}

namespace pdf {

QByteArray number(qreal value)
{
    // Working in whole thousandths avoids exponents, which PDF does not accept. 12.5 becomes 12500
    // and then "12" and ".5". For -0.072 the whole part is 0 and loses its sign, so the minus is
    // put back to give "-0.072".
    const qint64 thousandths = std::llround(value * 1000);
    QByteArray text = QByteArray::number(thousandths / 1000);
    if (thousandths < 0 && thousandths > -1000)
        text.prepend('-');
    const qint64 fraction = std::llabs(thousandths % 1000);
    if (fraction != 0) {
        QByteArray digits = QByteArray::number(fraction).rightJustified(3, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    return text;
}

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

QByteArray hex16(quint32 value)
{
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

QByteArray textString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += hex16(c.unicode());
    return hex + '>';
}

QByteArray name(const QByteArray &name)
{
    QByteArray written = "/";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The # is itself escaped because it starts an escape: "A B" is written as "/A#20B".
        if (byte <= 0x20 || byte >= 0x7f || QByteArrayView("/%()<>[]{}#").contains(c))
            written += '#' + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            written += c;
    }
    return written;
}

} // namespace pdf

} // namespace t4e
