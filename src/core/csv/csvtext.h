#pragma once

#include "core/base/language.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace t4e {

// Comma-separated text as offices' spreadsheets and payroll programs write
// it: fields separated by commas, records by CR LF or LF; a field in double
// quotes may hold commas, line breaks and doubled quotes ("" for one ").

// The character set a file was read in.
enum class CsvEncoding { Utf8, Windows1252 };
QString encodingName(CsvEncoding encoding); // "UTF-8", "Windows-1252"

// One record of the file and the line it starts on (from 1).
struct CsvRecord
{
    qint64 line = 0;
    QStringList fields;
};

struct CsvText
{
    CsvEncoding encoding = CsvEncoding::Utf8;
    QList<CsvRecord> records; // the header first; blank lines left out
    // Why the bytes cannot be read as such a file: a byte that is no
    // character, a quote left open, text after a closing quote.
    std::optional<BilingualText> refusal;
};

// The records of `bytes`. UTF-8 (with or without a byte-order mark) is
// taken when the bytes are valid UTF-8; any other bytes are read as
// Windows-1252, whose five bytes without a character are refused with their
// line.
CsvText parseCsv(const QByteArray &bytes);

// One field as written: in quotes, with its quotes doubled, when it holds a
// comma, a quote, a line break or blanks at either end.
QString csvField(const QString &value);
// The same field added at the end of `text`.
void appendCsvField(QString &text, QStringView value);
// One record: the fields joined by commas, ended by CR LF.
QString csvRecord(const QStringList &fields);

} // namespace t4e
