#pragma once

#include "data/record.h"
#include "i18n/language.h"

#include <QString>
#include <QStringList>

namespace t4e::cli {

// One FIELD=VALUE of the command line. FIELD is a field of the record's
// layout without its prefix, in any letter case.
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
};

// Splits the assignments; `extraNames` are names the command accepts that
// are not fields (COUNTRY for the transmitter). Returns an error text or
// nothing.
std::optional<AssignmentError> parseAssignments(const QStringList &arguments, const FileLayout &layout,
                                                const QStringList &extraNames, QList<Assignment> &assignments,
                                                Language language);

// Stores one value into its field as the forms' entry fields allow it: text
// within the width and in Windows-1252, whole numbers within the type,
// amounts within their DECIMAL width (never rounded or wrapped).
std::optional<AssignmentError> assignValue(Record &record, const Assignment &assignment, Language language);

// Every field of a record as FIELD=VALUE lines (text without its padding,
// amounts in plain decimal notation).
QStringList describeRecord(const Record &record);

} // namespace t4e::cli
