/*
 * Gathers the globals, one setting and the current time into one value, so that reports given the
 * same request agree on date, time and options.
 */
#include "core/filingreports/filingreportrequest.h"

#include "core/filing/fixedformatfile.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"

namespace t4e {

FilingReportRequest filingReportRequest(const QByteArray &summaryRecords)
{
    const Globals g = globals();
    FilingReportRequest request;
    request.summaryFile = g.programDir + kSummaryWorkFileName;
    request.summaryRecords = summaryRecords;
    request.programDir = g.programDir;
    request.xmlFileName = g.xmlFileName;
    request.taxYear = g.currentTaxYear;
    request.greenBar = g.greenBarOnRpt;
    request.language = g.language();
    request.started = QDateTime::currentDateTime();
    const QString number = IniFile(programSettingsPath()).value(kFilingSection, kInhouseTransmitterKey);
    // Text that is no number converts to 0 and a negative number is raised to 0, so either one
    // means that no transmitter is set.
    request.inhouseTransmitter = qMax<qint64>(0, number.trimmed().toLongLong());
    return request;
}

} // namespace t4e
