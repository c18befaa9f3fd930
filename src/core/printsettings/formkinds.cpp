/*
 * Keeps one fixed description per government form and answers from it which form type and paper
 * apply. paperFor first sends its position through validFormType, so both agree on what a position
 * outside the list means. Positions count from 1, array indexes from 0.
 */
#include "core/printsettings/formkinds.h"

using namespace Qt::StringLiterals;

namespace t4e {

Paper FormKind::paperFor(int formType) const
{
    const int entry = validFormType(formType);
    // The array holds two papers, so a kind may list two form types at most.
    return paperByFormType[std::size_t(entry - 1)];
}

int FormKind::validFormType(int formType) const
{
    // For the slips, whose list is fixed, even a listed 1 becomes the default 2. For the summary 2
    // stays 2, and 3 becomes 1.
    if (!listEditable || formType < 1 || formType > formTypes.size())
        return defaultFormType;
    return formType;
}

const FormKind &formKind(FormCode code)
{
    static const FormKind slips{FormCode::T4ESlips,
                                u"T4E slips"_s,
                                u"Printing T4E Slips"_s,
                                {FormType::LaserGovernment, FormType::LaserPlainPaper},
                                2,
                                false,
                                CopySet::Government,
                                {Paper::LetterWhite, Paper::LetterWhite}};
    static const FormKind summary{FormCode::T4Summary,
                                  u"T4 summary"_s,
                                  u"Printing T4 Summary Forms"_s,
                                  {FormType::LaserGovernment, FormType::LaserPlainPaper},
                                  1,
                                  true,
                                  CopySet::Employee,
                                  {Paper::LetterGovernment, Paper::LetterWhite}};
    // The second paper only fills the array: the list is fixed, so each position resolves to 1.
    static const FormKind consent{FormCode::ConsentForms,
                                  u"T1013-T4"_s,
                                  u"Printing Consent Forms"_s,
                                  {FormType::LaserPlainPaper},
                                  1,
                                  false,
                                  CopySet::Employee,
                                  {Paper::LetterWhite, Paper::LetterWhite}};
    switch (code) {
    case FormCode::T4Summary:
        return summary;
    case FormCode::ConsentForms:
        return consent;
    case FormCode::T4ESlips:
        break;
    }
    // Reached by the slips' case and also by a value outside the enumeration.
    return slips;
}

} // namespace t4e
