#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace t4e {
class RecordStore;
struct FilingJobResult;
} // namespace t4e

namespace t4e::cli {

// The commands that draw pages. They need Qt's graphics and print
// libraries, whose loading took most of the start of every command, so they
// live in a program of their own, the page program (t4e-cli-pages): t4e-cli
// hands it every command line that draws pages (pageprogram.h) and runs
// the others without loading those libraries. The page program's main
// passes these to runCommand; t4e-cli passes none.
struct PageCommands
{
    std::function<int(const QStringList &arguments)> report;
    std::function<int(const QStringList &arguments)> slips;
    std::function<int(const QStringList &arguments)> labels;
    // The filing job's three reports into the PDF file `pdf` (file
    // --reports); the exit status.
    std::function<int(const QString &pdf, RecordStore &store, const FilingJobResult &made)> filingReports;
};

// The page program's commands (pagecommands.cpp, in the page program only).
PageCommands pageCommands();

} // namespace t4e::cli
