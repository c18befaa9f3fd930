#include "cli/climain.h"
#include "cli/pageprogram.h"

#include <QCoreApplication>

using namespace t4e;

// t4e-cli: the data commands run here, on QtCore alone; a command line that
// draws pages goes to the page program instead (cli/pagecommands.h).
int main(int argc, char *argv[])
{
    if (cli::drawsPages(argc, argv))
        return cli::runPageProgram(argv);
    QCoreApplication app(argc, argv);
    return cli::runCli(app, {});
}
