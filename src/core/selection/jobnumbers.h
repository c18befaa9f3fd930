#pragma once

#include "core/base/language.h"

#include <QList>

namespace t4e {

// The batch jobs and their tag tables. Numbers above 500 print per
// recipient: their selection ends in a print sequence.
namespace job {
inline constexpr qint16 CopyPayerData = 1;
inline constexpr qint16 AuditReport = 2;
inline constexpr qint16 RecipientList = 3;
inline constexpr qint16 Reconciliation = 4;
inline constexpr qint16 Filing = 7;
inline constexpr qint16 PayerLabels = 17;
inline constexpr qint16 Slips = 501;
inline constexpr qint16 RecipientLabels = 504;
} // namespace job

inline constexpr qint16 kFirstPrintJob = 501;
inline bool isPrintJob(qint16 number)
{
    return number >= kFirstPrintJob;
}

struct JobName
{
    qint16 number;
    BilingualText name;
};

// Every job number a selection window knows, with its name for the window
// title; the ones this program does not start keep their names.
const QList<JobName> &jobNames();
// The name of a job number; empty when unknown.
QString jobName(qint16 number, Language language);

} // namespace t4e
