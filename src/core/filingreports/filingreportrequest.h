#pragma once

#include "core/base/language.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace t4e {

// What the three filing reports read besides the summary work file: the
// globals and settings as the filing job left them.
struct FilingReportRequest
{
    QString summaryFile;       // "RCSumsT4E" of the working folder, as messages name it
    QByteArray summaryRecords; // its records as the filing job wrote them
    QString programDir;        // the working folder, where the XML file is
    QString xmlFileName;
    QString taxYear;
    bool greenBar = true;
    Language language = Language::English; // of the report date and the messages
    QDateTime started;                     // the report date and starting time
    // The transmitter number whose test filings are marked "Programmed
    // inhouse? Yes" on the transmittal; 0 for none.
    qint64 inhouseTransmitter = 0;
};

// The settings key of that number, in section [Filing] of "Tilvo.ini".
inline constexpr QStringView kFilingSection = u"Filing";
inline constexpr QStringView kInhouseTransmitterKey = u"InhouseTransmitterNumber";

// The request of a report run now: the summary records the filing job
// wrote (`summaryRecords`), the globals (tax year, XML file name, language,
// green bar) and the settings.
FilingReportRequest filingReportRequest(const QByteArray &summaryRecords);

} // namespace t4e
