/*
 * Tests the main frame as a user meets it: menu captions and hints in both languages, the command
 * table behind the menus, the toolbar, the splash, saved window positions and the status bar.
 * Expected texts stand in tables at the top; tests walk these, find items by object name and
 * trigger them. init() starts the program in a temporary folder, and a test then builds a frame
 * with makeFrame(), often handing it a command table whose factories count or record calls.
 * Messages collect in m_presenter. Calling start() again over the same folders plays a restart.
 */
#include "core/base/messageservice.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/layouts.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/frame/splashwindow.h"
#include "widgets/services/dialogunits.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The menu table, typed from the program's documentation: object name of the item,
// the menu it sits in, the built-in caption, the caption after a switch to
// English and after a switch to French. An empty "after English" means
// "same"; kEnglishOnly marks the items that keep their built-in caption in
// both languages.
const QString kSame;
// A marker, not a caption: expectedCaption() turns it into the built-in text. It has to differ
// from the real captions and from the empty kSame, which means "same" in the English column alone.
const QString kEnglishOnly = u"<english only>"_s;

struct MenuItem
{
    // The action's object name. A submenu has two names: the action that titles it ends in
    // "Action", while rows inside it give the QMenu's own name, as "menuFormsT4EAction" titles
    // "menuFormsT4E".
    QString name;
    QString menu; // "" for the menu bar
    QString builtIn;
    QString english;
    QString french;
};

const QList<MenuItem> &menuTable()
{
    // Built on the first call and kept. The order of the rows counts: menuOrder() reads the
    // expected sequence of the menu bar and of each menu from it, so an item moved in the program
    // has to move here as well.
    static const QList<MenuItem> table = {
        {u"menuFileAction"_s, {}, u"&File"_s, kSame, u"&Fichier"_s},
        {u"actionLanguage"_s, u"menuFile"_s, u"&Français"_s, kSame, u"&English"_s},
        {u"actionDataPath"_s, u"menuFile"_s, u"&Datapath"_s, kSame, u"&Chemin de données"_s},
        {u"actionPreferences"_s, u"menuFile"_s, u"&Preferences"_s, u"P&references"_s, u"&Préférences"_s},
        {u"actionCopyPayerData"_s, u"menuFile"_s, u"&Copy Payer Data"_s, kSame,
         u"&Copier données - payeur "_s},
        {u"actionImportPriorYear"_s, u"menuFile"_s, u"&Import 2007 Data"_s, kSame,
         u"&Importer données - 2007"_s},
        {u"actionImportSpecialData"_s, u"menuFile"_s, u"Import &Special Data"_s, kEnglishOnly, kEnglishOnly},
        {u"actionExportCsv"_s, u"menuFile"_s, u"&Export to CSV..."_s, kSame, u"E&xporter en CSV..."_s},
        {u"actionImportCsv"_s, u"menuFile"_s, u"Import from CS&V..."_s, kSame, u"Importer depuis CS&V..."_s},
        {u"actionPrintSetup"_s, u"menuFile"_s, u"&Print Setup ..."_s, kSame, u"&Configurer imprimante ..."_s},
        {u"actionExit"_s, u"menuFile"_s, u"E&xit"_s, kSame, u"&Quitter"_s},

        {u"menuEditAction"_s, {}, u"&Edit"_s, kSame, u"&Modifier"_s},
        {u"actionCut"_s, u"menuEdit"_s, u"Cu&t"_s, kSame, u"Co&uper"_s},
        {u"actionCopy"_s, u"menuEdit"_s, u"&Copy"_s, kSame, u"&Copier"_s},
        {u"actionPaste"_s, u"menuEdit"_s, u"&Paste"_s, kSame, u"&Co&ller"_s},

        {u"menuBrowseAction"_s, {}, u"&Browse"_s, kSame, u"&Parcourir"_s},
        {u"actionBrowsePayers"_s, u"menuBrowse"_s, u"&Payers"_s, kSame, u"&Payeurs"_s},
        {u"actionBrowseEmployees"_s, u"menuBrowse"_s, u"T4E &Employees"_s, u"T4 &Employees"_s,
         u"T4 &employés"_s},
        {u"actionBrowseOperators"_s, u"menuBrowse"_s, u"&Operators"_s, kSame, u"&Opérateurs"_s},

        {u"menuFormsAction"_s, {}, u"&Forms"_s, kSame, u"&Formulaires"_s},
        {u"menuFormsT4EAction"_s, u"menuForms"_s, u"&T4E"_s, kEnglishOnly, kEnglishOnly},
        {u"actionSlipsSelectPayers"_s, u"menuFormsT4E"_s, u"Slips - Select &Payers"_s, kSame,
         u"Feuillet - choisir pa&yeurs"_s},
        {u"actionSlipsSelectIndividuals"_s, u"menuFormsT4E"_s, u"Slips - Select &Individuals"_s, kSame,
         u"Feuillet - choisir &particuliers"_s},
        {u"menuLabelsAction"_s, u"menuForms"_s, u"&Mailing Labels"_s, kSame, u"&Étiquettes d'adresse"_s},
        {u"actionPayerLabels"_s, u"menuLabels"_s, u"Payer &Address"_s, kSame, u"&Adresse des payeurs"_s},
        {u"actionRecipientLabelsSelectPayers"_s, u"menuLabels"_s, u"Recipients - Select &Payers"_s,
         u"Employees - Select &Payers"_s, u"Employés - choisir &payeurs"_s},
        {u"actionRecipientLabelsSelectIndividuals"_s, u"menuLabels"_s, u"Recipients - Select &Individuals"_s,
         u"Employees - Select &Individuals"_s, u"Employés - choisir &particuliers"_s},

        {u"menuReportsAction"_s, {}, u"&Reports"_s, kSame, u"&Rapports"_s},
        {u"actionAuditReport"_s, u"menuReports"_s, u"T4E &Audit"_s, kEnglishOnly, kEnglishOnly},
        {u"menuReconciliationsAction"_s, u"menuReports"_s, u"&Reconciliations"_s, kSame,
         u"&Réconciliations"_s},
        {u"actionReconciliationByName"_s, u"menuReconciliations"_s, u"Ordered by &Name"_s, kSame,
         u"En ordre &nom"_s},
        {u"actionReconciliationByIdentifier"_s, u"menuReconciliations"_s, u"Ordered by &Identifier"_s, kSame,
         u"En ordre &code de tri"_s},
        {u"menuPayerStatusAction"_s, u"menuReports"_s, u"&Payer Status"_s, kSame,
         u"Condition des &payeurs"_s},
        {u"actionPayerStatusByName"_s, u"menuPayerStatus"_s, u"&T4E - Ordered by Name"_s, kSame,
         u"&T4E - en ordre &nom"_s},
        {u"actionPayerStatusByIdentifier"_s, u"menuPayerStatus"_s, u"&T4E - Ordered by Identifier"_s, kSame,
         u"&T4E - en ordre &code de tri"_s},
        {u"menuEmployeeListAction"_s, u"menuReports"_s, u"&Employee List"_s, kSame, u"&Liste des employés"_s},
        {u"actionEmployeeListByName"_s, u"menuEmployeeList"_s, u"Ordered by &Name"_s, kSame,
         u"En ordre &nom"_s},
        {u"actionEmployeeListByIdentifier"_s, u"menuEmployeeList"_s, u"Ordered by &Identifier"_s, kSame,
         u"En ordre &code de tri"_s},

        {u"menuXmlAction"_s, {}, u"&XML Service"_s, u"&Disk file"_s, u"&Fichier sur disque"_s},
        {u"actionTransmitter"_s, u"menuXml"_s, u"&Transmitter"_s, kSame, u"&Transmetteur"_s},
        {u"actionMakeFilingFile"_s, u"menuXml"_s, u"Make RevCan &T4E file"_s, u"Make RevCan &T4E disk"_s,
         u"Faire la disquette &T4E"_s},
        {u"actionCheckFiling"_s, u"menuXml"_s, u"&Check T4E filing"_s, kSame,
         u"&Vérifier la déclaration T4E"_s},
        {u"actionInternetGateway"_s, u"menuXml"_s, u"Internet &Gateway"_s, kEnglishOnly, kEnglishOnly},

        {u"menuWindowAction"_s, {}, u"&Window"_s, kSame, u"&Fenêtre"_s},
        {u"actionTile"_s, u"menuWindow"_s, u"T&ile"_s, kSame, u"&Mosaique"_s},
        {u"actionCascade"_s, u"menuWindow"_s, u"&Cascade"_s, kSame, u"&Cascade"_s},
        {u"actionArrangeIcons"_s, u"menuWindow"_s, u"&Arrange Icons"_s, kSame, u"&Aligner icônes"_s},

        {u"menuHelpAction"_s, {}, u"&Help"_s, kSame, u"&Aide"_s},
        {u"actionHelpContents"_s, u"menuHelp"_s, u"&Contents"_s, kSame, u"&Contenu"_s},
        {u"actionHelpSearch"_s, u"menuHelp"_s, u"&Search for Help On..."_s, u"&Search for Help On ..."_s,
         u"&Recherche dans l'aide ..."_s},
        {u"actionHelpHowToUse"_s, u"menuHelp"_s, u"&How to Use Help"_s, kSame, u"&Comment utiliser l'aide"_s},
        {u"actionGovernmentGuides"_s, u"menuHelp"_s, u"&Government Guides"_s, kSame, u"&Guides officiels"_s},
        {u"actionAbout"_s, u"menuHelp"_s, u"&About Tilvo ..."_s, u"About &Tilvo ..."_s,
         u"À &propos Tilvo ..."_s},
    };
    return table;
}

// Three states and not two: a new frame shows the built-in captions, and some of them differ from
// the English ones that a switch to French and back writes, such as "&XML Service" against "&Disk
// file".
enum class Captions { BuiltIn, English, French };

// For "T4E &Employees" this gives the three texts of the row: built-in "T4E &Employees", English
// "T4 &Employees", French "T4 &employés". "&Payers" has an empty English text and so stays
// "&Payers". The French column has no such shorthand: an empty text there would be expected as an
// empty caption.
QString expectedCaption(const MenuItem &item, Captions captions)
{
    switch (captions) {
    case Captions::BuiltIn:
        return item.builtIn;
    case Captions::English:
        return item.english == kEnglishOnly || item.english.isEmpty() ? item.builtIn : item.english;
    case Captions::French:
        return item.french == kEnglishOnly ? item.builtIn : item.french;
    }
    return {};
}

// The hints (English in both languages: there is no French text for them).
const QList<std::pair<QString, QString>> &hintTable()
{
    // Rows exist just for the items expected to have a hint; hints() does not look at the others.
    static const QList<std::pair<QString, QString>> table = {
        {u"actionDataPath"_s, u"Select the data directory"_s},
        {u"actionPrintSetup"_s, u"Setup printer"_s},
        {u"actionExit"_s, u"Exit this application"_s},
        {u"actionCut"_s, u"Remove item to Windows Clipboard"_s},
        {u"actionCopy"_s, u"Copy item to Windows Clipboard"_s},
        {u"actionPaste"_s, u"Paste contents of Windows Clipboard"_s},
        {u"menuWindowAction"_s, u"Create and Arrange windows"_s},
        {u"actionTile"_s, u"Make all open windows visible"_s},
        {u"actionCascade"_s, u"Stack all open windows"_s},
        {u"actionArrangeIcons"_s, u"Align all window icons"_s},
        {u"menuHelpAction"_s, u"Windows Help"_s},
        {u"actionHelpContents"_s, u"View the contents of the help file"_s},
        {u"actionHelpSearch"_s, u"Search for help on a subject"_s},
        {u"actionHelpHowToUse"_s, u"How to use Windows Help"_s},
    };
    return table;
}

// The toolbar, in its order.
const QList<std::pair<ToolbarCommand, QString>> &toolbarTable()
{
    // The position in this list is the button's index on the toolbar with separators left out,
    // which toolbarButtonsAndTooltips() relies on.
    static const QList<std::pair<ToolbarCommand, QString>> table = {
        {ToolbarCommand::FirstPage, u"Go to the First Page"_s},
        {ToolbarCommand::PriorPage, u"Go to the Prior Page"_s},
        {ToolbarCommand::PriorRecord, u"Go to the Prior Record"_s},
        {ToolbarCommand::Locate, u"Locate record"_s},
        {ToolbarCommand::NextRecord, u"Go to the Next Record"_s},
        {ToolbarCommand::NextPage, u"Go to the Next Page"_s},
        {ToolbarCommand::LastPage, u"Go to the Last Page"_s},
        {ToolbarCommand::Select, u"Select This Record"_s},
        {ToolbarCommand::Insert, u"Insert a New Record"_s},
        {ToolbarCommand::Change, u"Edit This Record"_s},
        {ToolbarCommand::Delete, u"Delete This Record"_s},
        {ToolbarCommand::PreviousValue, u"Previous value"_s},
        {ToolbarCommand::Help, u"Get Help"_s},
    };
    return table;
}

// A child window that takes toolbar buttons, as a list will.
class ListStandIn : public QWidget, public ToolbarTarget
{
public:
    // Answers true to report the button as taken; toolbarWithoutAChildDoesNothing() sees that
    // answer come back from pressToolbarButton().
    bool handleToolbarCommand(ToolbarCommand command) override
    {
        received.append(command);
        return true;
    }
    QList<ToolbarCommand> received;
};

// A factory that counts its calls and returns a new window each time.
struct CountingFactory
{
    // Points to the test's own counter, so that a copy of the factory still adds to the same
    // number. The counter has to outlive the last call.
    int *calls;
    QWidget *operator()(const CommandContext &) const
    {
        ++*calls;
        return new QLabel(u"window %1"_s.arg(*calls));
    }
};

// An unreadable file comes back as an empty array, the same as an empty file; a caller looking for
// some text in it fails either way.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMainFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleIconAndFirstSize();
    void builtInCaptions();
    void captionsAfterSwitchingToFrench();
    void captionsAfterSwitchingBackToEnglish();
    void englishOnlyItems();
    void menuOrder();
    void hints();
    void hintUnderTheMouse();
    void pemuVariant();
    void payerGuard_data();
    void payerGuard();
    void slipListOpensWithACurrentPayer();
    void sameCommandTwiceOpensTwoWindows();
    void commandsNotBuiltShowTheNotice();
    void commandsGetTheirMode();
    void helpMenuGoesThroughTheTable();
    void toolbarButtonsAndTooltips();
    void toolbarReachesTheActiveChild();
    void toolbarWithoutAChildDoesNothing();
    void f1IsTheChildsHelpOrTheFrames();
    void editCommandsActOnTheFocusedField();
    void windowMenuArrangesChildren();
    void splashClosesAfterItsTimeout();
    void splashClosesOnAClick_data();
    void splashClosesOnAClick();
    void splashClosesWhenItLosesTheFocus();
    void splashClosesOnTheFirstCommand_data();
    void splashClosesOnTheFirstCommand();
    void splashOpensTheOperatorListWhenThereIsNone();
    void splashLeavesTheOperatorListWithAnOperator();
    void positionRestoredAfterARestart();
    void exitSavesThePosition();
    void childrenKeepTheirPosition();
    void positionOffEveryScreenComesBack();
    void languageIsWrittenAndTheNextStartIsEnglish();
    void switchStateBesidesTheMenus();
    void statusBarPrefixes();
    void payerZoneWithoutAPayerFollowsTheSwitch();
    void message15InFrenchAfterTheSwitch();
    void dataDirectoryZoneAtOpening();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    // Kept as members, together with m_config, so that start() can be called a second time with
    // the same folders.
    QString m_work;
    QString m_config;

    void start();
    std::unique_ptr<MainFrame> makeFrame(CommandTable table = {});
    static QAction *item(const MainFrame &frame, const QString &name);
    static void compareCaptions(const MainFrame &frame, Captions captions);
    static void switchLanguage(MainFrame &frame);
    void addOperator(const QString &name);
};

void TestMainFrame::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_work = m_dir->filePath(u"work"_s);
    m_config = m_dir->filePath(u"config"_s);
    QVERIFY(QDir().mkpath(m_config));
    // Made before start(), so that it is in place for a message raised while the program starts.
    m_presenter = std::make_unique<test::RecordingPresenter>();
    start();
}

void TestMainFrame::cleanup()
{
    m_presenter.reset();
    // The current directory may lie inside the temporary folder, and some systems refuse to remove
    // the directory a process stands in.
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// Starts the program on the folders of init(). A test calls it again to play a restart, or to have
// a setting it has just written read: the files stay, the globals are set up afresh.
void TestMainFrame::start()
{
    const StartupResult started = startProgram({m_work, m_config, {}});
    QVERIFY(started.ok);
}

// Without an argument the table is empty, and a command that would open a window shows the "not
// available yet" notice. Tests that need a window bind the command themselves.
std::unique_ptr<MainFrame> TestMainFrame::makeFrame(CommandTable table)
{
    return std::make_unique<MainFrame>(std::move(table));
}

QAction *TestMainFrame::item(const MainFrame &frame, const QString &name)
{
    // findChild() searches the whole tree below the frame, so it finds menu items and toolbar
    // actions alike, as long as their object names are unique. The warning names the missing item,
    // which a failed null check in the caller would not.
    auto *action = frame.findChild<QAction *>(name);
    if (!action)
        qWarning("no menu item %s", qPrintable(name));
    return action;
}

// Walks the whole table in one of the three states. The first caption that differs ends the walk,
// so rows behind it are not compared.
void TestMainFrame::compareCaptions(const MainFrame &frame, Captions captions)
{
    for (const MenuItem &entry : menuTable()) {
        QAction *action = item(frame, entry.name);
        QVERIFY(action);
        QCOMPARE(action->text(), expectedCaption(entry, captions));
    }
}

// Presses the language item as a user does. It is a toggle: on a new frame the first call gives
// French, the second English.
void TestMainFrame::switchLanguage(MainFrame &frame)
{
    QAction *language = item(frame, u"actionLanguage"_s);
    QVERIFY(language);
    language->trigger();
}

// Stores one operator, as an insert in two steps: primeForInsert() gives a provisional record, and
// update() replaces it with a copy that carries the name. Several splash tests need an operator,
// since without one the operator list opens when the splash closes.
void TestMainFrame::addOperator(const QString &name)
{
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    QVERIFY(users);
    const std::optional<Record> provisional = users->primeForInsert(u"2008"_s);
    QVERIFY(provisional);
    Record named = *provisional;
    named.setText(usr::USERNAME, name);
    QCOMPARE(users->update(*provisional, named).outcome, UpdateOutcome::Written);
    store.close(FileLabel::Users);
}

// --- the window --------------------------------------------------------------

void TestMainFrame::titleIconAndFirstSize()
{
    auto frame = makeFrame();
    QCOMPARE(frame->windowTitle(), u"T4E - 2008"_s);
    QVERIFY(!frame->windowIcon().isNull());
    // An icon can be non-null and still have nothing to draw, for instance when its file is
    // missing, so a real pixmap is asked for too.
    QVERIFY(!frame->windowIcon().pixmap(32, 32).isNull());
    QVERIFY(frame->mdiArea());
    QCOMPARE(frame->centralWidget(), frame->mdiArea());
    QCOMPARE(MainFrame::current(), frame.get());

    // 528 x 309 dialog units: a quarter of the average character width
    // across, an eighth of the font height down.
    const QFontMetrics metrics = frame->fontMetrics();
    // The added 2 and 4 are half the divisors and round to the nearest pixel. With a font 7 wide
    // and 14 high the size is 3698 / 4 = 924 by 4330 / 8 = 541, where plain division of 4326 by 8
    // would cut 540.75 down to 540.
    QCOMPARE(frame->size(),
             QSize((528 * metrics.averageCharWidth() + 2) / 4, (309 * metrics.height() + 4) / 8));
    QCOMPARE(dialogUnitsToPixels(QSize(4, 8), metrics), QSize(metrics.averageCharWidth(), metrics.height()));

    frame.reset();
    // The pointer from current() must not outlive the frame: destroying the frame sets it back to
    // null.
    QCOMPARE(MainFrame::current(), nullptr);
}

// --- menus -------------------------------------------------------------------

void TestMainFrame::builtInCaptions()
{
    auto frame = makeFrame();
    compareCaptions(*frame, Captions::BuiltIn);
    // Menu titles and their actions agree.
    QCOMPARE(frame->findChild<QMenu *>(u"menuXml"_s)->title(), u"&XML Service"_s);
}

void TestMainFrame::captionsAfterSwitchingToFrench()
{
    auto frame = makeFrame();
    switchLanguage(*frame);
    QVERIFY(globals().languageIsFrench);
    compareCaptions(*frame, Captions::French);
    QCOMPARE(frame->findChild<QMenu *>(u"menuXml"_s)->title(), u"&Fichier sur disque"_s);
}

void TestMainFrame::captionsAfterSwitchingBackToEnglish()
{
    auto frame = makeFrame();
    switchLanguage(*frame);
    switchLanguage(*frame);
    QVERIFY(!globals().languageIsFrench);
    compareCaptions(*frame, Captions::English);
    // Two captions spelled out apart from the table, both different from the built-in ones, so the
    // check does not rest on expectedCaption() alone.
    QCOMPARE(item(*frame, u"actionBrowseEmployees"_s)->text(), u"T4 &Employees"_s);
    QCOMPARE(item(*frame, u"menuXmlAction"_s)->text(), u"&Disk file"_s);

    // And once more round: the same captions each time.
    switchLanguage(*frame);
    compareCaptions(*frame, Captions::French);
    switchLanguage(*frame);
    compareCaptions(*frame, Captions::English);
}

void TestMainFrame::englishOnlyItems()
{
    auto frame = makeFrame();
    const QStringList names = {u"actionImportSpecialData"_s, u"actionAuditReport"_s,
                               u"actionInternetGateway"_s, u"menuFormsT4EAction"_s};
    const QStringList captions = {u"Import &Special Data"_s, u"T4E &Audit"_s, u"Internet &Gateway"_s,
                                  u"&T4E"_s};
    // The rounds see the built-in state, French and English in turn; the switch after the third
    // has no round behind it.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(item(*frame, names[i])->text(), captions[i]);
        switchLanguage(*frame);
    }
}

void TestMainFrame::menuOrder()
{
    auto frame = makeFrame();
    // The menu bar, then each menu: its items in the order of the table.
    QStringList expectedBar;
    // Lists the items by menu, each list in table order. The map sorts the menus by name, which
    // does no harm because each menu is looked up by its key.
    QMap<QString, QStringList> expectedMenus;
    for (const MenuItem &entry : menuTable()) {
        if (entry.menu.isEmpty())
            expectedBar.append(entry.name);
        else
            expectedMenus[entry.menu].append(entry.name);
    }
    QStringList bar;
    // Separators are not filtered out on the bar, so one there would fail the comparison as an
    // extra entry.
    for (const QAction *action : frame->menuBar()->actions())
        bar.append(action->objectName());
    QCOMPARE(bar, expectedBar);
    for (auto it = expectedMenus.cbegin(); it != expectedMenus.cend(); ++it) {
        const auto *menu = frame->findChild<QMenu *>(it.key());
        QVERIFY2(menu, qPrintable(it.key()));
        QStringList items;
        // The table has no rows for separators, so they are passed over; their place in the menu
        // is not checked.
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                items.append(action->objectName());
        }
        QCOMPARE(items, it.value());
    }
}

void TestMainFrame::hints()
{
    auto frame = makeFrame();
    // The first round is in English and the second in French, with one and the same hint expected.
    for (int round = 0; round < 2; ++round) {
        for (const auto &[name, hint] : hintTable())
            QCOMPARE(item(*frame, name)->statusTip(), hint);
        switchLanguage(*frame);
    }
}

void TestMainFrame::hintUnderTheMouse()
{
    auto frame = makeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QCOMPARE(frame->hintText(), QString());

    // The File menu opened from the menu bar, the mouse on its items.
    auto *file = frame->findChild<QMenu *>(u"menuFile"_s);
    QMenuBar *bar = frame->menuBar();
    // Opened by a mouse click on its title, because the menu has to be up on the screen before its
    // items can be pointed at.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QAction *printSetup = item(*frame, u"actionPrintSetup"_s);
    QTest::mouseMove(file, file->actionGeometry(printSetup).center());
    // The hint follows mouse events that may still be on their way, so the comparison is retried
    // until the text arrives.
    QTRY_COMPARE(frame->hintText(), u"Setup printer"_s);
    QAction *exit = item(*frame, u"actionExit"_s);
    QTest::mouseMove(file, file->actionGeometry(exit).center());
    QTRY_COMPARE(frame->hintText(), u"Exit this application"_s);
    // An open menu takes the mouse for itself, so it has to be gone before the mouse moves over
    // the bar.
    file->close();
    QTRY_VERIFY(!file->isVisible());

    // The menu titles with a hint show it too.
    auto *window = frame->findChild<QMenu *>(u"menuWindow"_s);
    // (QTest::mouseMove does not reach a menu bar on the offscreen platform:
    // the move is delivered as the window system would.)
    const QPoint over = bar->actionGeometry(window->menuAction()).center();
    // The event carries the point twice, in the bar's coordinates and in global ones, and no
    // pressed button, so it is a plain hover and not a click.
    QMouseEvent move(QEvent::MouseMove, QPointF(over), QPointF(bar->mapToGlobal(over)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTRY_COMPARE(frame->hintText(), u"Create and Arrange windows"_s);

    // The other zones keep their texts while a hint shows.
    QCOMPARE(frame->payerText(), u"Payer = "_s);
    QVERIFY(frame->dataDirText().startsWith(u"Data Dir = "_s));
}

void TestMainFrame::pemuVariant()
{
    IniFile settings(programSettingsPath());
    QVERIFY(settings.setIntValue(u"Global", u"Pemu", 1));
    // The setting is read when the program starts, so it is written first and the program started
    // again.
    start();
    QCOMPARE(globals().pemu, 1);
    auto frame = makeFrame();
    QAction *about = item(*frame, u"actionAbout"_s);
    // With this setting the item leaves the texts of menuTable(): the built-in caption and the one
    // after switching back are the same here, whereas the table has "&About Tilvo ..." and "About
    // &Tilvo ...".
    QCOMPARE(about->text(), u"About &Pemu ..."_s);
    switchLanguage(*frame);
    QCOMPARE(about->text(), u"À &propos de Pemu ..."_s);
    switchLanguage(*frame);
    QCOMPARE(about->text(), u"About &Pemu ..."_s);
}

// --- commands ----------------------------------------------------------------

void TestMainFrame::payerGuard_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The "|" signs belong to the text as the presenter receives it and are compared like the
    // other characters.
    QTest::newRow("English") << false << u"Payer Required"_s
                             << u"Before you can proceed,|you must select a payer.|"
                                u"See the menu item  Browse -- Payer."_s;
    QTest::newRow("French") << true << u"Payeur requis"_s
                            << u"Avant de procéder,|vous devez choisir un payeur.|"
                               u"Voir le point du menu Parcourir -- Payeur."_s;
}

void TestMainFrame::payerGuard()
{
    QFETCH(bool, french);
    QFETCH(QString, title);
    QFETCH(QString, text);

    int opened = 0;
    CommandTable table;
    // The command is bound although nothing should open: that way a count of 0 shows that the
    // guard stops it before the factory is called, and not that there was no window to open.
    table.set(Command::BrowseSlips, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    if (french)
        switchLanguage(*frame);
    QCOMPARE(globals().currentPayer, 0);

    item(*frame, u"actionBrowseEmployees"_s)->trigger();
    QCOMPARE(m_presenter->shown.size(), 1);
    const MessageRequest &shown = m_presenter->shown.front();
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.buttons, QList<MessageButton>{MessageButton::Ok});
    QCOMPARE(opened, 0);
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
}

void TestMainFrame::slipListOpensWithACurrentPayer()
{
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowseSlips, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    // With payer 12 in the globals the guard lets the same command through: one factory call, one
    // child, no message.
    SharedGlobals::instance().update([](Globals &g) {
        g.currentPayer = 12;
        g.currentPayerName = u"Acme Ltd."_s;
    });
    item(*frame, u"actionBrowseEmployees"_s)->trigger();
    QVERIFY(m_presenter->shown.isEmpty());
    QCOMPARE(opened, 1);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
}

void TestMainFrame::sameCommandTwiceOpensTwoWindows()
{
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowsePayers, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    frame->show();
    QAction *payers = item(*frame, u"actionBrowsePayers"_s);
    payers->trigger();
    payers->trigger();
    QCOMPARE(opened, 2);
    // The list is in order of creation, so children[0] is the window of the first press.
    const QList<QMdiSubWindow *> children = frame->mdiArea()->subWindowList();
    QCOMPARE(children.size(), 2);
    QVERIFY(children[0]->widget() != children[1]->widget());
    QCOMPARE(qobject_cast<QLabel *>(children[0]->widget())->text(), u"window 1"_s);
    QCOMPARE(qobject_cast<QLabel *>(children[1]->widget())->text(), u"window 2"_s);
    // The second is the active one; closing it leaves the first.
    QCOMPARE(frame->activeChild(), children[1]->widget());
    // Closing deletes the child a little later; the QPointer becomes null then, and the remaining
    // children are counted after that.
    QPointer<QMdiSubWindow> second = children[1];
    second->close();
    QTRY_VERIFY(!second);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
}

void TestMainFrame::commandsNotBuiltShowTheNotice()
{
    auto frame = makeFrame();
    item(*frame, u"actionBrowsePayers"_s)->trigger();
    QCOMPARE(m_presenter->shown.size(), 1);
    // The title is the menu caption without its "&": "&Payers" gives "Payers".
    QCOMPARE(m_presenter->shown[0].title, u"Payers"_s);
    QCOMPARE(m_presenter->shown[0].text,
             u"This window is not available yet.|It comes with a later version."_s);
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());

    // Titled with the caption of the moment, in the language of the moment.
    switchLanguage(*frame);
    item(*frame, u"actionCopyPayerData"_s)->trigger();
    QCOMPARE(m_presenter->shown.size(), 2);
    // The French caption is "&Copier données - payeur ", with a blank at the end that the title
    // drops along with the "&".
    QCOMPARE(m_presenter->shown[1].title, u"Copier données - payeur"_s);
    QCOMPARE(m_presenter->shown[1].text,
             u"Cette fenêtre n'est pas encore disponible.|Elle viendra dans une version ultérieure."_s);

    // Every command of the menus answers, one notice each.
    m_presenter->shown.clear();
    int items = 0;
    for (const MenuItem &entry : menuTable()) {
        QAction *action = item(*frame, entry.name);
        // Left out are the menu titles, the commands the frame carries out itself and the slip
        // list, which would show the payer message in place of the notice. Exit would close the
        // frame, and the language item would change the captions under test.
        if (entry.name.startsWith(u"menu") || entry.name == u"actionLanguage" ||
            entry.name == u"actionExit" || entry.name == u"actionCut" || entry.name == u"actionCopy" ||
            entry.name == u"actionPaste" || entry.name == u"actionTile" || entry.name == u"actionCascade" ||
            entry.name == u"actionArrangeIcons" || entry.name == u"actionBrowseEmployees")
            continue;
        action->trigger();
        ++items;
        // A count that grows by exactly one for each item catches both a silent command and a
        // double notice.
        QCOMPARE(m_presenter->shown.size(), items);
        QCOMPARE(m_presenter->shown.last().title, QString(action->text()).remove(u'&').trimmed());
    }
    // Of the 40 rows that are not menu titles, nine are skipped above, which leaves 31. A new menu
    // command in the table has to change this number.
    QCOMPARE(items, 33 - 2); // every command but the guarded one and the frame's F1 help
}

void TestMainFrame::commandsGetTheirMode()
{
    QList<std::pair<Command, int>> calls;
    CommandTable table;
    // One factory serves all the commands here: it notes what the context holds and returns null,
    // so no child opens. The cast fixes the return type, as a bare nullptr would not be a QWidget
    // pointer.
    const auto record = [&calls](const CommandContext &context) {
        calls.append({context.command, context.mode});
        return static_cast<QWidget *>(nullptr);
    };
    // Commands can share a procedure and differ by mode: both slip commands name "PrintT4ESlips",
    // with 2 for payers and 1 for individuals.
    const QList<std::tuple<QString, Command, QStringView, int>> expected = {
        {u"actionSlipsSelectPayers"_s, Command::SlipsSelectPayers, u"PrintT4ESlips", 2},
        {u"actionSlipsSelectIndividuals"_s, Command::SlipsSelectIndividuals, u"PrintT4ESlips", 1},
        {u"actionRecipientLabelsSelectPayers"_s, Command::RecipientLabelsSelectPayers,
         u"PrintRecipientLabels", 2},
        {u"actionRecipientLabelsSelectIndividuals"_s, Command::RecipientLabelsSelectIndividuals,
         u"PrintRecipientLabels", 1},
        {u"actionAuditReport"_s, Command::AuditReport, u"RptAuditT4E", 1},
        {u"actionReconciliationByName"_s, Command::ReconciliationByName, u"RptRecon", 1},
        {u"actionReconciliationByIdentifier"_s, Command::ReconciliationByIdentifier, u"RptRecon", 2},
        {u"actionPayerStatusByName"_s, Command::PayerStatusByName, u"RptPayerStatus", 1},
        {u"actionPayerStatusByIdentifier"_s, Command::PayerStatusByIdentifier, u"RptPayerStatus", 2},
        {u"actionEmployeeListByName"_s, Command::RecipientListByName, u"RptEmployeeList", 1},
        {u"actionEmployeeListByIdentifier"_s, Command::RecipientListByIdentifier, u"RptEmployeeList", 2},
        {u"actionBrowsePayers"_s, Command::BrowsePayers, u"BrowsePayers", 0},
        {u"actionMakeFilingFile"_s, Command::MakeFilingFile, u"RevCanFilingJob", 0},
        {u"actionCheckFiling"_s, Command::CheckFiling, u"FilingCheck", 0},
    };
    for (const auto &[name, command, procedure, mode] : expected)
        table.set(command, record);
    auto frame = makeFrame(std::move(table));
    for (const auto &[name, command, procedure, mode] : expected) {
        // Emptied for each item, so the record checked below belongs to this trigger alone.
        calls.clear();
        item(*frame, name)->trigger();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].first, command);
        QCOMPARE(calls[0].second, mode);
        QCOMPARE(commandInfo(command).procedure, procedure);
    }
    // A factory that returns null still counts as a command carried out: the notice is for
    // commands without a factory.
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestMainFrame::helpMenuGoesThroughTheTable()
{
    // The program's table binds every command: no menu item shows the notice
    // that its window is not available yet.
    const CommandTable program = defaultCommandTable();
    // Walks the enumeration by number from DataPath to FrameHelp, so it covers the commands
    // between these two, provided their values follow without gaps. The message names the
    // procedure of the one that is not bound.
    for (int command = int(Command::DataPath); command <= int(Command::FrameHelp); ++command)
        QVERIFY2(program.contains(Command(command)),
                 qPrintable(commandInfo(Command(command)).procedure.toString()));

    // About, the guides and the gateway open as MDI children.
    QList<Command> called;
    CommandTable table;
    for (Command command : {Command::HelpContents, Command::HelpSearch, Command::HelpHowToUse}) {
        // Null stands for a command that needs no child in the frame. Just the three commands of
        // the next loop return a window, which is why the frame ends up with three children and
        // not six.
        table.set(command, [&called](const CommandContext &context) {
            called.append(context.command);
            return static_cast<QWidget *>(nullptr);
        });
    }
    for (Command command : {Command::GovernmentGuides, Command::About, Command::InternetGateway}) {
        table.set(command, [&called](const CommandContext &context) {
            called.append(context.command);
            return new QLabel(context.caption);
        });
    }
    auto frame = makeFrame(std::move(table));
    for (const char *name : {"actionHelpContents", "actionHelpSearch", "actionHelpHowToUse",
                             "actionGovernmentGuides", "actionAbout", "actionInternetGateway"})
        item(*frame, QString::fromLatin1(name))->trigger();
    QCOMPARE(called, (QList<Command>{Command::HelpContents, Command::HelpSearch, Command::HelpHowToUse,
                                     Command::GovernmentGuides, Command::About, Command::InternetGateway}));
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 3);
    QVERIFY(m_presenter->shown.isEmpty());
}

// --- toolbar -----------------------------------------------------------------

void TestMainFrame::toolbarButtonsAndTooltips()
{
    auto frame = makeFrame();
    auto *toolbar = frame->findChild<QToolBar *>(u"toolbar"_s);
    QVERIFY(toolbar);
    QList<QAction *> buttons;
    for (QAction *action : toolbar->actions()) {
        if (!action->isSeparator())
            buttons.append(action);
    }
    // This check also guards the loop below, which indexes the buttons up to 13.
    QCOMPARE(buttons.size(), 13);
    // The second round runs in French and expects the same tips: like the hints, they stay in
    // English.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 13; ++i) {
            const auto &[command, tip] = toolbarTable()[i];
            QCOMPARE(buttons[i], frame->toolbarAction(command));
            QCOMPARE(buttons[i]->toolTip(), tip);
            QVERIFY(!buttons[i]->icon().isNull());
        }
        switchLanguage(*frame);
    }
}

void TestMainFrame::toolbarReachesTheActiveChild()
{
    auto frame = makeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    auto *first = new ListStandIn;
    auto *second = new ListStandIn;
    frame->addChild(first);
    // The child added last becomes the active one, which is why the second and not the first is
    // expected to receive the buttons.
    QMdiSubWindow *secondChild = frame->addChild(second);
    QCOMPARE(frame->activeChild(), second);

    auto *toolbar = frame->findChild<QToolBar *>(u"toolbar"_s);
    QWidget *nextRecord = toolbar->widgetForAction(frame->toolbarAction(ToolbarCommand::NextRecord));
    QVERIFY(nextRecord);
    // One press goes through the mouse and the next through the action; the mouse press also shows
    // that clicking the toolbar leaves the child active.
    QTest::mouseClick(nextRecord, Qt::LeftButton);
    frame->toolbarAction(ToolbarCommand::Delete)->trigger();
    QCOMPARE(second->received, (QList<ToolbarCommand>{ToolbarCommand::NextRecord, ToolbarCommand::Delete}));
    QVERIFY(first->received.isEmpty());

    // The other child made active takes the next press.
    frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
    frame->toolbarAction(ToolbarCommand::FirstPage)->trigger();
    QCOMPARE(first->received, QList<ToolbarCommand>{ToolbarCommand::FirstPage});
    QCOMPARE(second->received.size(), 2);

    // A child that is no ToolbarTarget ignores the buttons.
    QMdiSubWindow *plain = frame->addChild(new QLabel(u"About"_s));
    // Checks first that the plain child is the current one, so that the refused press cannot be
    // due to another window.
    QCOMPARE(frame->mdiArea()->currentSubWindow(), plain);
    QVERIFY(!frame->pressToolbarButton(ToolbarCommand::NextPage));
    QCOMPARE(first->received.size(), 1);
    QCOMPARE(second->received.size(), 2);
    Q_UNUSED(secondChild);
}

void TestMainFrame::toolbarWithoutAChildDoesNothing()
{
    auto frame = makeFrame();
    frame->show();
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
    // Both ways are tried, the direct call with its answer and the action, which gives none;
    // neither may open a window or show a message.
    for (const auto &[command, tip] : toolbarTable()) {
        QVERIFY(!frame->pressToolbarButton(command));
        frame->toolbarAction(command)->trigger();
    }
    QVERIFY(m_presenter->shown.isEmpty());
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());

    // Once its last child has closed, nothing again.
    auto *list = new ListStandIn;
    QPointer<QMdiSubWindow> child = frame->addChild(list);
    QVERIFY(frame->pressToolbarButton(ToolbarCommand::NextRecord));
    child->close();
    QTRY_VERIFY(!child);
    QVERIFY(!frame->pressToolbarButton(ToolbarCommand::NextRecord));
}

void TestMainFrame::f1IsTheChildsHelpOrTheFrames()
{
    int frameHelp = 0;
    CommandTable table;
    // Counts the frame's own help. The count stays at 1 once a child is open, because F1 then goes
    // to the child as a Help button.
    table.set(Command::FrameHelp, [&frameHelp](const CommandContext &) {
        ++frameHelp;
        return static_cast<QWidget *>(nullptr);
    });
    auto frame = makeFrame(std::move(table));
    frame->show();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    QCOMPARE(commandInfo(Command::FrameHelp).procedure, u"Overview.htm");

    QTest::keyClick(frame.get(), Qt::Key_F1);
    QCOMPARE(frameHelp, 1);

    auto *list = new ListStandIn;
    frame->addChild(list);
    // The key still goes to the frame, not to the child; the frame passes it on.
    QTest::keyClick(frame.get(), Qt::Key_F1);
    QCOMPARE(list->received, QList<ToolbarCommand>{ToolbarCommand::Help});
    QCOMPARE(frameHelp, 1);
}

// --- edit and window menus ---------------------------------------------------

void TestMainFrame::editCommandsActOnTheFocusedField()
{
    auto frame = makeFrame();
    auto *form = new QWidget;
    auto *layout = new QVBoxLayout(form);
    auto *name = new QLineEdit(u"Marie Tremblay"_s);
    auto *city = new QLineEdit(u"Québec"_s);
    layout->addWidget(name);
    layout->addWidget(city);
    frame->addChild(form);
    frame->show();
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));

    // The clipboard outlives a test, so old text is cleared before the copy is checked.
    QApplication::clipboard()->clear();
    name->setFocus();
    // The edit commands act on the widget with the focus, so the test waits until the focus has
    // really moved.
    QTRY_COMPARE(QApplication::focusWidget(), name);
    name->selectAll();
    item(*frame, u"actionCopy"_s)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"Marie Tremblay"_s);
    QCOMPARE(name->text(), u"Marie Tremblay"_s);

    // The copy left the selection as it was, so the cut takes the same text without a new
    // selectAll().
    item(*frame, u"actionCut"_s)->trigger();
    QCOMPARE(name->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), u"Marie Tremblay"_s);

    city->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), city);
    // Puts the cursor at the end with nothing selected, so the paste adds to "Québec" and does not
    // replace it.
    city->end(false);
    item(*frame, u"actionPaste"_s)->trigger();
    QCOMPARE(city->text(), u"QuébecMarie Tremblay"_s);
    QCOMPARE(name->text(), QString());
}

void TestMainFrame::windowMenuArrangesChildren()
{
    auto frame = makeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QList<QMdiSubWindow *> children;
    for (int i = 0; i < 3; ++i) {
        children.append(frame->addChild(new QLabel(u"child %1"_s.arg(i))));
        // The three children start on the same spot and overlap, so the tiling has something to
        // separate.
        children.last()->resize(200, 120);
        children.last()->move(10, 10);
    }

    item(*frame, u"actionTile"_s)->trigger();
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j)
            QVERIFY(!children[i]->geometry().intersects(children[j]->geometry()));
    }

    item(*frame, u"actionCascade"_s)->trigger();
    // Cascaded windows are shifted against each other and still overlap, which tells this layout
    // from the tiled one.
    QVERIFY(children[0]->pos() != children[1]->pos());
    QVERIFY(children[0]->geometry().intersects(children[1]->geometry()));

    // Minimized children line up along the bottom.
    for (QMdiSubWindow *child : children)
        child->showMinimized();
    item(*frame, u"actionArrangeIcons"_s)->trigger();
    const int bottom = frame->mdiArea()->viewport()->rect().bottom();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(children[i]->geometry().bottom(), bottom);
        // QRect's right() is the last column inside, so the next child starts one further: a child
        // 160 wide at x 0 ends at 159 and its neighbour stands at 160.
        if (i > 0)
            QCOMPARE(children[i]->x(), children[i - 1]->geometry().right() + 1);
    }
    QCOMPARE(children[0]->x(), 0);
}

// --- splash ------------------------------------------------------------------

void TestMainFrame::splashClosesAfterItsTimeout()
{
    // With an operator stored, closing the splash brings no operator list and no notice, so the
    // message list can be expected empty.
    addOperator(u"Marie"_s);
    auto frame = makeFrame();
    frame->show();
    QSignalSpy closed(frame.get(), &MainFrame::splashClosed);
    frame->showSplash(std::chrono::milliseconds(200));
    QPointer<SplashWindow> splash = frame->splash();
    QVERIFY(splash);
    QCOMPARE(splash->timeout(), std::chrono::milliseconds(200));
    QVERIFY(splash->isVisible());
    QTest::qWait(50);
    QVERIFY(splash->isVisible());
    QTRY_COMPARE(closed.size(), 1);
    // By the time the signal has come the frame no longer gives out the splash; the window itself
    // may be deleted later, so that is waited for separately.
    QCOMPARE(frame->splash(), nullptr);
    QTRY_VERIFY(!splash); // it deletes itself
    QVERIFY(m_presenter->shown.isEmpty());

    // The program's splash waits 5 seconds.
    SplashWindow standard;
    QCOMPARE(standard.timeout(), std::chrono::milliseconds(5000));
}

void TestMainFrame::splashClosesOnAClick_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("left click") << 0;
    QTest::newRow("right click") << 1;
    QTest::newRow("double click") << 2;
}

void TestMainFrame::splashClosesOnAClick()
{
    QFETCH(int, how);
    addOperator(u"Marie"_s);
    auto frame = makeFrame();
    frame->show();
    QSignalSpy closed(frame.get(), &MainFrame::splashClosed);
    // An hour, so that the timer cannot be what closes the splash during the test.
    frame->showSplash(std::chrono::hours(1));
    SplashWindow *splash = frame->splash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    // A middle click does not close it.
    QTest::mouseClick(splash, Qt::MiddleButton);
    QCOMPARE(closed.size(), 0);

    if (how == 0)
        QTest::mouseClick(splash, Qt::LeftButton);
    else if (how == 1)
        QTest::mouseClick(splash, Qt::RightButton);
    else
        QTest::mouseDClick(splash, Qt::LeftButton);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(frame->splash(), nullptr);
}

void TestMainFrame::splashClosesWhenItLosesTheFocus()
{
    addOperator(u"Marie"_s);
    auto frame = makeFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QSignalSpy closed(frame.get(), &MainFrame::splashClosed);
    frame->showSplash(std::chrono::hours(1));
    SplashWindow *splash = frame->splash();
    splash->activateWindow();
    // The splash has to hold the focus before it can lose it, so the test waits for it to be
    // active.
    QVERIFY(QTest::qWaitForWindowActive(splash));
    QCOMPARE(closed.size(), 0);

    frame->activateWindow();
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(frame->splash(), nullptr);
}

void TestMainFrame::splashClosesOnTheFirstCommand_data()
{
    QTest::addColumn<QString>("action");
    // Three kinds of action: from the command table, built into the frame, and from the toolbar.
    // item() finds the last by its object name as well.
    QTest::newRow("menu command") << u"actionBrowsePayers"_s;
    QTest::newRow("frame command") << u"actionTile"_s;
    QTest::newRow("toolbar button") << u"toolNextRecord"_s;
}

void TestMainFrame::splashClosesOnTheFirstCommand()
{
    QFETCH(QString, action);
    addOperator(u"Marie"_s);
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowsePayers, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    frame->show();
    QSignalSpy closed(frame.get(), &MainFrame::splashClosed);
    frame->showSplash(std::chrono::hours(1));
    QVERIFY(frame->splash());

    item(*frame, action)->trigger();
    // Compared without waiting: the splash closes while the command is being triggered.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(frame->splash(), nullptr);
    // Closing the splash does not use up the command: the payer list opens on the same trigger.
    // The other two actions do not call this factory.
    QCOMPARE(opened, action == u"actionBrowsePayers" ? 1 : 0);

    // Only the first: later commands find no splash.
    item(*frame, action)->trigger();
    QCOMPARE(closed.size(), 1);
}

void TestMainFrame::splashOpensTheOperatorListWhenThereIsNone()
{
    // No operator has been added in this test, so closing the splash runs the operator command:
    // one factory call, one child.
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowseOperators, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    frame->show();
    frame->showSplash(std::chrono::milliseconds(10));
    QTRY_VERIFY(!frame->splash());
    QCOMPARE(opened, 1);
    QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);

    // Until the operator list exists, its notice shows instead.
    auto notYet = makeFrame();
    // The first frame had a window bound and so raised no notice; the one message counted further
    // down comes from this second frame.
    notYet->show();
    notYet->showSplash(std::chrono::milliseconds(10));
    QTRY_VERIFY(!notYet->splash());
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].title, u"Operators"_s);
}

void TestMainFrame::splashLeavesTheOperatorListWithAnOperator()
{
    addOperator(u"Marie"_s);
    addOperator(u"Paul"_s);
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowseOperators, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    frame->show();
    frame->showSplash(std::chrono::milliseconds(10));
    QTRY_VERIFY(!frame->splash());
    QCOMPARE(opened, 0);
    QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
}

// --- window position ---------------------------------------------------------

void TestMainFrame::positionRestoredAfterARestart()
{
    // Numbers unlike the frame's first size, so a match can hardly come from anywhere but the
    // saved position.
    const QRect saved(37, 41, 611, 407);
    {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->setGeometry(saved);
        // The window system may apply a geometry late, so the test waits for it before close()
        // saves the position.
        QTRY_COMPARE(frame->geometry(), saved);
        QVERIFY(frame->close());
    }
    const QByteArray positions = readAll(windowPositionsPath());
    QVERIFY2(positions.contains("[Main]"), positions.constData());

    start();
    auto again = makeFrame();
    // The geometry is restored while the frame is built, before show(); the later comparison makes
    // sure that showing does not move it.
    QCOMPARE(again->geometry(), saved);
    again->show();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    QCOMPARE(again->geometry(), saved);
    QVERIFY(!again->isMaximized());
}

void TestMainFrame::exitSavesThePosition()
{
    {
        auto frame = makeFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        frame->setGeometry(QRect(12, 34, 567, 389));
        QTRY_COMPARE(frame->geometry(), QRect(12, 34, 567, 389));
        // Leaves through the menu item this time; the position has to be saved on this way out as
        // on close().
        item(*frame, u"actionExit"_s)->trigger();
        QVERIFY(!frame->isVisible());
    }
    // One reader is used for both halves of the test: the lookups after the second frame has
    // closed must see what that frame wrote.
    const IniFile positions(windowPositionsPath());
    QCOMPARE(positions.intValue(u"Main", u"X", -1), 12);
    QCOMPARE(positions.intValue(u"Main", u"Y", -1), 34);
    QCOMPARE(positions.intValue(u"Main", u"Width", -1), 567);
    QCOMPARE(positions.intValue(u"Main", u"Height", -1), 389);
    // The fallback of -1 keeps a missing entry apart from a stored 0, which here means "not
    // maximized".
    QCOMPARE(positions.intValue(u"Main", u"Maximized", -1), 0);

    // Maximized, it comes back maximized over the size it had.
    {
        auto frame = makeFrame();
        frame->showMaximized();
        QTRY_VERIFY(frame->isMaximized());
        QVERIFY(frame->close());
    }
    QCOMPARE(positions.intValue(u"Main", u"Maximized", -1), 1);
    // The width stays at the 567 saved before: maximizing changes the flag and not the size to go
    // back to.
    QCOMPARE(positions.intValue(u"Main", u"Width", -1), 567);
    auto maximized = makeFrame();
    QVERIFY(maximized->windowState() & Qt::WindowMaximized);
    maximized->show();
    QTRY_VERIFY(maximized->isMaximized());
}

void TestMainFrame::childrenKeepTheirPosition()
{
    int opened = 0;
    CommandTable table;
    table.set(Command::BrowsePayers, CountingFactory{&opened});
    auto frame = makeFrame(std::move(table));
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QPointer<QMdiSubWindow> first = frame->runCommand(Command::BrowsePayers);
    QVERIFY(first);
    first->setGeometry(25, 15, 320, 210);
    first->close();
    QTRY_VERIFY(!first);
    const IniFile positions(windowPositionsPath());
    // The section bears the procedure name, "BrowsePayers", while the frame's own is "Main";
    // windows opened by this command share one entry.
    QCOMPARE(positions.intValue(u"BrowsePayers", u"X", -1), 25);
    QCOMPARE(positions.intValue(u"BrowsePayers", u"Height", -1), 210);

    // The next payer list opens where the last one closed.
    QMdiSubWindow *second = frame->runCommand(Command::BrowsePayers);
    QCOMPARE(second->geometry(), QRect(25, 15, 320, 210));
}

void TestMainFrame::positionOffEveryScreenComesBack()
{
    IniFile positions(windowPositionsPath());
    QVERIFY(positions.setIntValue(u"Main", u"X", 9000));
    QVERIFY(positions.setIntValue(u"Main", u"Y", -7000));
    QVERIFY(positions.setIntValue(u"Main", u"Width", 500));
    QVERIFY(positions.setIntValue(u"Main", u"Height", 300));
    auto frame = makeFrame();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The size fits the screen and is kept; just the place is corrected, from 9000, -7000 to
    // somewhere inside the available area.
    QCOMPARE(frame->size(), QSize(500, 300));
    QVERIFY(area.contains(frame->geometry()));

    // Larger than the screen: made to fit.
    QVERIFY(positions.setIntValue(u"Main", u"Width", area.width() * 3));
    QVERIFY(positions.setIntValue(u"Main", u"Height", area.height() * 3));
    auto large = makeFrame();
    QVERIFY(area.contains(large->geometry()));

    // A damaged entry counts as none: the first size.
    QVERIFY(positions.setValue(u"Main", u"Width", u"wide"_s));
    auto damaged = makeFrame();
    // One damaged value is enough to give up the saved size: the height written above is not used
    // either.
    QCOMPARE(damaged->size(), dialogUnitsToPixels(QSize(528, 309), damaged->fontMetrics()));
}

// --- language ----------------------------------------------------------------

void TestMainFrame::languageIsWrittenAndTheNextStartIsEnglish()
{
    const IniFile settings(programSettingsPath());
    {
        auto frame = makeFrame();
        // A fallback of -1 means "no entry": nothing is written until the first switch, then 1 for
        // French and 0 for English.
        QCOMPARE(settings.intValue(u"Global", u"Language", -1), -1);
        switchLanguage(*frame);
        QCOMPARE(settings.intValue(u"Global", u"Language", -1), 1);
        switchLanguage(*frame);
        QCOMPARE(settings.intValue(u"Global", u"Language", -1), 0);
        switchLanguage(*frame);
        QCOMPARE(settings.intValue(u"Global", u"Language", -1), 1);
        QVERIFY(globals().languageIsFrench);
    }

    // The next start is in English with the built-in captions; the key keeps
    // the last choice.
    start();
    QVERIFY(!globals().languageIsFrench);
    QCOMPARE(globals().lookupFileName, u"English.TPS"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);
    QCOMPARE(languageSettings().regionalSettings, Language::English);
    auto frame = makeFrame();
    compareCaptions(*frame, Captions::BuiltIn);
    QCOMPARE(frame->dataDirText().left(11), u"Data Dir = "_s);
    QCOMPARE(settings.intValue(u"Global", u"Language", -1), 1);
}

void TestMainFrame::switchStateBesidesTheMenus()
{
    auto frame = makeFrame();
    QCOMPARE(languageSettings().generalHelpFile, u"T4EHelp08.chm"_s);
    QCOMPARE(globals().lookupFileName, u"English.TPS"_s);

    switchLanguage(*frame);
    // The switch carries more than captions: language flag, lookup file, regional settings, help
    // file and message table have to change together, or part of the program would stay in the
    // other language.
    QVERIFY(globals().languageIsFrench);
    QCOMPARE(globals().lookupFileName, u"French.TPS"_s);
    QCOMPARE(languageSettings().regionalSettings, Language::French);
    QCOMPARE(regionalSettingsFileName(languageSettings().regionalSettings), u"French.Env"_s);
    QCOMPARE(languageSettings().generalHelpFile, u"T4EAide08.hlp"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::French);

    switchLanguage(*frame);
    QVERIFY(!globals().languageIsFrench);
    QCOMPARE(globals().lookupFileName, u"English.TPS"_s);
    QCOMPARE(regionalSettingsFileName(languageSettings().regionalSettings), u"English.Env"_s);
    // The way back does not restore the state at the start: a new program names "T4EHelp08.chm",
    // the switch to English "T4EHelp08.hlp".
    QCOMPARE(languageSettings().generalHelpFile, u"T4EHelp08.hlp"_s);
    QCOMPARE(MessageService::instance().tableLanguage(), Language::English);
}

void TestMainFrame::statusBarPrefixes()
{
    auto frame = makeFrame();
    QString work = m_work;
    // Brought to the form the zone shows: absolute, tidied and without a final "/".
    const QString directory = QDir::cleanPath(QDir(work).absolutePath());
    QCOMPARE(frame->payerText(), u"Payer = "_s);
    QCOMPARE(frame->dataDirText(), u"Data Dir = "_s + directory);

    // The payer list writes the zone when it sets the current payer.
    SharedGlobals::instance().update([](Globals &g) {
        g.currentPayer = 3;
        g.currentPayerName = u"Boulangerie Saint-Roch"_s;
    });
    frame->showPayerName();
    QCOMPARE(frame->payerText(), u"Payer = Boulangerie Saint-Roch"_s);

    // The switch rewrites the data directory; the payer keeps its prefix until
    // the payer list writes it again.
    switchLanguage(*frame);
    QCOMPARE(frame->dataDirText(), u"Répertoire = "_s + directory);
    QCOMPARE(frame->payerText(), u"Payer = Boulangerie Saint-Roch"_s);
    frame->showPayerName();
    QCOMPARE(frame->payerText(), u"Payeur = Boulangerie Saint-Roch"_s);

    switchLanguage(*frame);
    QCOMPARE(frame->dataDirText(), u"Data Dir = "_s + directory);
    frame->showPayerName();
    QCOMPARE(frame->payerText(), u"Payer = Boulangerie Saint-Roch"_s);

    // The data-directory window writes its zone after changing G:DataPath.
    SharedGlobals::instance().update([](Globals &g) { g.dataPath = u"/srv/office/2008/"_s; });
    // Called by name through Qt's meta-object system, so the method has to stay a slot or
    // Q_INVOKABLE; a plain method would compile here and not be found.
    QMetaObject::invokeMethod(frame.get(), "showDataDirectory");
    QCOMPARE(frame->dataDirText(), u"Data Dir = /srv/office/2008"_s);
}

// With no payer current the zone holds the prefix alone, which is the
// frame's own text: the switch rewrites it as it does the data directory.
void TestMainFrame::payerZoneWithoutAPayerFollowsTheSwitch()
{
    auto frame = makeFrame();
    QCOMPARE(frame->payerText(), u"Payer = "_s);
    switchLanguage(*frame);
    QCOMPARE(frame->payerText(), u"Payeur = "_s);
    switchLanguage(*frame);
    QCOMPARE(frame->payerText(), u"Payer = "_s);

    // A payer chosen and then cleared in French leaves the French prefix,
    // which the switch back to English rewrites too.
    switchLanguage(*frame);
    CurrentPayer::set(3, u"Boulangerie Saint-Roch"_s);
    // No showPayerName() follows: after clearing, the zone has to hold the prefix and no name.
    CurrentPayer::clear();
    QCOMPARE(frame->payerText(), u"Payeur = "_s);
    switchLanguage(*frame);
    QCOMPARE(frame->payerText(), u"Payer = "_s);
}

void TestMainFrame::message15InFrenchAfterTheSwitch()
{
    auto frame = makeFrame();
    // The first "Marie"; the insert further down reuses the name and so meets the unique key.
    addOperator(u"Marie"_s);
    switchLanguage(*frame);

    // A duplicate operator name, as the operator form would store it.
    RecordStore store(currentStoreLocations());
    RecordFile *users = store.open(FileLabel::Users);
    QVERIFY(users);
    const std::optional<Record> provisional = users->primeForInsert(u"2008"_s);
    QVERIFY(provisional);
    Record same = *provisional;
    same.setText(usr::USERNAME, u"Marie"_s);
    QCOMPARE(users->update(*provisional, same).outcome, UpdateOutcome::Duplicate);
    // Takes back the provisional record of primeForInsert(), which the refused update did not turn
    // into an operator.
    users->cancelInsert(*provisional);
    store.close(FileLabel::Users);

    QVERIFY(!m_presenter->shown.isEmpty());
    const MessageRequest &shown = m_presenter->shown.last();
    QCOMPARE(shown.number, MessageId::DuplicateKey);
    QCOMPARE(shown.title, u"Erreur clé en double"_s);
    QCOMPARE(shown.text,
             u"L'ajout de cet enregistrement crée une entrée en double pour la clé: USR:KeyUserName"_s);

    // Back in English, the English text.
    switchLanguage(*frame);
    // Raised directly this time: the language of the message table is what is under test, and no
    // second duplicate is needed.
    MessageService::instance().raise(MessageId::DuplicateKey, {.message = u"USR:KeyUserName"_s});
    QCOMPARE(m_presenter->shown.last().title, u"Duplicate Key Error"_s);
}

void TestMainFrame::dataDirectoryZoneAtOpening()
{
    // A frame opened with a data directory of its own shows it, without the
    // final "/".
    SharedGlobals::instance().update([](Globals &g) { g.dataPath = u"/data/office/"_s; });
    auto frame = makeFrame();
    QCOMPARE(frame->dataDirText(), u"Data Dir = /data/office"_s);
}

// The moc output for this class is included below, because its Q_OBJECT stands in a .cpp and not
// in a header.
T4E_TEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
