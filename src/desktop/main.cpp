/*
 * Starts the desktop program: it installs the services that talk to the user, reads the command
 * line, runs the startup, and then shows the main window until the event loop ends. The message
 * presenter and password provider are locals registered by address, and they are in place before
 * startup so that it can already use them.
 */
#include "core/base/messageservice.h"
#include "core/session/startup.h"
#include "core/session/startupoptions.h"
#include "widgets/frame/mainframe.h"
#include "widgets/services/messageboxpresenter.h"
#include "widgets/services/serverpassworddialog.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

using namespace Qt::StringLiterals;
using namespace t4e;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"t4e"_s);
    QApplication::setApplicationDisplayName(u"T4E - 2008"_s);
    QApplication::setWindowIcon(QIcon(u":/t4e/t4e.svg"_s));

    MessageBoxPresenter presenter;
    MessageService::instance().setPresenter(&presenter);
    // A server data directory's password that libpq has none for is asked
    // for here, once a session.
    DialogPasswordProvider passwords;
    setServerPasswordProvider(&passwords);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Prepares and files the T4E information return for tax year 2008."_s);
    parser.addHelpOption();
    const StartupOptionParser startupOptions(parser);
    // Ends the process itself for the help option or an unknown option, so the startup options
    // must be registered with the parser before this call and read after it.
    parser.process(app);

    const StartupResult started = startProgram(startupOptions.options());
    if (!started.ok) {
        setServerPasswordProvider(nullptr);
        MessageRequest failure;
        failure.title = u"T4E - 2008"_s;
        failure.text = started.error.english;
        failure.icon = MessageIcon::Critical;
        MessageService::instance().show(failure);
        return 3;
    }
    for (const QString &warning : started.warnings)
        qWarning("%s", qUtf8Printable(warning));
    for (const BilingualText &failure : started.notInstalled)
        qWarning("%s", qUtf8Printable(failure.english));

    MainFrame frame;
    frame.show();
    frame.showSplash();
    const int status = app.exec();
    // Both registrations are withdrawn while the objects they point to still exist; they are
    // destroyed when main returns.
    MessageService::instance().setPresenter(nullptr);
    setServerPasswordProvider(nullptr);
    return status;
}
