#pragma once

#include "core/base/money.h"
#include "core/filing/fixedlayouts.h"
#include "core/store/recordrow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace t4e {

// Why a value could not go into its field as it is. The filing file has no
// sign position and no room beyond a field's digits, and its text is
// Windows-1252: such a value is never cut, wrapped or written unsigned.
enum class FixedValueProblem {
    Negative,
    TooManyDigits,
    NotWindows1252,
    ControlCharacter, // a tab or a line break would break the files' lines
    Blank,            // a name the return must carry
    NotALetter,       // an initial
};

// How a field is named to the user: a text in both languages, with the box
// number in place of "%1" when it has one. Put together only when a value is
// refused, so that writing a record builds no text.
struct FieldName
{
    QStringView english;
    QStringView french;
    int number = -1;

    // A field's own name, the same in both languages ("SURNAME_1").
    template <std::size_t N> constexpr FieldName(const char16_t (&both)[N]) : english(both), french(both) {}
    constexpr FieldName(QStringView english, QStringView french, int number = -1)
        : english(english), french(french), number(number)
    {
    }
    QString in(Language language) const;
};

// The first value of a record that could not be written, named for the user
// (for example "box 14" or "SIN"), with the value as it stands.
struct RejectedValue
{
    QString field;
    QString value;
    FixedValueProblem problem = FixedValueProblem::TooManyDigits;
    int digits = 0; // the field's digits, for TooManyDigits
};

// A record of the filing files being built: blanks to start with, then each
// field put in its form. The first value that cannot be written truthfully
// is kept (rejected()); the field then stays as it was, so the record is
// never used.
class FixedRecord
{
public:
    FixedRecord(int size, Language language) : m_bytes(size, ' '), m_language(language) {}

    // Text, cut at the field's width or padded with blanks.
    void putText(FixedField field, QStringView text, FieldName name);
    // The same, for a name the return cannot do without: refused when blank.
    void putRequiredText(FixedField field, QStringView text, FieldName name);
    // One letter, or a blank (an initial).
    void putLetter(FixedField field, QStringView text, FieldName name);
    // The same two from a field's stored bytes, with the same outcome as
    // from its text (Record::text()).
    void putText(FixedField field, const StoredText &text, FieldName name);
    void putRequiredText(FixedField field, const StoredText &text, FieldName name);
    // A whole number as exactly the field's width of digits, zero-filled.
    void putDigits(FixedField field, qint64 value, FieldName name);
    // An amount with two implied decimals: its cents as digits.
    void putAmount(FixedField field, Money value, FieldName name);
    // A payroll account number of 13 digits as "#########RP####".
    void putRemittanceNumber(FixedField field, qint64 number, FieldName name);
    void putZeros(FixedField field);
    void putBytes(FixedField field, QByteArrayView bytes);

    const QByteArray &bytes() const { return m_bytes; }
    const std::optional<RejectedValue> &rejected() const { return m_rejected; }
    // Every value refused, the first one included, in the order they were put:
    // the filing job stops at the first, the pre-filing check lists them all.
    const QList<RejectedValue> &rejections() const { return m_rejections; }

private:
    void putNumber(FixedField field, quint64 value); // known to fit
    void reject(FieldName name, const QString &value, FixedValueProblem problem, int digits);

    QByteArray m_bytes;
    Language m_language;
    std::optional<RejectedValue> m_rejected;
    QList<RejectedValue> m_rejections;
};

// A postal code closed up when its 4th character is a blank: characters 1 to
// 3 followed by characters 5 to 10 ("K1A 0B1" becomes "K1A0B1").
QString closedPostalCode(QStringView code);

// Why a value was refused, in words that follow the field's name: "is
// negative, and the filing file has no room for a sign".
QString rejectionReason(const RejectedValue &rejected, Language language);

// The message telling the user why the filing stopped: what was being
// written (`where`, already in the language), the field and its value.
QString describeRejectedValue(const RejectedValue &rejected, const QString &where, Language language);

} // namespace t4e
