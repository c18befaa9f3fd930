#pragma once

#include "core/base/language.h"
#include "core/forms/fieldformat.h"
#include "core/store/layouts.h"
#include "core/store/record.h"

#include <QStringList>
#include <optional>

namespace t4e {

class RecordFile;

// The control through which the payer or slip form takes a field, and so
// what a person may give it (on the form and on the command line alike).
enum class EntryControl {
    Line,         // a line edit through its picture (text of the field's width without one)
    Memo,         // notes over several lines
    CheckBox,     // 0 or 1
    RadioButtons, // one of `choices`, stored as its text
    LookupList,   // a drop-down list of a lookup topic: choice n stores `firstValue` + n - 1
    AddressEntry, // the province or country entry: a code of the lookup file, with its id
    // Not typed by a person:
    Shown,       // a count the form shows and the program keeps
    Derived,     // worked out from other fields (a total, the full name, the print flag)
    Numbered,    // the record's own number, or the payer a slip belongs to
    SetWithCode, // a lookup id, set with its code (`codeField`)
    NotOnForm,   // kept for the user's files, never entered
};

struct EntryRule
{
    EntryControl control = EntryControl::NotOnForm;
    QStringView picture{}; // Line, and the fields shown through one
    EntryOptions options{};
    QStringList choices{}; // RadioButtons
    qint64 topic = 0;      // LookupList
    int firstValue = 0;
    bool storedAsText = false; // LookupList: the value as a digit ("1") rather than a number
    int codeField = -1;        // SetWithCode

    // Whether a person gives this field its value.
    bool typed() const;
};

// The rules of every field of the payer and recipient files; nothing for
// the other files (their forms keep their own).
const EntryRule *entryRule(FileLabel label, int field);

// Why a field that is not typed refuses a value, naming it.
BilingualText notTypedText(FileLabel label, int field);

// What a drop-down list of a lookup topic stores for each of its choices.
Record::Value lookupChoiceValue(const EntryRule &rule, int choice);
// The choices of that list (the topic's descriptions, "|" between them)
// and the value of each, from the lookup file.
struct LookupChoices
{
    QString descriptions;
    QList<Record::Value> values;
};
LookupChoices lookupChoices(const EntryRule &rule, RecordFile *lookup);

// Whether `value`, written as stored ("1", "2008"), is one the field's
// check box, radio buttons or drop-down list offers; nothing when it is (or
// when the field has no such control), else why not, naming the field. The
// lookup file gives the drop-down lists' values.
std::optional<BilingualText> offeredValueRefusal(FileLabel label, int field, QStringView value,
                                                 RecordFile *lookup);

} // namespace t4e
