/*
 * Reads comma-separated bytes into records, and writes fields and records back under the same
 * quoting rules. parseCsv has decode settle the character set, then walks the text once from start
 * to end, with two small lambdas closing the current field and record. The first problem ends the
 * walk with a refusal, while records completed before it stay in the result, so callers must look
 * at the refusal first. On the writing side, csvRecord and csvField both go through
 * appendCsvField, which alone decides on quotes.
 */
#include "core/csv/csvtext.h"

#include "core/base/cp1252.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

BilingualText notCharacterText(qint64 line)
{
    return {
        u"Line %1 holds a byte that is no character of UTF-8 or Windows-1252."_s.arg(line),
        u"La ligne %1 contient un octet qui n'est un caractère ni d'UTF-8 ni de Windows-1252."_s.arg(line)};
}

// The text of the bytes and the character set they were read in.
std::optional<QString> decode(const QByteArray &bytes, CsvEncoding &encoding, CsvText &result)
{
    QByteArrayView view(bytes);
    const bool bom = view.startsWith("\xEF\xBB\xBF");
    // The mark is dropped for either character set: bytes that begin with it but then fail as
    // UTF-8 are read as Windows-1252 from the fourth byte on.
    if (bom)
        view = view.sliced(3);
    // Stateless makes a character cut off at the end of the bytes an error, instead of a remainder
    // kept for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        encoding = CsvEncoding::Utf8;
        return text;
    }
    encoding = CsvEncoding::Windows1252;
    const cp1252::Decoded decoded = cp1252::decode(view);
    if (!decoded.text) {
        result.refusal = notCharacterText(view.first(decoded.badOffset).count('\n') + 1);
        return std::nullopt;
    }
    return *decoded.text;
}

} // namespace

QString encodingName(CsvEncoding encoding)
{
    return encoding == CsvEncoding::Utf8 ? u"UTF-8"_s : u"Windows-1252"_s;
}

CsvText parseCsv(const QByteArray &bytes)
{
    CsvText result;
    const std::optional<QString> decoded = decode(bytes, result.encoding, result);
    if (!decoded)
        return result;
    const QString &text = *decoded;

    qint64 line = 1;
    CsvRecord record{line, {}};
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote, which has closed
    qint64 quoteLine = 0;
    const auto endField = [&] {
        record.fields << field;
        field.clear();
        wasQuoted = false;
    };
    const auto endRecord = [&] {
        // Saved first because endField clears the flag. It tells a line holding just "" (a record
        // with one empty field) from a blank line.
        const bool lastQuoted = wasQuoted;
        endField();
        // A line with nothing on it is no record.
        if (record.fields.size() > 1 || !record.fields.front().isEmpty() || lastQuoted)
            result.records << record;
        record = {line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one and the field goes on: "a""b" gives a"b.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) {
            if (c == u'\r')
                ++i;
            ++line;
            endRecord();
        } else if (wasQuoted) {
            // Tested before the opening quote, so even a blank between a closing quote and the
            // comma is refused.
            result.refusal = {u"Line %1: text after the closing quote of a field."_s.arg(line),
                              u"Ligne %1 : du texte suit le guillemet fermant d'un champ."_s.arg(line)};
            return result;
        } else if (c == u'"' && field.isEmpty()) {
            // A quote opens a field only as its first character; in 5"x it is plain text.
            quoted = true;
            quoteLine = line;
        } else {
            // The run of plain characters up to the next comma or line end at once.
            qsizetype end = i + 1;
            // Stops at a carriage return so that the main loop can see whether a line feed
            // follows; one standing alone is kept as text.
            while (end < text.size() && text[end] != u',' && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            field += QStringView(text).sliced(i, end - i);
            // The loop's own increment then lands on `end`.
            i = end - 1;
        }
    }
    if (quoted) {
        result.refusal = {
            u"Line %1: a quote opens a field that no quote closes."_s.arg(quoteLine),
            u"Ligne %1 : un guillemet ouvre un champ qu'aucun guillemet ne ferme."_s.arg(quoteLine)};
        return result;
    }
    // The last record may lack a line end. After a final line feed all three tests are false, so
    // no extra record appears.
    if (!field.isEmpty() || !record.fields.isEmpty() || wasQuoted)
        endRecord();
    return result;
}

void appendCsvField(QString &text, QStringView value)
{
    bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    for (qsizetype i = 0; i < value.size() && !quote; ++i) {
        const QChar c = value[i];
        quote = c == u',' || c == u'"' || c == u'\n' || c == u'\r';
    }
    if (!quote) {
        text += value;
        return;
    }
    text += u'"';
    // The value a"b comes out as "a""b", which parseCsv reads back as a"b.
    for (const QChar c : value) {
        if (c == u'"')
            text += u'"';
        text += c;
    }
    text += u'"';
}

QString csvField(const QString &value)
{
    QString field;
    appendCsvField(field, value);
    return field;
}

QString csvRecord(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        appendCsvField(line, fields[i]);
    }
    return line + u"\r\n"_s;
}

} // namespace t4e
