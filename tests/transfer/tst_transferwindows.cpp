/*
 * Tests the windows and menu items that bring payer data in or copy it: the import of last year's
 * data, the copy between folders and the special import into the current payer. They share state
 * through SharedGlobals, which init fills anew for each test with paths in a temporary directory,
 * so a test changes it before it opens a window or runs a job. Some tests build a dialog and click
 * its buttons themselves. Others run a menu command, which returns only after its windows have
 * closed, and answer those windows from timers started beforehand.
 */
#include "core/records/demodata.h"
#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/transfer/specialimport.h"
#include "core/transfer/transferfolders.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "support/visiblewindow.h"
#include "transfer/transferfixture.h"
#include "widgets/frame/commandtable.h"
#include "widgets/selection/payerselectionwindow.h"
#include "widgets/services/browsemodel.h"
#include "widgets/transfer/copyfoldersdialog.h"
#include "widgets/transfer/prioryeardialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The windows drawn into PNG files beside the test's build, to be looked at.
void saveLook(QWidget &window, const QString &name)
{
    // The events are handled before the grab so that the picture shows the window laid out. The
    // window stays open afterwards, and priorYearWindow depends on that.
    window.show();
    QCoreApplication::processEvents();
    const QString folder = qEnvironmentVariable("T4E_TEST_BINARY_DIR", QDir::tempPath()) + u"/looks"_s;
    QDir().mkpath(folder);
    // A failed QVERIFY leaves only this helper: the test counts as failed, but its next lines
    // still run.
    QVERIFY(window.grab().save(folder + u'/' + name + u".png"_s));
}

// The interface in French, as the language switch leaves it for the
// windows that open next.
bool switchToFrench()
{
    // The flag in the globals and the installed translations are two separate things, and both
    // have to be set before a window is built. The reset in init replaces the flag, and cleanup
    // puts the English translations back. The result is false when nothing was installed.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    return installWindowTranslations(Language::French) > 0;
}

// Acts on the first window of class Window once it shows, as a user would;
// the watch ends with the returned timer.
template <typename Window> std::unique_ptr<QTimer> whenShown(std::function<void(Window &)> act)
{
    // The command under test blocks in the event loop of its own window, where a timer still
    // fires; hence the polling. Start the watch before the command and keep the returned pointer
    // until the command is done, since destroying the timer ends the watch.
    auto watch = std::make_unique<QTimer>();
    watch->setInterval(20);
    QTimer *timer = watch.get();
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (Window *window = test::visibleWindow<Window>()) {
            // Stopped before acting, because act can start an event loop of its own, for instance
            // with a click that opens the next window. The timer would fire again in there and act
            // twice.
            timer->stop();
            act(*window);
        }
    });
    watch->start();
    return watch;
}

// The payers of the data directory `folder`, by name, each with its
// counters and the number of its recipients: "Name 2/1/2".
QStringList payersIn(const QString &folder)
{
    // The list is empty when either file cannot be opened. Payers come in the order of KeyAutoInc,
    // so a test can pick one by position. The rows are counted in a walk of their own, apart from
    // the counters, and a disagreement shows in the text: 1/0/1 is one recipient on file, no slip
    // to print, one row found.
    RecordStore store(dataDirectoryLocations(globals(), folder));
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *slips = payers ? store.open(FileLabel::Employee) : nullptr;
    QStringList result;
    if (!slips)
        return result;
    payers->walk(*payers->layout().key(u"KeyAutoInc"), {}, [&](const Record &payer) {
        qint64 rows = 0;
        slips->walk(*slips->layout().key(u"KeyPayer"), {payer.number(pyr::AUTOINC)}, [&](const Record &) {
            ++rows;
            return true;
        });
        result << u"%1 %2/%3/%4"_s.arg(payer.clippedText(pyr::SLIPNAME_01))
                      .arg(payer.number(pyr::NUMBERONFILE))
                      .arg(payer.number(pyr::NUMBERSLIPST4E))
                      .arg(rows);
        return true;
    });
    return result;
}

// The caption of the label standing for `entry`.
QString captionOf(const QWidget &window, const QWidget *entry)
{
    // The buddy is the entry that gets the focus from the label's shortcut key, so this checks
    // that link along with the text. An entry without such a label gives an empty caption.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->buddy() == entry)
            return label->text();
    }
    return {};
}

QStringList titles(const test::RecordingPresenter &presenter)
{
    QStringList shown;
    for (const MessageRequest &message : presenter.shown)
        shown << message.title;
    return shown;
}

} // namespace

class TestTransferWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void priorYearWindow();
    void priorYearFolderDefaultsToTheDataDirectory_data();
    void priorYearFolderDefaultsToTheDataDirectory();
    void copyWindow_data();
    void copyWindow();
    void copyWindowInFrench();
    void priorYearWindowInFrench();
    void menuItemsRunTheTransfers();
    void copySelectionListsTheFromFolder();
    void jobsRefuseWithoutOperatorOrPayer_data();
    void jobsRefuseWithoutOperatorOrPayer();

private:
    // Owns the directory on disk: replacing it in init deletes the former one with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
};

void TestTransferWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The final "/" is part of the value, since file names are appended to these paths without a
    // separator.
    m_data = m_dir->filePath(u"data/"_s);
    QDir().mkpath(m_data);
    QDir().mkpath(m_dir->filePath(u"work"_s));
    QDir().mkpath(m_dir->filePath(u"config"_s));
    Globals values;
    values.programDir = m_dir->filePath(u"work/"_s);
    values.dataPath = m_data;
    values.fileParent = m_data + u"T4EP080.TPS"_s;
    values.fileChild = m_data + u"T4EC080.TPS"_s;
    values.settingsDir = m_dir->filePath(u"config/"_s);
    // A new Globals drops the operator, the current payer and the language an earlier test may
    // have set. Tests that need an operator or a payer set them afterwards.
    SharedGlobals::instance().reset(values);
}

void TestTransferWindows::cleanup()
{
    // Qt Test calls this after a failed test as well, so French texts do not carry over into the
    // next one.
    installWindowTranslations(Language::English);
}

// "From" starts at the folder of the settings with its "/"; Continue
// writes it back, says "No Data Available" and stays open while last
// year's payer file is missing; then closes with the options as one byte.
void TestTransferWindows::priorYearWindow()
{
    const QString lastYear = m_dir->filePath(u"2007"_s); // no final "/"
    QDir().mkpath(lastYear);
    // Written before the dialog is built, because the dialog fills its "From" entry on
    // construction.
    IniFile settings(settingsFilePath(globals().settingsDir, sharedSettingsFileName));
    QVERIFY(settings.setValue(u"Initialization", u"DataPathT4E07", lastYear));

    test::RecordingPresenter presenter;
    PriorYearDialog dialog;
    QCOMPARE(dialog.fromEntry()->text(), lastYear + u'/');
    QCOMPARE(dialog.toEntry()->text(), m_data);
    QVERIFY(dialog.toEntry()->isReadOnly());
    for (QCheckBox *option : {dialog.yearOption(), dialog.moneyOption(), dialog.emptySlipsOption()})
        QVERIFY(option->isChecked());
    saveLook(dialog, u"prior-year-window"_s);

    dialog.continueButton()->click();
    QCOMPARE(titles(presenter), QStringList{u"No Data Available"_s});
    QCOMPARE(presenter.shown.first().icon, MessageIcon::Question);
    // The dialog was shown by saveLook above; without that call this check would fail.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    const QString other = m_dir->filePath(u"other"_s);
    QDir().mkpath(other);
    QVERIFY(test::makePriorYearFolder(other, globals().programDir));
    dialog.fromEntry()->setText(other);
    dialog.moneyOption()->setChecked(false);
    dialog.continueButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.choice().from, other + u'/');
    // The money option is off, so its bit is missing and the other two, 1 and 4, make 5.
    QCOMPARE(int(dialog.choice().options), 1 + 4);
    // A new IniFile on the same path reads the file again, which shows that Continue wrote the
    // folder out, with the "/" added.
    QCOMPARE(IniFile(settings.path()).value(u"Initialization", u"DataPathT4E07"), other + u'/');
}

void TestTransferWindows::priorYearFolderDefaultsToTheDataDirectory_data()
{
    QTest::addColumn<bool>("keyWritten");
    QTest::newRow("no DataPathT4E07") << false;
    QTest::newRow("DataPathT4E07 empty") << true;
}

void TestTransferWindows::priorYearFolderDefaultsToTheDataDirectory()
{
    QFETCH(bool, keyWritten);
    if (keyWritten) {
        // Written as plain bytes, so that the key stands there with nothing after it; this must
        // count the same as a missing key. The block closes the file before the dialog reads it.
        QFile settings(settingsFilePath(globals().settingsDir, sharedSettingsFileName));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Initialization]\r\nDataPathT4E07=\r\n");
    }
    PriorYearDialog dialog;
    QCOMPARE(dialog.fromEntry()->text(), m_data);
}

void TestTransferWindows::copyWindow_data()
{
    QTest::addColumn<bool>("sourceHasPayers");
    QTest::addColumn<bool>("sameFolders");
    QTest::addColumn<int>("answer"); // to "From = To"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");

    // Ok in the answer column means that no answer is queued, as no question is expected in that
    // row.
    QTest::newRow("no payer file in From")
        << false << false << int(MessageButton::Ok) << QStringList{u"No Data Available"_s} << false;
    QTest::newRow("From = To, No") << true << true << int(MessageButton::No) << QStringList{u"From = To"_s}
                                   << false;
    QTest::newRow("From = To, Yes") << true << true << int(MessageButton::Yes) << QStringList{u"From = To"_s}
                                    << true;
    QTest::newRow("two folders") << true << false << int(MessageButton::Ok) << QStringList{} << true;
}

void TestTransferWindows::copyWindow()
{
    QFETCH(bool, sourceHasPayers);
    QFETCH(bool, sameFolders);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    if (sourceHasPayers) {
        // Opening for writing creates the file with no bytes in it. That is enough here: the
        // window accepts the folder without a payer to read.
        QFile payers(m_data + u"T4EP080.TPS"_s);
        QVERIFY(payers.open(QIODevice::WriteOnly));
    }
    test::RecordingPresenter presenter;
    // Queued before the click, because the question is asked and answered while the click is still
    // being handled.
    if (answer != int(MessageButton::Ok))
        presenter.answers.push_back(MessageButton(answer));
    CopyFoldersDialog dialog;
    QCOMPARE(dialog.fromEntry()->text(), m_data);
    QCOMPARE(dialog.toEntry()->text(), m_data);
    if (!sameFolders)
        dialog.toEntry()->setText(m_dir->filePath(u"elsewhere"_s));
    // Shown first, so that isVisible further down tells a dialog that closed from one that stayed
    // open.
    dialog.show();
    dialog.continueButton()->click();
    QCOMPARE(titles(presenter), messages);
    if (sameFolders) {
        QCOMPARE(presenter.shown.first().defaultButton, MessageButton::No);
        QCOMPARE(presenter.shown.first().buttons,
                 (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
    }
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted)
        QCOMPARE(dialog.folders().to, sameFolders ? m_data : m_dir->filePath(u"elsewhere/"_s));
    // After a refusal the focus is on the browse button of "From", whether the folder had no data
    // or the answer was No.
    if (!accepted)
        QCOMPARE(dialog.focusWidget(), dialog.fromBrowseButton());
}

void TestTransferWindows::copyWindowInFrench()
{
    QVERIFY(switchToFrench());
    test::RecordingPresenter presenter;
    CopyFoldersDialog dialog;
    QCOMPARE(dialog.windowTitle(), u"Transférer données"_s);
    QCOMPARE(dialog.continueButton()->text(), u"&Continuer"_s);
    QCOMPARE(dialog.cancelButton()->text(), u"Annuler"_s);
    QCOMPARE(captionOf(dialog, dialog.fromEntry()), u"  De:"_s);
    QCOMPARE(captionOf(dialog, dialog.toEntry()), u"  À:"_s);
    saveLook(dialog, u"copy-window-fr"_s);
    // Both entries hold the data directory here, and it has no payer file. The single message
    // shows that missing data is reported before the question about equal folders.
    dialog.continueButton()->click();
    QCOMPARE(titles(presenter), QStringList{u"Aucune donnée disponible"_s});
}

void TestTransferWindows::jobsRefuseWithoutOperatorOrPayer_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("copy without an operator") << int(Command::CopyPayerData) << u"Operator Required"_s;
    QTest::newRow("special import without a payer") << int(Command::ImportSpecialData) << u"Payer Required"_s;
}

// The menu items run their jobs (no "not available yet" notice), which end
// with their message before any window opens.
void TestTransferWindows::jobsRefuseWithoutOperatorOrPayer()
{
    QFETCH(int, command);
    QFETCH(QString, message);
    test::RecordingPresenter presenter;
    // Compared again after the run: a window that was opened and left behind would raise the
    // number.
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    const CommandTable table = defaultCommandTable();
    // This command is only looked up. It would open its window and wait for an answer, which
    // menuItemsRunTheTransfers provides.
    QVERIFY(table.contains(Command::ImportPriorYear));
    QCOMPARE(table.run({Command(command), 0, u"Transfer"_s, nullptr}), nullptr);
    QCOMPARE(titles(presenter), QStringList{message});
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
}

// The prior-year window keeps its English texts in a French interface; its
// message follows the interface language.
void TestTransferWindows::priorYearWindowInFrench()
{
    QVERIFY(switchToFrench());
    test::RecordingPresenter presenter;
    PriorYearDialog dialog;
    QCOMPARE(dialog.windowTitle(), u"Transfer Prior Year's Data"_s);
    QCOMPARE(QStringList({dialog.yearOption()->text(), dialog.moneyOption()->text(),
                          dialog.emptySlipsOption()->text()}),
             QStringList({u"  Set tax year 2007 and prior to 2008?"_s,
                          u"  Set 2007 and prior financial data to zero?"_s,
                          u"  Delete employees with no financial data?"_s}));
    QCOMPARE(captionOf(dialog, dialog.fromEntry()), u"&From"_s);
    QCOMPARE(captionOf(dialog, dialog.toEntry()), u"&To"_s);
    QCOMPARE(dialog.continueButton()->text(), u"&Continue"_s);
    QCOMPARE(dialog.cancelButton()->text(), u"Cancel"_s);
    dialog.continueButton()->click(); // the data directory holds no last year's files
    QCOMPARE(titles(presenter), QStringList{u"Aucune donnée disponible"_s});
    // The message holds both lines of its text in one string, with a bar where the line breaks.
    QCOMPARE(presenter.shown.first().text,
             u"Le répertoire « de » que  vous avez choisi|ne contient aucune donnée à transférer."_s);
}

// The three menu items from their windows to what they write: last year's
// folder chosen and continued, then the copy of those payers into another
// directory through the selection, then a line of "Vesker.prn" into the
// current payer.
void TestTransferWindows::menuItemsRunTheTransfers()
{
    QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u"/English.TPS"_s,
                globals().programDir + u"English.TPS"_s);
    const QString lastYear = m_dir->filePath(u"2007/"_s);
    QDir().mkpath(lastYear);
    QVERIFY(test::makePriorYearFolder(lastYear, globals().programDir));
    const CommandTable table = defaultCommandTable();
    test::RecordingPresenter presenter;
    {
        // The watch shares a block with its command and ends with it, so it cannot act on a window
        // of a later step.
        const auto answer = whenShown<PriorYearDialog>([&](PriorYearDialog &dialog) {
            dialog.fromEntry()->setText(lastYear);
            dialog.continueButton()->click();
        });
        QCOMPARE(table.run({Command::ImportPriorYear, 0, u"Import 2007 Data"_s, nullptr}), nullptr);
    }
    // All options on: the slips not printed last year are left out, and a
    // 2007 payer's slips lose their amounts, so they are not to print.
    const QStringList imported = {u"Filed 2007 1/0/1"_s, u"Current 2008 1/1/1"_s, u"Old 2005 0/0/0"_s,
                                  u"Next 2009 1/1/1"_s};
    // "Old 2005 0/0/0" shows that a payer is brought over even when no recipient comes with it.
    QCOMPARE(payersIn(m_data), imported);

    const QString elsewhere = m_dir->filePath(u"elsewhere/"_s);
    QDir().mkpath(elsewhere);
    SharedGlobals::instance().update([](Globals &g) { g.user = 1; });
    {
        // One command opens the two windows in turn, so both watches are set before it starts.
        // Each looks only for its own window class and waits until that one shows.
        const auto folders = whenShown<CopyFoldersDialog>([&](CopyFoldersDialog &dialog) {
            dialog.toEntry()->setText(elsewhere);
            dialog.continueButton()->click();
        });
        const auto selection = whenShown<PayerSelectionWindow>([](PayerSelectionWindow &window) {
            window.act(SelectionAction::TagAll);
            window.act(SelectionAction::Continue);
        });
        QCOMPARE(table.run({Command::CopyPayerData, 0, u"Copy Payer Data"_s, nullptr}), nullptr);
    }
    // The size and the contains checks together ask for the same payers in any order; the copy
    // need not keep their sequence.
    QCOMPARE(payersIn(elsewhere).size(), imported.size());
    for (const QString &payer : imported)
        QVERIFY2(payersIn(elsewhere).contains(payer), qPrintable(payersIn(elsewhere).join(u", "_s)));
    QCOMPARE(payersIn(m_data), imported); // the source is left as it was

    QFile file(globals().programDir + kSpecialImportFileName.toString());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 121 is the width of all columns before the amounts: 30 + 38 + 20 + 6 + 12 + 15. Each amount
    // is right-aligned in 15, so box 17 ends at column 136 and box 22 at 151.
    file.write(u"Videzari, Derar"_s.leftJustified(121).toLatin1() + "       1,250.00         125.00\r\n");
    file.close();
    SharedGlobals::instance().update([](Globals &g) { g.currentPayer = 3; }); // "Old 2005"
    QCOMPARE(table.run({Command::ImportSpecialData, 0, u"Import Special Data"_s, nullptr}), nullptr);
    // Payer 3 stands third in the KeyAutoInc order, hence at(2). Its 0/0/0 becomes 1/1/1, as the
    // new recipient has amounts and so a slip to print.
    QCOMPARE(payersIn(m_data).at(2), u"Old 2005 1/1/1"_s);
    // None of the three jobs may leave a message. The special line has its comma, and its blank
    // SIN counts as none given, not as a bad one.
    QVERIFY2(presenter.shown.isEmpty(), qPrintable(titles(presenter).join(u", "_s)));
}

// The copy's payer selection lists the payers of the folder it copies
// from, not those of the current data directory, and its picks are read
// from there.
void TestTransferWindows::copySelectionListsTheFromFolder()
{
    const QString from = m_dir->filePath(u"from/"_s);
    QDir().mkpath(from);
    SharedGlobals::instance().update([](Globals &g) { g.user = 1; });
    {
        // "Current Ltd" is put into the current data directory to be missed: it would turn up in
        // the list if the window read the wrong folder. The block closes both stores before the
        // window opens.
        RecordStore current(currentStoreLocations());
        RecordFile *payers = current.open(FileLabel::Payer);
        QVERIFY(payers);
        Record payer(payers->layout());
        applyStartingValues(payer, u"2008"_s);
        payer.setText(pyr::SLIPNAME_01, u"Current Ltd");
        QVERIFY(payers->insert(payer));
        RecordStore source(dataDirectoryLocations(globals(), from));
        QVERIFY(makeDemoData(source, {.payers = 2, .recipientsPerPayer = 1, .seed = 4}, u"2008"_s).ok);
    }
    test::RecordingPresenter presenter;
    std::unique_ptr<PayerSelectionWindow> window(
        PayerSelectionWindow::open(job::CopyPayerData, false, dataDirectoryLocations(globals(), from)));
    QVERIFY(window);
    window->show();
    QCoreApplication::processEvents();
    QStringList names;
    for (int row = 0; row < window->model().rowCount(); ++row)
        names << window->model().index(row, 1).data().toString().trimmed();
    QCOMPARE(names.size(), 2);
    QVERIFY2(!names.contains(u"Current Ltd"_s), qPrintable(names.join(u", "_s)));
    saveLook(*window, u"copy-selection"_s);
    window->act(SelectionAction::TagAll);
    window->actionButton(SelectionAction::Continue)->click();
    QCOMPARE(window->result(), 2);
    // A store opened anew on the "From" folder, so the picks have to be found there and not in the
    // window's memory.
    RecordStore source(dataDirectoryLocations(globals(), from));
    QStringList chosen;
    // The picks are asked for under operator 1, set in the globals above, and under the same job
    // the window was opened with.
    QVERIFY(forEachSelectedPayer(source, 1, job::CopyPayerData, [&](const Record &, const Record &payer) {
        chosen << payer.clippedText(pyr::SLIPNAME_01);
        return true;
    }));
    // Only the names from the window are sorted, since its rows may stand in another order. The
    // picks are compared as they come, so they must arrive sorted by name.
    std::sort(names.begin(), names.end());
    QCOMPARE(chosen, names);
    QVERIFY(presenter.shown.isEmpty());
}

T4E_TEST_MAIN(TestTransferWindows)
#include "tst_transferwindows.moc"
