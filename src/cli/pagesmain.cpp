#include "cli/climain.h"
#include "cli/pageprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// A command that draws pages needs a QGuiApplication (fonts, painting); the
// others keep the lighter QCoreApplication. The application must exist
// before the options are parsed, hence the look at the command line's words.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[])
{
    if (!cli::drawsPages(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // No window is ever shown: a display is not needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session the platform asks for a runtime folder and
    // warns on standard error when none is set; the folder Qt falls back to
    // is named here, so a command's output holds only its own messages.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR",
                QFile::encodeName(QDir::tempPath() + u"/runtime-"_s + QString::number(getuid())));
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

// t4e-cli-pages: every command of t4e-cli, those that draw pages included.
// t4e-cli starts it for the latter, with the same command line.
int main(int argc, char *argv[])
{
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    return cli::runCli(*application, cli::pageCommands());
}
