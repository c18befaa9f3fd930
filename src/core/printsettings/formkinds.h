#pragma once

#include "core/printsettings/printnames.h"

#include <QList>
#include <QString>
#include <array>

namespace t4e {

// The government forms the settings window knows, by the code its caller
// passes. Only the slips have a print job; the summary and the consent
// form are complete settings without one.
enum class FormCode : qint16 { ConsentForms = 5, T4Summary = 6, T4ESlips = 501 };

// The five copy sets, in the order the window shows them.
enum class CopySet { Government, Employee, Payer, Office, Extra };
inline constexpr int kCopySetCount = 5;

// What a form kind decides in the settings window.
struct FormKind
{
    FormCode code;
    QString section; // of "Tilvo.ini"
    QString title;   // English in both interface languages
    QList<FormType> formTypes;
    int defaultFormType; // position in formTypes, from 1
    // A list the user may not change always shows and saves the default:
    // it is the only form type a job of that kind prints.
    bool listEditable;
    CopySet disabledCopy;                 // shown disabled; its saved value is kept and saved again
    std::array<Paper, 2> paperByFormType; // the paper used for entry 1 and 2

    // The "Paper used is" text for entry `formType` (from 1); the default
    // entry's paper for a position the list does not have.
    Paper paperFor(int formType) const;
    // The form type saved for an entry the user chose or the file holds:
    // the default when the list may not change or has no such entry.
    int validFormType(int formType) const;
};

const FormKind &formKind(FormCode code);

} // namespace t4e
