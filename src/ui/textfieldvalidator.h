#pragma once

#include "i18n/language.h"

#include <QValidator>

namespace t4e {

// Why text was refused, in both languages.
BilingualText unstorableCharacterText(QStringView character);
BilingualText tooLongText(int width);

// The capital of a letter, when Windows-1252 holds it ("µ" stays as it is).
QChar capitalOf(QChar ch);

// What a text field takes while it is typed into: at most its width, only
// characters Windows-1252 can hold, and, where the field asks for it,
// letters turned to capitals as they come. A refused key or paste leaves
// the field as it was; refusal() then says why.
class TextFieldValidator : public QValidator
{
    Q_OBJECT

public:
    TextFieldValidator(int width, bool upperCase, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // Why the last text was refused, in both languages; empty after text
    // that was taken.
    const BilingualText &refusal() const { return m_refusal; }

private:
    int m_width;
    bool m_upperCase;
    mutable BilingualText m_refusal;
};

// Only the characters a number can be typed with: digits, blanks, the
// point, thousands commas and a minus sign. The value itself is read when
// the field is accepted.
class NumberCharactersValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString &input, int &position) const override;
};

} // namespace t4e
