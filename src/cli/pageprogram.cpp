/*
 * Sends command lines that draw pages to the page program. drawsPages looks at the raw words, and
 * runPageProgram then replaces the running process, so nothing after a successful execv is run.
 */
#include "cli/pageprogram.h"

#include "cli/clipresenter.h"
#include "cli/commands.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace t4e::cli {

bool drawsPages(int argc, char *argv[])
{
    // Both words are remembered across the loop, so "file" and "--reports" count in either order
    // and with other words between them.
    bool file = false;
    bool reports = false;
    for (int i = 1; i < argc; ++i) {
        for (const char *command : {"report", "slips", "labels"}) {
            if (std::strcmp(argv[i], command) == 0)
                return true;
        }
        file = file || std::strcmp(argv[i], "file") == 0;
        reports = reports || std::strcmp(argv[i], "--reports") == 0;
    }
    return file && reports;
}

int runPageProgram(char *argv[])
{
    // Beside this program's own file, not argv[0], which may be a name
    // found on the PATH or a link elsewhere.
    const QString program = QFileInfo(u"/proc/self/exe"_s).canonicalPath() + u"/t4e-cli-pages"_s;
    execv(QFile::encodeName(program).constData(), argv);
    // Saved at once, because the calls that build the message may change errno.
    const int error = errno;
    printCliMessage({}, u"the page program %1 cannot be started: %2"_s.arg(
                            program, QString::fromLocal8Bit(std::strerror(error))));
    return StoreError;
}

int refuseWithoutPages()
{
    printCliMessage({}, u"this program does not draw pages: run t4e-cli-pages"_s);
    return UsageError;
}

} // namespace t4e::cli
