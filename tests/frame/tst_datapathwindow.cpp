/*
 * Drives the data directory window and its creation dialog inside a real main frame, on a freshly
 * started program for each test row. A scripted folder chooser and a presenter with queued answers
 * take the user's part, so no test waits for input. The window tests open it through runCommand(),
 * change the directory shown, press a button and then compare globals(), the settings file and the
 * status bar. init() puts payer 7 in place first, so a switch of directory can be told by the
 * payer falling to 0.
 */
#include "core/session/currentpayer.h"
#include "core/session/datapath.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "records/recordsfixture.h"
#include "support/testmain.h"
#include "widgets/frame/datapathwindow.h"
#include "widgets/frame/directorycreatedialog.h"
#include "widgets/frame/mainframe.h"
#include "widgets/services/folderchooser.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Two of the data functions below have a column of this type, and QTest stores and fetches columns
// by meta type.
Q_DECLARE_METATYPE(t4e::MessageButton)

using namespace Qt::StringLiterals;
using namespace t4e;

// File, Datapath: the entry rule and the level-by-level creation of
// "Directory to Create", and what OK, Select and Cancel of "Data files" do
// to the data directory, the current payer, the settings file and the
// frame's status bar.
class TestDataPathWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entryRule_data();
    void entryRule();
    void wrongFormRefusedInTheInterfaceLanguage_data();
    void wrongFormRefusedInTheInterfaceLanguage();
    void createsTheMissingLevels();
    void folderThatCannotBeMadeKeepsTheWindowOpen();
    void cancelledCreationKeepsTheDirectoryShown();
    void okOnAFolderWithDataSwitchesWithoutAsking();
    void emptyFolderAsksFirst_data();
    void emptyFolderAsksFirst();
    void okUnchangedChangesNothing();
    void cancelAfterAChange_data();
    void cancelAfterAChange();
    void cancelUnchangedClosesAtOnce();
    void selectStartsInTheShownFolderAndComesBack();
    void unwritableSettingsChangeNothing();
    void frenchTexts();

private:
    DataPathWindow *openWindow();
    QString folderWithPayerFile(const QString &name);
    QString savedDataPath() const;
    QString dataDirZone() const { return m_frame->dataDirText(); }

    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<MainFrame> m_frame;
    // The data directory as the program started, with its final "/": okUnchangedChangesNothing()
    // appends a file name to it directly.
    QString m_opening;
};

void TestDataPathWindow::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    m_frame = std::make_unique<MainFrame>();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_opening = globals().dataPath;
    // A payer other than 0 lets later checks tell "kept" (still 7) from "cleared" (0).
    CurrentPayer::set(7, u"Boulangerie Saint-Roch"_s);
    m_frame->showPayerName();
}

void TestDataPathWindow::cleanup()
{
    // The tests' scripts capture their locals by reference, and those are gone by now, so the
    // script is dropped before anything else runs.
    setFolderScript({});
    m_frame.reset();
    m_program.reset();
}

// Opens the window through the frame's command rather than building it directly, so that it sits
// in an MDI child. The result is null when no child opens or the child holds another kind of
// widget, so callers check it first; once the child has closed, the pointer must not be used.
DataPathWindow *TestDataPathWindow::openWindow()
{
    QMdiSubWindow *child = m_frame->runCommand(Command::DataPath);
    return child ? qobject_cast<DataPathWindow *>(child->widget()) : nullptr;
}

// An empty T4EP080.TPS is enough for the window to take a folder as one with data; the folder of
// emptyFolderAsksFirst() differs by lacking it. The name "other" gives "<temporary
// folder>/other/", with the final "/" that the data path carries.
QString TestDataPathWindow::folderWithPayerFile(const QString &name)
{
    const QString folder = m_program->dir.filePath(name);
    QDir().mkpath(folder);
    QFile payers(folder + u"/T4EP080.TPS"_s);
    payers.open(QIODevice::WriteOnly);
    return folder + u'/';
}

QString TestDataPathWindow::savedDataPath() const
{
    return IniFile(programSettingsPath()).value(u"Initialization", u"DataPathT4E08");
}

void TestDataPathWindow::entryRule_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("two characters after the root") << u"/ab"_s << true;
    QTest::newRow("several levels") << u"/home/k19/data"_s << true;
    QTest::newRow("final slash") << u"/home/k19/data/"_s << true;
    // Blanks at the end do not count towards the length: "/ab   " is judged as "/ab" and passes,
    // while "/a   " falls back to "/a" and is refused.
    QTest::newRow("trailing blanks dropped") << u"/ab   "_s << true;
    QTest::newRow("one character after the root") << u"/a"_s << false;
    QTest::newRow("one character and blanks") << u"/a   "_s << false;
    QTest::newRow("the root alone") << u"/"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("relative") << u"home/data"_s << false;
    // Blanks in front are not dropped, so the first character here is a blank instead of "/".
    QTest::newRow("leading blank") << u" /home/data"_s << false;
    QTest::newRow("drive letter") << u"C:\\K19\\data"_s << false;
    QTest::newRow("question mark") << u"/home/da?a"_s << false;
    QTest::newRow("asterisk") << u"/home/*"_s << false;
}

void TestDataPathWindow::entryRule()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QCOMPARE(isCreatableDirectoryEntry(entry), accepted);
}

void TestDataPathWindow::wrongFormRefusedInTheInterfaceLanguage_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("example");
    QTest::newRow("English, relative")
        << false << u"data/2008"_s << u"Incorrect format"_s << u"Example:  /home/K19/data"_s;
    // The entry cannot be completed here: QTest calls the data function ahead of init(), so the
    // temporary folder does not exist yet. The test replaces "%1" with it, which leaves the
    // asterisk as the one thing wrong with the entry.
    QTest::newRow("French, asterisk")
        << true << u"%1/x*"_s << u"Format erroné"_s << u"Exemple :  /home/K19/données"_s;
}

void TestDataPathWindow::wrongFormRefusedInTheInterfaceLanguage()
{
    QFETCH(bool, french);
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, example);
    SharedGlobals::instance().update([&](Globals &g) { g.languageIsFrench = french; });
    const QString typed = entry.contains(u"%1") ? entry.arg(m_program->dir.path()) : entry;
    // A listing of the temporary folder before the click, compared again at the end, shows that
    // the refused entry left no folder there.
    const QStringList before = QDir(m_program->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    DirectoryCreateDialog dialog(m_opening);
    dialog.show();
    dialog.entry()->setText(typed);
    dialog.doItButton()->click();

    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &shown = m_program->presenter->shown.front();
    QCOMPARE(shown.title, title);
    QVERIFY2(shown.text.endsWith(example), qPrintable(shown.text));
    QCOMPARE(shown.icon, MessageIcon::Warning); // the presenter beeps for it
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.directory(), m_opening);
    QCOMPARE(QDir(m_program->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestDataPathWindow::createsTheMissingLevels()
{
    const QString first = m_program->dir.filePath(u"office"_s);
    QVERIFY(QDir().mkpath(first));
    DirectoryCreateDialog dialog(m_opening);
    dialog.show();
    // Just "office" exists, so two levels are missing: "2008" has to be made before "clients" can
    // be. The final "/" must not count as a further, empty level.
    dialog.entry()->setText(first + u"/2008/clients/"_s);
    dialog.doItButton()->click();

    QVERIFY(m_program->presenter->shown.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(first + u"/2008"_s).isDir());
    QVERIFY(QFileInfo(first + u"/2008/clients"_s).isDir());
    QCOMPARE(dialog.directory(), first + u"/2008/clients/"_s);
}

void TestDataPathWindow::folderThatCannotBeMadeKeepsTheWindowOpen()
{
    // A level that is a file cannot hold a folder, whoever runs the test.
    const QString blocker = m_program->dir.filePath(u"notes.txt"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });

    DirectoryCreateDialog dialog(m_opening);
    dialog.show();
    // A widget has the focus only in the active window, so the dialog is made active before the
    // focus is checked further down.
    QApplication::setActiveWindow(&dialog);
    dialog.entry()->setText(blocker + u"/2008"_s);
    // Moves the focus off the entry field first; otherwise the last check could pass without the
    // refusal bringing it back.
    dialog.doItButton()->setFocus();
    dialog.doItButton()->click();

    QCOMPARE(m_program->presenter->shown.size(), 1);
    QCOMPARE(m_program->presenter->shown.front().title, u"Impossible de créer ce répertoire"_s);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.directory(), m_opening);
    QTRY_VERIFY(dialog.entry()->hasFocus());
}

void TestDataPathWindow::cancelledCreationKeepsTheDirectoryShown()
{
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    const QString typed = m_program->dir.filePath(u"never"_s);
    bool seen = false;
    // The click on the create button returns only when the modal dialog has closed, so the work
    // inside the dialog is queued beforehand and runs in its event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<DirectoryCreateDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        dialog->entry()->setText(typed);
        dialog->cancelButton()->click();
    });
    window->createButton()->click();
    // Without this, a dialog that did not open would leave the two checks below passing for
    // nothing.
    QVERIFY(seen);
    QCOMPARE(window->shownDirectory(), m_opening);
    QVERIFY(!QFileInfo::exists(typed));
}

void TestDataPathWindow::okOnAFolderWithDataSwitchesWithoutAsking()
{
    const QString other = folderWithPayerFile(u"other"_s);
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    setFolderScript([&](const QString &, const QString &) { return std::optional<QString>(other); });
    window->selectButton()->click();
    QCOMPARE(window->directoryLabel()->text(), other);
    QCOMPARE(globals().dataPath, m_opening); // nothing before OK

    // A closed MDI child is deleted later, from the event loop; the QPointer turns null at that
    // moment, which is what QTRY_VERIFY waits for.
    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    window->okButton()->click();
    QVERIFY(m_program->presenter->shown.isEmpty());
    QTRY_VERIFY(!child);
    // A copy, so that the checks below look at one state. The two file names hold full paths and
    // so have to follow the directory, and the payer chosen in the old directory is cleared.
    const Globals values = globals();
    QCOMPARE(values.dataPath, other);
    QCOMPARE(values.fileParent, other + u"T4EP080.TPS"_s);
    QCOMPARE(values.fileChild, other + u"T4EC080.TPS"_s);
    QCOMPARE(values.currentPayer, 0);
    QCOMPARE(values.currentPayerName, QString());
    QCOMPARE(savedDataPath(), other);
    QCOMPARE(dataDirZone(), u"Data Dir = "_s + other.chopped(1));
    // The payer's zone keeps its text until a payer is chosen again.
    QCOMPARE(m_frame->payerText(), u"Payer = Boulangerie Saint-Roch"_s);
}

void TestDataPathWindow::emptyFolderAsksFirst_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("English, No") << false << MessageButton::No;
    QTest::newRow("English, Yes") << false << MessageButton::Yes;
    QTest::newRow("French, No") << true << MessageButton::No;
}

void TestDataPathWindow::emptyFolderAsksFirst()
{
    QFETCH(bool, french);
    QFETCH(MessageButton, answer);
    SharedGlobals::instance().update([&](Globals &g) { g.languageIsFrench = french; });
    // Rewrites the zone in the language just set, so that zoneBefore is the text a refused switch
    // has to leave alone.
    m_frame->showDataDirectory();
    const QString zoneBefore = dataDirZone();
    const QString empty = m_program->dir.filePath(u"empty"_s) + u'/';
    QVERIFY(QDir().mkpath(empty));

    DataPathWindow *window = openWindow();
    QVERIFY(window);
    setFolderScript([&](const QString &, const QString &) { return std::optional<QString>(empty); });
    window->selectButton()->click();
    // The answer is queued before the click, since the question is asked and answered while
    // click() runs.
    m_program->presenter->answers = {answer};
    window->okButton()->click();

    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &question = m_program->presenter->shown.front();
    QCOMPARE(question.title, french ? u"Chemin de données vide"_s : u"Empty Datapath"_s);
    QCOMPARE(question.buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    QCOMPARE(question.defaultButton, MessageButton::Yes);
    if (answer == MessageButton::No) {
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window->selectButton()->hasFocus());
        QCOMPARE(globals().dataPath, m_opening);
        QCOMPARE(globals().currentPayer, 7);
        QCOMPARE(savedDataPath(), m_opening);
        QCOMPARE(dataDirZone(), zoneBefore);
    } else {
        QCOMPARE(globals().dataPath, empty);
        QCOMPARE(globals().currentPayer, 0);
        QCOMPARE(savedDataPath(), empty);
        QCOMPARE(dataDirZone(), u"Data Dir = "_s + empty.chopped(1));
    }
}

void TestDataPathWindow::okUnchangedChangesNothing()
{
    // With a payer file in it, the opening directory cannot set off the question about an empty
    // folder.
    QFile payers(m_opening + u"T4EP080.TPS"_s);
    QVERIFY(payers.open(QIODevice::WriteOnly));
    payers.close();
    // The whole file is compared byte for byte, so that even a rewrite changing just the layout
    // would be noticed.
    const QByteArray settingsBefore = [] {
        QFile file(programSettingsPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    window->okButton()->click();
    QVERIFY(m_program->presenter->shown.isEmpty());
    QTRY_VERIFY(!child);
    QCOMPARE(globals().currentPayer, 7); // the same directory keeps its payer
    QFile file(programSettingsPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settingsBefore);
}

void TestDataPathWindow::cancelAfterAChange_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<MessageButton>("answer");
    QTest::addColumn<MessageButton>("defaultButton");
    // "Yes" gives up the change in both languages; what differs is the default button, No in
    // English and Yes in French.
    QTest::newRow("English, abandon") << false << MessageButton::Yes << MessageButton::No;
    QTest::newRow("English, keep") << false << MessageButton::No << MessageButton::No;
    QTest::newRow("French, abandon") << true << MessageButton::Yes << MessageButton::Yes;
    QTest::newRow("French, keep") << true << MessageButton::No << MessageButton::Yes;
}

void TestDataPathWindow::cancelAfterAChange()
{
    QFETCH(bool, french);
    QFETCH(MessageButton, answer);
    QFETCH(MessageButton, defaultButton);
    SharedGlobals::instance().update([&](Globals &g) { g.languageIsFrench = french; });
    const QString other = folderWithPayerFile(u"other"_s);
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    setFolderScript([&](const QString &, const QString &) { return std::optional<QString>(other); });
    window->selectButton()->click();

    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    m_program->presenter->answers = {answer};
    // Cancel closes the window whichever answer is given. The answer decides the directory: Yes
    // goes back to the opening one, No keeps the picked one, and the settings file has to agree.
    window->cancelButton()->click();
    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &question = m_program->presenter->shown.front();
    QCOMPARE(question.title, french ? u"Trouble de chemin de données"_s : u"Datapath confusion"_s);
    QCOMPARE(question.defaultButton, defaultButton);
    QTRY_VERIFY(!child);
    const QString expected = answer == MessageButton::Yes ? m_opening : other;
    QCOMPARE(globals().dataPath, expected);
    QCOMPARE(savedDataPath(), expected);
}

void TestDataPathWindow::cancelUnchangedClosesAtOnce()
{
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    window->cancelButton()->click();
    QVERIFY(m_program->presenter->shown.isEmpty());
    QTRY_VERIFY(!child);
    QCOMPARE(globals().dataPath, m_opening);
}

void TestDataPathWindow::selectStartsInTheShownFolderAndComesBack()
{
    const QString other = folderWithPayerFile(u"other"_s);
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    QString currentWhileOpen;
    QString startFolder;
    // The first pick is cancelled, the second picks a folder, the third
    // starts where the second left the window.
    std::deque<std::optional<QString>> picks = {std::nullopt, other.chopped(1), std::nullopt};
    // Each press of the select button takes one entry from picks, so the deque needs as many
    // entries as there are presses, three here. The current directory has to be read inside the
    // script, because the window sets it for the time the chooser is open and puts it back
    // afterwards.
    setFolderScript([&](const QString &, const QString &start) {
        currentWhileOpen = QDir::currentPath() + u'/';
        startFolder = start;
        const std::optional<QString> pick = picks.front();
        picks.pop_front();
        return pick;
    });
    window->selectButton()->click();
    QCOMPARE(window->shownDirectory(), m_opening);
    QCOMPARE(QDir::currentPath() + u'/', globals().programDir);

    window->selectButton()->click();
    QCOMPARE(window->shownDirectory(), other); // a final "/" is added
    QCOMPARE(QDir::currentPath() + u'/', globals().programDir);

    window->selectButton()->click();
    // The system may report the current directory with symbolic links resolved, so both sides are
    // made canonical before they are compared.
    QCOMPARE(QDir(currentWhileOpen).canonicalPath(), QDir(other).canonicalPath());
    QCOMPARE(startFolder, other);
    QCOMPARE(QDir::currentPath() + u'/', globals().programDir);
}

void TestDataPathWindow::unwritableSettingsChangeNothing()
{
    // A settings file that cannot be read is never written over.
    const QString settings = programSettingsPath();
    QVERIFY(QFile::remove(settings));
    // A folder in the place of the settings file can be neither read nor written as a file, even
    // by a user with full rights.
    QVERIFY(QDir().mkpath(settings));
    const QString other = folderWithPayerFile(u"other"_s);
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    setFolderScript([&](const QString &, const QString &) { return std::optional<QString>(other); });
    window->selectButton()->click();
    window->okButton()->click();

    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &shown = m_program->presenter->shown.front();
    QCOMPARE(shown.title, u"Data directory not changed"_s);
    QVERIFY2(shown.text.startsWith(u"The data directory could not be saved"_s), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(u"Tilvo.ini"_s), qPrintable(shown.text));
    QVERIFY(window->isVisible());
    // A failed save must not leave the program half switched: directory and payer in the globals
    // are still the old ones.
    QCOMPARE(globals().dataPath, m_opening);
    QCOMPARE(globals().currentPayer, 7);
}

void TestDataPathWindow::frenchTexts()
{
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    DataPathWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Les données"_s);
    QCOMPARE(window->promptLabel()->text(), u"se trouvent dans ce répertoire"_s);
    QCOMPARE(window->okButton()->text(), u"OK"_s);
    QCOMPARE(window->selectButton()->text(), u"&Sélectionner"_s);
    QCOMPARE(window->createButton()->text(), u"&Créer un répertoire"_s);
    QCOMPARE(window->cancelButton()->text(), u"&Annuler"_s);
    QCOMPARE(window->directoryLabel()->text(), m_opening);
}

// The test class is declared in a .cpp, so the code moc generates for its Q_OBJECT is included
// right after.
T4E_TEST_MAIN(TestDataPathWindow)
#include "tst_datapathwindow.moc"
