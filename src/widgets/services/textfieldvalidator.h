#pragma once

#include "core/base/language.h"
#include "core/forms/textrules.h"

#include <QValidator>

namespace t4e {

// What a text field takes while it is typed into: what textRefusal() allows,
// and, where the field asks for it, letters turned to capitals as they come.
// A refused key or paste leaves the field as it was; refusal() then says why.
class TextFieldValidator : public QValidator
{
    Q_OBJECT

public:
    TextFieldValidator(const TextRules &rules, bool upperCase, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // Why the last text was refused, in both languages; empty after text
    // that was taken.
    const BilingualText &refusal() const { return m_refusal; }

private:
    TextRules m_rules;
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
