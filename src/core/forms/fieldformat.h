#pragma once

#include "core/base/language.h"
#include "core/base/money.h"
#include "core/base/picture.h"
#include "core/forms/textrules.h"
#include "core/store/layouts.h"
#include "core/store/record.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace t4e {

// Choices a form makes for one of its fields.
struct EntryOptions
{
    bool upperCase = false;    // text fields: letters become capitals as they are typed
    bool lettersOnly = false;  // text fields: letters only (an initial)
    bool multiLine = false;    // text fields: notes, which take line breaks
    bool allowNegative = true; // numeric fields
};

// What a field's text became when the field was accepted: its value, or
// why it was refused, in both languages.
struct FieldEntry
{
    std::optional<Record::Value> value;
    BilingualText refusal{};
};

// How one record field is typed into a form and shown there, through its
// picture: text fields within their width, amounts and whole numbers
// through a numeric picture, numbers with a pattern picture (a social
// insurance number, a telephone number) digit by digit.
class FieldFormat
{
public:
    enum class Kind { Text, Amount, WholeNumber, Pattern };

    // Nothing when the picture does not suit the field (a numeric picture
    // on a text field, a pattern on an amount). An empty picture on a text
    // field takes the field's width.
    static std::optional<FieldFormat> make(const FieldDef &field, QStringView picture,
                                           EntryOptions options = {});

    Kind kind() const { return m_kind; }
    const EntryOptions &options() const { return m_options; }
    // Characters a text field takes.
    int width() const { return m_width; }
    // What a text field takes: its width, letters only, line breaks.
    TextRules textRules() const { return {m_width, m_options.multiLine, m_options.lettersOnly}; }
    // The entry mask of a pattern field in the line edit's notation: digit
    // positions take digits only, every other character is literal. A
    // position left empty shows as a blank.
    QString inputMask() const;
    // Digit positions of a pattern field.
    int digitCount() const;

    // Why a key was refused by a numeric or pattern field, in both languages.
    BilingualText refusedKeyText() const;

    // The text the field shows for a value.
    QString display(const Record::Value &value) const;
    // Reads the field's text back; for a pattern field, the text as the
    // mask shows it (blanks in the positions left empty).
    FieldEntry read(QStringView text) const;
    // Reads a value written as plain text, as the command line gives it: a
    // pattern field as its digits alone ("046454286"), every other field as
    // read() takes it.
    FieldEntry readPlain(QStringView text) const;

private:
    FieldFormat(const FieldDef &field, Kind kind, std::optional<Picture> picture, EntryOptions options);
    FieldEntry readText(QStringView text) const;
    FieldEntry readNumber(QStringView text) const;
    FieldEntry readPattern(QStringView text) const;
    DecimalWidth limit() const;
    int places() const;
    MoneyParseOptions parseOptions() const;

    const FieldDef *m_field;
    Kind m_kind;
    std::optional<Picture> m_picture;
    EntryOptions m_options;
    int m_width = 0;
    QString m_body; // a pattern's characters between its delimiters
};

// The pattern of a picture such as "@P###-###-###PB" ("###-###-###"), or
// nothing when it is no pattern picture.
std::optional<QString> patternBody(QStringView picture);

} // namespace t4e
