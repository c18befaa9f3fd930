/*
 * Supplies the commands that draw pages, bundled as the PageCommands that the page program passes
 * on. The filing reports have no command of their own: printFilingReportsTo is called back from
 * the filing job and prints through printTo.
 */
#include "cli/pagecommands.h"

#include "cli/outputoptions.h"
#include "cli/pagecommandhandlers.h"
#include "cli/stderrprogress.h"
#include "core/filing/filingjob.h"
#include "core/filing/filingmessages.h"
#include "core/filingreports/filingreports.h"
#include "core/report/displaystrings.h"
#include "core/session/globals.h"

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The filing job's three reports into the one PDF, where the desktop
// prints them.
int printFilingReportsTo(const QString &pdf, RecordStore &store, const FilingJobResult &made)
{
    StderrProgress progress(filingProgressTitle().in(globals().language()));
    return printTo({pdf, {}, 1}, {u"T4E filing reports"_s, 265, kFilingReportStrings}, [&](PageSink &sink) {
        return printFilingReports(store, filingReportRequest(made.summaryRecords), sink, progress) ==
               JobEnd::Finished;
    });
}

} // namespace

PageCommands pageCommands()
{
    // The order must follow the members of PageCommands. The first three share one signature, so
    // the compiler would accept them swapped.
    return {reportCommand, slipsCommand, labelsCommand, printFilingReportsTo};
}

} // namespace t4e::cli
