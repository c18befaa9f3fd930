#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace t4e {

// The objects of a PDF file written one after the other as they are made,
// with the cross-reference table and trailer at the end. Objects are
// numbered first (reserve()) and written in any order, so a page can name
// its fonts before they are written after the last page.
class PdfObjects
{
public:
    explicit PdfObjects(QIODevice &out);

    // The header; false when the device refused it.
    bool begin();
    // A number for an object to write later.
    int reserve();
    // "N 0 obj <body> endobj"
    bool write(int number, const QByteArray &body);
    // A stream object: `dictionary` holds the entries besides /Length and
    // /Filter, which this adds; the data is compressed unless told not to.
    enum class Compression { Deflate, None };
    bool writeStream(int number, const QByteArray &dictionary, const QByteArray &data,
                     Compression compression = Compression::Deflate);
    // The cross-reference table and the trailer; false when an object
    // reserved was never written or the device refused.
    bool end(int catalog, int info);

private:
    bool put(const QByteArray &bytes);

    QIODevice &m_out;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets; // by object number - 1; -1 until written
    bool m_failed = false;
};

// PDF's forms of a few values.
namespace pdf {
// A number with at most three decimals and no trailing zeros: "12.5".
QByteArray number(qreal value);
// "N 0 R"
QByteArray reference(int object);
// A 16-bit value as four hex digits: a glyph number, a UTF-16 code unit.
QByteArray hex16(quint32 value);
// A text string in UTF-16 with its byte order mark, as hex: <FEFF...>.
QByteArray textString(const QString &text);
// A name with the characters PDF names may not hold written as #xx.
QByteArray name(const QByteArray &name);
} // namespace pdf

} // namespace t4e
