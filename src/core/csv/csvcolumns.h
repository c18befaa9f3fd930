#pragma once

#include "core/base/language.h"
#include "core/store/layouts.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace t4e {

// What a file holds: payers, or slips (each carrying its payer's number).
enum class CsvKind { Payers, Slips };
const FileLayout &csvLayout(CsvKind kind);

// Which field each column of a file goes into: one entry per column of the
// header, the field's index in the layout, or -1 for a column not read.
struct ColumnMap
{
    QList<int> fields;
    int columnOf(int field) const { return int(fields.indexOf(field)); } // -1 when no column
};

// The fields a column may go into: every field a person types on the form,
// and the record numbers that tie the records together (a payer's AUTOINC,
// a slip's PAYERAUTOINC). The others (counters, derived values, lookup
// ids) are worked out again by the program.
bool isImportableField(CsvKind kind, int field);

// The field a column header names: the field's own name (with or without
// its prefix, any letter case), for slips a box by its number ("Box 15",
// "Case 15", "15 Regular") or its title in English or French, and the
// form's prompts ("Surname", "Nom de famille"). -1 when none, or when the
// field is not importable.
int guessField(CsvKind kind, const QString &header);
// The guess for every column; a field named by two columns goes to the first.
ColumnMap guessColumns(CsvKind kind, const QStringList &header);

// A map file: one CSV record a line, the column's header and the field it
// goes into (its name; blank: the column is not read). The columns it
// names replace their guess; the others keep it. Refused, with its line,
// when it names a column the header has not, a field that is not
// importable, or one field for two columns.
std::optional<BilingualText> applyMapFile(CsvKind kind, const QStringList &header, const QByteArray &file,
                                          ColumnMap &map);
// The map as a map file.
QString mapFileText(CsvKind kind, const QStringList &header, const ColumnMap &map);

// The name of a field as the header and the map file write it.
QString csvFieldName(CsvKind kind, int field);

} // namespace t4e
