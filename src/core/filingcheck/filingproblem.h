#pragma once

#include "core/base/language.h"

#include <QString>

namespace t4e {

enum class ProblemSeverity {
    Error,   // the filing job refuses it, or the authority would reject the return
    Warning, // filed as it is, but probably wrong
};

// Who would stop the value: the filing job itself, the authority's schema
// (the submission fails validation), or one of the authority's published
// rules the schema cannot express (a check digit, a postal code's province).
// A warning's source is Advice.
enum class ProblemSource { FilingJob, Schema, AuthorityRule, Advice };

// One problem the pre-filing check found. A slip's problem names its payer
// and recipient; a payer's has recipient 0; the transmitter's has payer 0.
struct FilingProblem
{
    ProblemSeverity severity = ProblemSeverity::Error;
    ProblemSource source = ProblemSource::FilingJob;
    qint64 payer = 0;
    QString payerName;
    qint64 recipient = 0;
    QString recipientName;
    QString field; // as the user knows it, in the check's language
    QString value; // as it stands
    QString rule;  // in plain words, in the check's language
};

// The words of a severity, for lists and the command line.
BilingualText severityText(ProblemSeverity severity);

} // namespace t4e
