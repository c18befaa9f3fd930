#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "cli/outputoptions.h"
#include "core/report/testpage.h"
#include "core/session/globals.h"

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

int testPageUsage(const QString &problem)
{
    if (!problem.isEmpty())
        printCliMessage({}, problem);
    printCliMessage({}, u"report test-page %1 [--pages N]"_s.arg(kOutputUsage));
    return UsageError;
}

// report test-page: every kind of control of the report layer on N pages,
// to try a PDF file or a printer end to end.
int testPageCommand(QStringList arguments)
{
    QString problem;
    const std::optional<OutputOptions> output = takeOutputOptions(arguments, &problem);
    if (!output)
        return testPageUsage(problem);
    int pages = 1;
    if (!arguments.isEmpty()) {
        bool ok = false;
        pages = arguments.size() == 2 && arguments[0] == u"--pages" ? arguments[1].toInt(&ok) : 0;
        if (!ok || pages < 1 || pages > 9999)
            return testPageUsage(arguments[0] != u"--pages"
                                     ? QString()
                                     : BilingualText{u"--pages takes a number from 1 to 9999."_s,
                                                     u"--pages prend un nombre de 1 à 9999."_s}
                                           .in(globals().language()));
    }
    return printTo(*output, {u"T4E Test Page"_s, 265, {}},
                   [pages](PageSink &sink) { return printTestPages(sink, pages); });
}

} // namespace

// report SUBCOMMAND ...: the test page so far; the reports come with later
// editions of the command.
int reportCommand(const QStringList &arguments)
{
    if (arguments.value(0) == u"test-page")
        return testPageCommand(arguments.mid(1));
    printCliMessage({}, u"report is not available yet"_s);
    return UsageError;
}

} // namespace t4e::cli
