#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;

namespace t4e {

class DropDownList;
class EntryForm;
class RecordFile;

// The payer and slip forms' fields, bound as the entry rules table
// (core/records/entryrules.h) says: the picture and entry options of a line, the
// lookup topic and stored values of a drop-down list. The command line
// takes the same table, so a form and t4e-cli offer the same values.
QLineEdit *bindRuledField(EntryForm &form, int field);
QCheckBox *bindRuledCheck(EntryForm &form, int field, const QString &text);
DropDownList *bindRuledList(EntryForm &form, RecordFile *lookup, int field);

} // namespace t4e
