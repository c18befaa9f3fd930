/*
 * Starts the program and, once that has worked, shows a main window with the data directory in its
 * status bar. The start comes first because the status text is made from the globals; if it fails,
 * a message box gives the reason and the exit code is 3.
 */
#include "app/globals.h"
#include "app/startup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using namespace t4e;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"t4e"_s);

    QString workDir;
    const QStringList arguments = QApplication::arguments();
    // The folder is the argument after the option. An option that comes last, with nothing behind
    // it, leaves workDir empty, just as if it had not been given.
    const qsizetype at = arguments.indexOf(u"--workdir"_s);
    if (at >= 0 && at + 1 < arguments.size())
        workDir = arguments.at(at + 1);

    const StartupResult started = startProgram({workDir, {}, {}});
    if (!started.ok) {
        QMessageBox::critical(nullptr, u"T4E - 2008"_s, started.error.english);
        return 3;
    }

    // The frame with its menus and windows grows on this window.
    QMainWindow frame;
    frame.setWindowTitle(u"T4E - 2008"_s);
    frame.statusBar()->addPermanentWidget(new QLabel(dataDirStatusText(globals())));
    frame.resize(800, 500);
    frame.show();
    return app.exec();
}
