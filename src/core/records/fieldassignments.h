#pragma once

#include "core/base/language.h"
#include "core/store/record.h"

#include <QString>
#include <QStringList>

namespace t4e {

class RecordFile;

// A value given as text for one field: a FIELD=VALUE of the command line,
// or a cell of an imported file. FIELD is a field of the record's layout
// without its prefix, in any letter case.
struct Assignment
{
    QString field;  // as typed
    int index = -1; // field of the layout, or -1 for a name the command handles itself
    QString value;
};

struct AssignmentError
{
    bool usage = false; // malformed or unknown field (exit 2), else a refused value (exit 1)
    QString text;
    int field = -1; // the field refused, when the error concerns one
};

// Splits the assignments; `extraNames` are names the command accepts that
// are not fields (COUNTRY for the transmitter). A field of the payer or slip
// file that no person types (a count, a derived value, a record number, a
// lookup id) is refused, naming it. Returns an error text or nothing.
std::optional<AssignmentError> parseAssignments(const QStringList &arguments, const FileLayout &layout,
                                                const QStringList &extraNames, QList<Assignment> &assignments,
                                                Language language);

// Stores one value into its field as the forms' entry fields allow it: text
// within the width, in Windows-1252 and without control characters, whole
// numbers within the type, amounts within their DECIMAL width (never
// rounded or wrapped). For the payer and slip files the entry rules table
// decides further: only the values a check box, radio buttons or drop-down
// list offers (the lists' from `lookup`), the digits of a pattern picture,
// letters only in an initial.
std::optional<AssignmentError> assignValue(Record &record, const Assignment &assignment, Language language,
                                           RecordFile *lookup = nullptr);

// One field's value as text: text without its padding, amounts in plain
// decimal notation with a point, numbers in digits. assignValue() reads it
// back unchanged.
QString fieldValueText(const Record &record, int field);

// Every field of a record as FIELD=VALUE lines (text without its padding,
// amounts in plain decimal notation).
QStringList describeRecord(const Record &record);

} // namespace t4e
