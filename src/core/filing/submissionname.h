#pragma once

#include "core/base/language.h"

#include <QString>
#include <optional>

namespace t4e {

// The random number before one is drawn; a filing needs a drawn one.
inline constexpr qint32 kRandomPlaceholder = 12345678;
inline constexpr qint32 kLowestRandom = 10000000;
inline constexpr qint32 kHighestRandom = 99999999;

// The two parts of the XML file's name the user controls.
struct SubmissionChoice
{
    qint32 randomNumber = kRandomPlaceholder;
    int submissionNumber = 1; // 1 to 255
};

// "T4E-" year "-" random number "-" submission number in three digits ".xml":
// "T4E-2008-48213377-007.xml".
QString xmlFileName(const QString &taxYear, const SubmissionChoice &choice);

// Characters 10 to 17 of the file name: the random number, which is the
// submission's reference.
QString submissionReference(const QString &fileName);

// A number drawn evenly from 10000000 to 99999999 from the system's
// random source.
qint32 drawRandomNumber();

// Which parts of a choice cannot be used: the random number not drawn, a
// submission number outside 1 to 255.
struct ChoiceCheck
{
    bool randomNumberOk = true;
    bool submissionNumberOk = true;
    bool ok() const { return randomNumberOk && submissionNumberOk; }
};
ChoiceCheck checkSubmissionChoice(const SubmissionChoice &choice);
// The reason in words, for the command line (the window shows it by colour):
// what the file name wants, and what was given instead.
QString describeChoiceCheck(const ChoiceCheck &check, const SubmissionChoice &choice, Language language);

} // namespace t4e
