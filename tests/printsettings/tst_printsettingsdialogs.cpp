/*
 * Drives the windows for form printing, label printing and label alignment through their own
 * widgets, and compares what they show, the messages they raise, the answers they give and the
 * exact bytes of the settings file. Qt Test runs init and cleanup around each test and each data
 * row, so a test begins in English with no settings file and an empty message list. A typical test
 * writes a settings section, builds a window, clicks or types, presses Continue or Cancel, then
 * checks the outcome and the file. A script installed by the test answers in place of the printer
 * set-up, and a recording presenter collects messages.
 */
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/printsettings/formprintsettingsdialog.h"
#include "widgets/printsettings/labelalignmentdialog.h"
#include "widgets/printsettings/labelprintsettingsdialog.h"
#include "widgets/printsettings/printerpanel.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/help.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Both types are used as columns of the data tables. QTest::addColumn and QFETCH pass values by
// metatype, so the types have to be known there.
Q_DECLARE_METATYPE(t4e::Language)
Q_DECLARE_METATYPE(t4e::LabelCode)

namespace {

// Handed to the windows as the printer to use when the settings name none. A saved Printer key
// wins over it, as the test with the printer "Front" shows, and without one Continue writes this
// name to the file.
const QString kDefaultPrinter = QStringLiteral("Office Laser");

// findChildren walks the object tree depth first, in the order of each parent's child list. The
// expected lists in the tests therefore depend on the order in which the window creates and
// parents its groups, not on their place on the screen.
QStringList groupTitles(const QWidget &window)
{
    QStringList titles;
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        titles << group->title();
    return titles;
}

// Takes QPushButton only, so the check boxes for copies stay out of the list. The order is again
// that of the object tree, and the texts keep their "&" mnemonic marks.
QStringList buttonTexts(const QWidget &window)
{
    QStringList texts;
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

// The prompts of the printer's current selection, top to bottom.
QStringList selectionPrompts(const PrinterPanel &panel)
{
    QStringList prompts;
    for (const QLineEdit *entry : {panel.printerEntry(), panel.trayEntry(), panel.paperEntry()}) {
        // The label window has no paper entry and returns null for it, which is why its list of
        // prompts has two items and that of the form window three.
        if (!entry)
            continue;
        // The prompt is found through the layout, since the entry holds no link to it. The entry
        // must be a field of the QFormLayout on its own parent widget, and its label a QLabel,
        // because both casts are dereferenced as they come. The const_cast is there only because
        // labelForField takes a non-const widget.
        const auto *rows = qobject_cast<QFormLayout *>(entry->parentWidget()->layout());
        prompts << qobject_cast<QLabel *>(rows->labelForField(const_cast<QLineEdit *>(entry)))->text();
    }
    return prompts;
}

} // namespace

// The three print-settings windows on the offscreen platform, in both
// interface languages: what they show, what Continue writes and refuses,
// what Cancel leaves.
class TestPrintSettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test does not run a slot whose name ends in _data as a test. This one serves as the
    // shared table: the one-line _data slots forward to it, and each such test runs once in
    // English and once in French.
    void languages_data();
    void slipTexts_data() { languages_data(); }
    void slipTexts();
    void slipFirstUse_data() { languages_data(); }
    void slipFirstUse();
    void reopenedAfterChoosingTrayOne();
    void summaryListSwitchesPaperAndTray_data() { languages_data(); }
    void summaryListSwitchesPaperAndTray();
    void noCopyRefused_data() { languages_data(); }
    void noCopyRefused();
    void cancelWritesNothing();
    void continueWritesTheEightKeys();
    void disabledGovernmentAloneAccepted();
    void unwritableSettingsKeepTheWindowOpen_data() { languages_data(); }
    void unwritableSettingsKeepTheWindowOpen();
    void printerSetUpCancelledChangesNothing();
    void endsOnceThroughTheCallback();

    void labelTexts_data() { languages_data(); }
    void labelTexts();
    void labelRefusal_data();
    void labelRefusal();
    void labelKeys_data();
    void labelKeys();
    void labelStockChangeResetsTray();

    void alignmentTexts_data() { languages_data(); }
    void alignmentTexts();
    void alignmentAnswers_data();
    void alignmentAnswers();
    void alignmentClosedIsCancel();

private:
    // One folder serves the whole run and is deleted with the test object. Files in it would carry
    // over from test to test if init did not remove them.
    QTemporaryDir m_config;
    // Made anew for each test or data row, so the counts of shown messages start at zero. The
    // windows are not handed it; tests read its list to see what a window tried to tell the user.
    std::unique_ptr<test::RecordingPresenter> m_presenter;

    static void useLanguage(Language language);
    static QByteArray settingsBytes();
    static void writeSettings(const QByteArray &bytes);
};

void TestPrintSettingsDialogs::initTestCase()
{
    QVERIFY(m_config.isValid());
    // Must happen before the first window or settings path is used. The directory is stored with
    // its closing slash.
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_config.path() + u'/'; });
}

void TestPrintSettingsDialogs::init()
{
    // Removing the settings gives each data row the first-use state. Without it a French row would
    // open with what the English row had just saved.
    QFile::remove(programSettingsPath());
    QFile::remove(windowPositionsPath());
    useLanguage(Language::English);
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

void TestPrintSettingsDialogs::cleanup()
{
    // A script can hold a reference to a local variable of the test, as the one collecting into
    // offered does. Cleanup also runs after a failed test, so the script is dropped here before
    // anything could call it with that variable gone.
    setPrinterScript({});
    m_presenter.reset();
    useLanguage(Language::English);
}

void TestPrintSettingsDialogs::useLanguage(Language language)
{
    applyStartLanguage();
    // The flag is set to English before switchLanguage is called, so the switch to French starts
    // from the same state whatever the last test left. Leaving this out would make the result
    // depend on the order of the tests.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
    if (language == Language::French)
        switchLanguage();
}

QByteArray TestPrintSettingsDialogs::settingsBytes()
{
    QFile file(programSettingsPath());
    // The marker text tells a missing file from an empty one. A test that starts without a file
    // and expects no write would thus notice even an empty file being created.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void TestPrintSettingsDialogs::writeSettings(const QByteArray &bytes)
{
    QFile file(programSettingsPath());
    // QVERIFY and QCOMPARE return from the function they stand in, so a failure here is recorded
    // but ends only this helper, not the calling test. The file closes when the helper returns, so
    // the bytes are on disk before a window reads them.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestPrintSettingsDialogs::languages_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << Language::English;
    QTest::newRow("French") << Language::French;
}

// --- slips and the other government forms --------------------------------

void TestPrintSettingsDialogs::slipTexts()
{
    QFETCH(Language, language);
    const bool french = language == Language::French;
    useLanguage(language);
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    QCOMPARE(window.windowTitle(), u"Printing T4E Slips"_s);
    QCOMPARE(groupTitles(window), french ? QStringList({u"Formulaire de données"_s, u"Copies à imprimer"_s,
                                                        u"Imprimante"_s, u"Sélection courante"_s})
                                         : QStringList({u"Form data"_s, u"Copies to print"_s, u"Printer"_s,
                                                        u"Current selection"_s}));
    QStringList copies;
    // Relies on the CopySet values running from 0 to kCopySetCount - 1 in the order of the
    // expected texts. Reordering the enum would change both this list and the meaning of the loops
    // over the boxes.
    for (int i = 0; i < kCopySetCount; ++i)
        copies << window.copyBox(CopySet(i))->text();
    QCOMPARE(copies,
             french
                 ? QStringList({u"Gouvernement"_s, u"Bénéficiaire"_s, u"Payeur"_s, u"Bureau"_s, u"Autre"_s})
                 : QStringList({u"Government"_s, u"Employee"_s, u"Payer"_s, u"Office"_s, u"Extra"_s}));
    QCOMPARE(buttonTexts(window),
             french ? QStringList({u"&Sélectionner une autre"_s, u"&Continuer"_s, u"&Annuler"_s})
                    : QStringList({u"&Select a Different One"_s, u"&Continue"_s, u"Cancel"_s}));
    QCOMPARE(selectionPrompts(*window.printerPanel()),
             french ? QStringList({u"Imprimante"_s, u"Bac à papier"_s, u"Papier est"_s})
                    : QStringList({u"Printer"_s, u"Paper tray"_s, u"Paper used is"_s}));
    QCOMPARE(helpTopicOf(window.copyBox(CopySet::Payer)), u"Overview.htm"_s);
    // The other kinds keep their English titles too.
    QCOMPARE(FormPrintSettingsDialog(FormCode::T4Summary, {}).windowTitle(), u"Printing T4 Summary Forms"_s);
    // A temporary window built with an empty printer name is enough here, as only its title is
    // read.
    QCOMPARE(FormPrintSettingsDialog(FormCode::ConsentForms, {}).windowTitle(), u"Printing Consent Forms"_s);
}

void TestPrintSettingsDialogs::slipFirstUse()
{
    // No settings are written first, so this pins the defaults: no copy ticked, plain paper,
    // automatic tray and the printer passed to the constructor.
    QFETCH(Language, language);
    const bool french = language == Language::French;
    useLanguage(language);
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    window.show();
    DropDownList *list = window.formTypeList();
    QCOMPARE(list->count(), 2);
    // The current entry is the second of the two, index 1. In the settings file form types count
    // from 1, so the same entry is stored as FormType=2.
    QCOMPARE(list->currentText(), french ? u"Papier ordinaire-Laser"_s : u"Laser-Plain Paper"_s);
    QCOMPARE(list->itemText(0), french ? u"Gouvernement-Laser"_s : u"Laser-Government"_s);
    // Shown as read-only: the list takes no click and no focus.
    QVERIFY(list->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(list->focusPolicy(), Qt::NoFocus);
    for (int i = 0; i < kCopySetCount; ++i) {
        QVERIFY(!window.copyBox(CopySet(i))->isChecked());
        // For slips, Government is the one box that cannot be ticked. For the T4 Summary it is the
        // other way round: Government is enabled and Employee is not.
        QCOMPARE(window.copyBox(CopySet(i))->isEnabled(), CopySet(i) != CopySet::Government);
    }
    const PrinterPanel *printer = window.printerPanel();
    QCOMPARE(printer->printerEntry()->text(), kDefaultPrinter);
    QCOMPARE(printer->trayEntry()->text(), french ? u"Choix automatique"_s : u"Auto select"_s);
    QCOMPARE(printer->paperEntry()->text(), french ? u"Blanc-Format lettre"_s : u"Letter - White"_s);
    QVERIFY(printer->printerEntry()->isReadOnly() && printer->trayEntry()->isReadOnly());
}

void TestPrintSettingsDialogs::reopenedAfterChoosingTrayOne()
{
    // The script ignores the current choice and answers with another printer and tray 1, which the
    // panel shows as "Upper tray".
    setPrinterScript([](const PrinterChoice &) { return PrinterChoice{u"Back-Office"_s, 1}; });
    {
        // The inner scope destroys the first window before the second is built, so what the second
        // shows must come from what was stored and not from a window still alive.
        FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
        window.show();
        window.printerPanel()->selectButton()->click();
        QCOMPARE(window.printerPanel()->trayEntry()->text(), u"Upper tray"_s);
        // One copy has to be ticked, or Continue would refuse and nothing would be saved.
        window.copyBox(CopySet::Employee)->click();
        window.continueButton()->click();
        QCOMPARE(window.outcome(), FormOutcome::Completed);
    }
    FormPrintSettingsDialog again(FormCode::T4ESlips, kDefaultPrinter);
    QCOMPARE(again.printerPanel()->trayEntry()->text(), u"Upper tray"_s);
    QCOMPARE(again.printerPanel()->printerEntry()->text(), u"Back-Office"_s);
    QVERIFY(again.copyBox(CopySet::Employee)->isChecked());
    // Its position was kept for the next time as well.
    QVERIFY(IniFile(windowPositionsPath()).intValue(u"FnSelectPrinter", u"Width", 0) > 0);
}

void TestPrintSettingsDialogs::summaryListSwitchesPaperAndTray()
{
    // Follows the tray through a change of form type. The saved tray 2 shows on opening, choosing
    // the other entry resets it to automatic, a tray picked by hand survives choosing the same
    // entry again, and a real change resets it once more.
    QFETCH(Language, language);
    const bool french = language == Language::French;
    useLanguage(language);
    writeSettings("[T4 summary]\nFormType=1\nPaperTray=2\nGovt=1\n");
    const QString government = french ? u"Gouvernement - lettre"_s : u"Letter - Government"_s;
    const QString white = french ? u"Blanc-Format lettre"_s : u"Letter - White"_s;
    const QString autoSelect = french ? u"Choix automatique"_s : u"Auto select"_s;
    const QString upper = french ? u"Tiroir du haut"_s : u"Upper tray"_s;

    FormPrintSettingsDialog window(FormCode::T4Summary, kDefaultPrinter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PrinterPanel *printer = window.printerPanel();
    // Opening is no change: the saved tray stays.
    QCOMPARE(printer->trayEntry()->text(), french ? u"Tiroir du bas"_s : u"Lower tray"_s);
    QCOMPARE(printer->paperEntry()->text(), government);
    QVERIFY(window.copyBox(CopySet::Government)->isEnabled());
    QVERIFY(!window.copyBox(CopySet::Employee)->isEnabled());

    DropDownList *list = window.formTypeList();
    list->setFocus();
    // Moves the list from its first entry to its second. choice() counts from 1, so FormType=1
    // from the file becomes 2, and paper and tray follow.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->choice(), 2);
    QCOMPARE(printer->paperEntry()->text(), white);
    QCOMPARE(printer->trayEntry()->text(), autoSelect);

    // The entry in effect picked again keeps a tray chosen since.
    setPrinterScript([](const PrinterChoice &current) { return PrinterChoice{current.printerName, 1}; });
    printer->selectButton()->click();
    QCOMPARE(printer->trayEntry()->text(), upper);
    // The signal carries the index, counted from 0, so 1 names the entry already in effect, whose
    // choice() is 2. Resetting the tray on each activation, without comparing with the current
    // choice, would lose the upper tray here.
    emit list->activated(1);
    QCOMPARE(printer->trayEntry()->text(), upper);

    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->choice(), 1);
    QCOMPARE(printer->paperEntry()->text(), government);
    QCOMPARE(printer->trayEntry()->text(), autoSelect);

    // Accepted without ticking anything, because Govt=1 came from the file. The form type is back
    // at 1, but the tray is written as 265, the automatic one, instead of the 2 it had at the
    // start.
    window.continueButton()->click();
    const IniFile settings(programSettingsPath());
    QCOMPARE(settings.intValue(u"T4 summary", u"FormType", 0), 1);
    QCOMPARE(settings.intValue(u"T4 summary", u"PaperTray", 0), 265);
}

void TestPrintSettingsDialogs::noCopyRefused()
{
    QFETCH(Language, language);
    useLanguage(language);
    // At this point there is no settings file, so the marker "(no file)" is what must still come
    // back after the refusal.
    const QByteArray before = settingsBytes();
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    QSignalSpy ended(&window, &SettingsDialog::ended);
    window.show();
    window.continueButton()->click();
    QCOMPARE(m_presenter->shown.size(), 1);
    const MessageRequest &shown = m_presenter->shown.first();
    if (language == Language::French) {
        QCOMPARE(shown.title, u"Renseignements requis manquants"_s);
        // The bar is part of the text as the presenter receives it, so it belongs in the
        // comparison.
        QCOMPARE(shown.text, u"Vous devez choisir au moins une|copie afin d'imprimer des formulaires."_s);
    } else {
        QCOMPARE(shown.title, u"Required Information Missing"_s);
        QCOMPARE(shown.text, u"In order to print forms, you must|choose at least one copy to print."_s);
    }
    QCOMPARE(shown.icon, MessageIcon::Information);
    QVERIFY(window.isVisible());
    // A refusal is not an ending: the outcome stays Open and the ended signal is not sent, so the
    // user can tick a copy and press Continue again.
    QCOMPARE(window.outcome(), FormOutcome::Open);
    QCOMPARE(ended.count(), 0);
    QCOMPARE(settingsBytes(), before);
}

void TestPrintSettingsDialogs::cancelWritesNothing()
{
    writeSettings("[T4E slips]\nRcpt=1\n");
    const QByteArray before = settingsBytes();
    setPrinterScript([](const PrinterChoice &) { return PrinterChoice{u"Elsewhere"_s, 4}; });
    // Runs once with the Cancel button and once by closing the window. Both passes begin with the
    // same file, since the first one must leave it untouched.
    for (const bool byCancel : {true, false}) {
        FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
        QSignalSpy ended(&window, &SettingsDialog::ended);
        window.show();
        // Changes a copy and the printer before leaving, so that a window writing its values on
        // the way out would alter the bytes.
        window.copyBox(CopySet::Payer)->click();
        window.printerPanel()->selectButton()->click();
        if (byCancel)
            window.cancelButton()->click();
        else
            window.close();
        QCOMPARE(window.outcome(), FormOutcome::Cancelled);
        QCOMPARE(ended.count(), 1);
        // The outcome is the first argument of the first emission that the spy recorded.
        QCOMPARE(ended.first().first().value<FormOutcome>(), FormOutcome::Cancelled);
        QCOMPARE(settingsBytes(), before);
    }
}

void TestPrintSettingsDialogs::continueWritesTheEightKeys()
{
    // The foreign section and the unknown key TheirNote check that saving merges into the file and
    // does not rewrite it from scratch.
    writeSettings("[Global]\nPreviewFormsT4E=0\n\n[T4E slips]\nTheirNote=kept\n");
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    QSignalSpy ended(&window, &SettingsDialog::ended);
    window.show();
    window.copyBox(CopySet::Payer)->click();
    window.copyBox(CopySet::Extra)->click();
    window.continueButton()->click();
    QCOMPARE(window.outcome(), FormOutcome::Completed);
    // Ended once: a later close does not turn it into a cancel.
    window.reject();
    QCOMPARE(window.outcome(), FormOutcome::Completed);
    QCOMPARE(ended.count(), 1);
    QVERIFY(m_presenter->shown.isEmpty());
    // Compares the whole file, so the order counts too: existing lines keep their place and the
    // new keys follow in the section, five copies first, then form type, printer and tray. Ticked
    // boxes are written as 1 and the others as 0, so Payer and Extra give 0, 0, 1, 0, 1.
    QCOMPARE(settingsBytes(),
             QByteArray("[Global]\nPreviewFormsT4E=0\n\n[T4E slips]\nTheirNote=kept\nGovt=0\n"
                        "Rcpt=0\nPayer=1\nOffice=0\nExtra=1\nFormType=2\nPrinter=Office Laser\n"
                        "PaperTray=265\n"));
}

void TestPrintSettingsDialogs::disabledGovernmentAloneAccepted()
{
    // An older settings file ticked the set the window no longer offers.
    writeSettings("[T4E slips]\nGovt=1\nFormType=1\n");
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    window.show();
    QCheckBox *government = window.copyBox(CopySet::Government);
    QVERIFY(government->isChecked());
    QVERIFY(!government->isEnabled());
    // The check for at least one copy goes by what is ticked, not by what is enabled, so this box
    // alone is enough. The saved FormType=1 is not kept: 2 is written.
    window.continueButton()->click();
    QVERIFY(m_presenter->shown.isEmpty());
    QCOMPARE(window.outcome(), FormOutcome::Completed);
    const IniFile settings(programSettingsPath());
    QCOMPARE(settings.intValue(u"T4E slips", u"Govt", 0), 1);
    // Plain paper, the one form type the slips print on.
    QCOMPARE(settings.intValue(u"T4E slips", u"FormType", 0), 2);
}

void TestPrintSettingsDialogs::unwritableSettingsKeepTheWindowOpen()
{
    QFETCH(Language, language);
    useLanguage(language);
    // A settings "file" that cannot be read is never written over.
    QFile::remove(programSettingsPath());
    // Puts a directory where the settings file belongs, with another one inside so that it is not
    // empty. Opening the path as a file then fails, and the save has to report it.
    QVERIFY(QDir().mkpath(programSettingsPath() + u"/held"_s));
    FormPrintSettingsDialog slips(FormCode::T4ESlips, kDefaultPrinter);
    slips.show();
    // Each window gets one choice, so Continue passes the check for missing copies and reaches the
    // save.
    slips.copyBox(CopySet::Payer)->click();
    slips.continueButton()->click();
    LabelPrintSettingsDialog labels(LabelCode::PayerLabels, kDefaultPrinter);
    labels.show();
    labels.onFileBox()->click();
    labels.continueButton()->click();
    // Cleared away before the comparisons, because a failing one returns at once. The directory
    // would then stay behind, and the QFile::remove in init cannot delete a directory.
    QDir(programSettingsPath()).removeRecursively();

    QCOMPARE(m_presenter->shown.size(), 2);
    // The form window translates this title, while the label window keeps it in English in both
    // languages.
    QCOMPARE(m_presenter->shown[0].title,
             language == Language::French ? u"Paramètres non enregistrés"_s : u"Settings Not Saved"_s);
    QCOMPARE(m_presenter->shown[1].title, u"Settings Not Saved"_s);
    for (const MessageRequest &shown : std::as_const(m_presenter->shown)) {
        QVERIFY2(shown.text.contains(u"Tilvo.ini"_s), qPrintable(shown.text));
        QCOMPARE(shown.icon, MessageIcon::Warning);
    }
    QVERIFY(slips.isVisible() && labels.isVisible());
    QCOMPARE(slips.outcome(), FormOutcome::Open);
    QCOMPARE(labels.outcome(), FormOutcome::Open);
}

void TestPrintSettingsDialogs::printerSetUpCancelledChangesNothing()
{
    writeSettings("[T4E slips]\nPrinter=Front\nPaperTray=11\n");
    QList<PrinterChoice> offered;
    // An empty optional stands for a printer set-up that was cancelled. The script also notes what
    // it was offered.
    setPrinterScript([&offered](const PrinterChoice &current) -> std::optional<PrinterChoice> {
        offered << current;
        return std::nullopt;
    });
    FormPrintSettingsDialog window(FormCode::T4ESlips, kDefaultPrinter);
    window.printerPanel()->selectButton()->click();
    // The set-up is called once and starts from the saved printer and tray, not from the default
    // printer given to the window.
    QCOMPARE(offered, (QList<PrinterChoice>{{u"Front"_s, 11}}));
    QCOMPARE(window.printerPanel()->printerEntry()->text(), u"Front"_s);
    QCOMPARE(window.printerPanel()->trayEntry()->text(), u"Large bin"_s);
    QCOMPARE(window.values().paperTray, 11);
}

void TestPrintSettingsDialogs::endsOnceThroughTheCallback()
{
    QList<FormOutcome> outcomes;
    // open() shows the window itself and reports through the callback. The QPointer turns null
    // when the window is deleted, which makes it possible to watch for that.
    QPointer<FormPrintSettingsDialog> window = FormPrintSettingsDialog::open(
        FormCode::T4ESlips, nullptr, [&outcomes](FormOutcome outcome) { outcomes << outcome; });
    QVERIFY(window && window->isVisible());
    window->copyBox(CopySet::Employee)->click();
    window->continueButton()->click();
    // Checked straight after the click, so the callback must run before click() returns.
    QCOMPARE(outcomes, QList<FormOutcome>{FormOutcome::Completed});
    // Deletion is not expected to be immediate, so this runs the event loop until the pointer is
    // null. The size check after it makes sure the deletion does not report a second outcome.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(outcomes.size(), 1);
}

// --- labels ------------------------------------------------------------------

void TestPrintSettingsDialogs::labelTexts()
{
    QFETCH(Language, language);
    useLanguage(language);
    LabelPrintSettingsDialog payers(LabelCode::PayerLabels, kDefaultPrinter);
    // English in both languages, but for the tray's name.
    QCOMPARE(payers.windowTitle(), u"Mailing Labels - Payer"_s);
    QCOMPARE(groupTitles(payers),
             (QStringList{u"Form data"_s, u"Labels to print"_s, u"Printer"_s, u"Current selection"_s}));
    QCOMPARE(buttonTexts(payers), (QStringList{u"&Select a Different One"_s, u"&Continue"_s, u"Cancel"_s}));
    QCOMPARE(selectionPrompts(*payers.printerPanel()), (QStringList{u"Printer"_s, u"Paper tray"_s}));
    QCOMPARE(payers.slipsBox()->text(), u"T4E slips"_s);
    QCOMPARE(payers.onFileBox()->text(), u"On file"_s);
    QCOMPARE(payers.stockList()->itemText(0), u"Avery 05261 - 4\" x 1\""_s);
    QCOMPARE(payers.stockList()->itemText(1), u"Avery 05260 - 2 5/8\" x 1\""_s);
    // With nothing saved, the first label stock is chosen, unlike the slips, which start on their
    // second form type.
    QCOMPARE(payers.stockList()->choice(), 1);
    QCOMPARE(payers.printerPanel()->trayEntry()->text(),
             language == Language::French ? u"Choix automatique"_s : u"Auto select"_s);
    QCOMPARE(payers.printerPanel()->printerEntry()->text(), kDefaultPrinter);
    QVERIFY(payers.extrasEntry()->isEnabled());
    QCOMPARE(payers.extrasEntry()->maximum(), 9999);
    QCOMPARE(helpTopicOf(payers.skipEntry()), u"Mailing_Labels.htm"_s);

    LabelPrintSettingsDialog recipients(LabelCode::RecipientLabels, kDefaultPrinter);
    QCOMPARE(recipients.windowTitle(), u"Mailing Labels - Recipient"_s);
    // Extra labels apply to payers only. The skip count is open to both kinds.
    QVERIFY(!recipients.extrasEntry()->isEnabled());
    QVERIFY(recipients.skipEntry()->isEnabled());
}

void TestPrintSettingsDialogs::labelRefusal_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<LabelCode>("code");
    QTest::newRow("payers, English") << Language::English << LabelCode::PayerLabels;
    QTest::newRow("payers, French") << Language::French << LabelCode::PayerLabels;
    QTest::newRow("recipients, French") << Language::French << LabelCode::RecipientLabels;
}

void TestPrintSettingsDialogs::labelRefusal()
{
    QFETCH(Language, language);
    QFETCH(LabelCode, code);
    useLanguage(language);
    // The other kind's choice and the skip count are no label to print.
    writeSettings(code == LabelCode::PayerLabels ? "[Labels]\nRcptT4E=1\nRcptAll=1\nSkipQty=4\n"
                                                 : "[Labels]\nPayerT4E=1\nPayerQty=5\nSkipQty=4\n");
    const QByteArray before = settingsBytes();
    LabelPrintSettingsDialog window(code, kDefaultPrinter);
    window.show();
    // Shows that the section was really read, so the refusal comes from the check and not from an
    // ignored file.
    QCOMPARE(window.skipEntry()->value(), 4);
    window.continueButton()->click();
    QCOMPARE(m_presenter->shown.size(), 1);
    // The label window's refusal is in English in the French rows too, where the form window would
    // translate it.
    QCOMPARE(m_presenter->shown.first().title, u"Required Information Missing"_s);
    QCOMPARE(m_presenter->shown.first().text,
             u"In order to print forms, you must|choose at least one copy to print."_s);
    QVERIFY(window.isVisible());
    QCOMPARE(window.outcome(), FormOutcome::Open);
    QCOMPARE(settingsBytes(), before);
}

void TestPrintSettingsDialogs::labelKeys_data()
{
    QTest::addColumn<LabelCode>("code");
    QTest::addColumn<QByteArray>("written");
    // An extras count of 3 is enough to continue with both boxes unticked. Recipients have no
    // quantity key, so their section is one line shorter, while the skip count, stock, printer and
    // tray keys are the same for both kinds.
    QTest::newRow("payers, extras only")
        << LabelCode::PayerLabels
        << QByteArray(
               "[Labels]\nPayerT4E=0\nPayerAll=0\nPayerQty=3\nSkipQty=7\nFormType=2\nPrinter=Office Laser\n"
               "PaperTray=265\n");
    QTest::newRow("recipients, on file")
        << LabelCode::RecipientLabels
        << QByteArray("[Labels]\nRcptT4E=0\nRcptAll=1\nSkipQty=7\nFormType=2\nPrinter=Office Laser\n"
                      "PaperTray=265\n");
}

void TestPrintSettingsDialogs::labelKeys()
{
    QFETCH(LabelCode, code);
    QFETCH(QByteArray, written);
    LabelPrintSettingsDialog window(code, kDefaultPrinter);
    QSignalSpy ended(&window, &SettingsDialog::ended);
    window.show();
    // Makes only the one choice that its row is about, so each row shows that this choice alone is
    // accepted.
    if (code == LabelCode::PayerLabels)
        window.extrasEntry()->setValue(3);
    else
        window.onFileBox()->click();
    window.skipEntry()->setValue(7);
    window.stockList()->setFocus();
    // Goes from the first stock to the second, which is where FormType=2 in the expected bytes
    // comes from.
    QTest::keyClick(window.stockList(), Qt::Key_Down);
    window.continueButton()->click();
    QVERIFY(m_presenter->shown.isEmpty());
    QCOMPARE(window.outcome(), FormOutcome::Completed);
    QCOMPARE(ended.count(), 1);
    // No file existed beforehand, so the expected bytes are all that saving produces.
    QCOMPARE(settingsBytes(), written);
}

void TestPrintSettingsDialogs::labelStockChangeResetsTray()
{
    writeSettings("[Labels]\nFormType=1\nPaperTray=15\n");
    LabelPrintSettingsDialog window(LabelCode::PayerLabels, kDefaultPrinter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.printerPanel()->trayEntry()->text(), u"Auto select"_s);
    // Tray 15 has the same name as 265, so the text alone cannot tell them apart. The number is
    // checked as well, to show that opening the window keeps the saved value.
    QCOMPARE(window.values().paperTray, 15);
    // A tray number without a name of its own shows as "UNKNOWN". It makes the later reset visible
    // in the text, which tray 15 would not have done.
    setPrinterScript([](const PrinterChoice &current) { return PrinterChoice{current.printerName, 999}; });
    window.printerPanel()->selectButton()->click();
    QCOMPARE(window.printerPanel()->trayEntry()->text(), u"UNKNOWN"_s);
    window.stockList()->setFocus();
    QTest::keyClick(window.stockList(), Qt::Key_Down);
    QCOMPARE(window.printerPanel()->trayEntry()->text(), u"Auto select"_s);
    // Changing the stock sets the tray to 265 and does not return to the saved 15.
    QCOMPARE(window.values().paperTray, 265);
    QCOMPARE(window.values().stock, 2);
}

// --- alignment ---------------------------------------------------------------

void TestPrintSettingsDialogs::alignmentTexts()
{
    QFETCH(Language, language);
    const bool french = language == Language::French;
    useLanguage(language);
    LabelAlignmentDialog window;
    QCOMPARE(window.windowTitle(),
             french ? u"Alignement - Modification en pouces"_s : u"Alignment - Change in Inches"_s);
    QStringList labels;
    // Collects the labels in object tree order, so the note comes last because the window creates
    // it last.
    for (const QLabel *label : window.findChildren<QLabel *>())
        labels << label->text();
    QCOMPARE(labels, french ? QStringList({u"Gauche"_s, u"Droite (+)"_s, u"En haut"_s, u"En bas (+)"_s,
                                           u"Ne pas utiliser des valeurs cumulatives"_s})
                            : QStringList({u"Left"_s, u"Right (+)"_s, u"Up"_s, u"Down (+)"_s,
                                           u"Do not use cumulative values"_s}));
    // A doubled "&" in a Qt button text shows as a single ampersand, while a single one marks the
    // shortcut letter.
    QCOMPARE((QStringList{window.cancelButton()->text(), window.testButton()->text(),
                          window.dataButton()->text()}),
             french ? QStringList({u"&Annuler"_s, u"Imprimer des &X et des 9"_s, u"Imprimer &données"_s})
                    : QStringList({u"&Cancel"_s, u"Print &Xs && 9s"_s, u"Print &Data"_s}));
    // Looked up by object name, so renaming that in the window makes this null and breaks the next
    // line.
    const auto *note = window.findChild<QLabel *>(u"cumulativeNote"_s);
    QCOMPARE(note->palette().color(QPalette::WindowText), QColor(Qt::red));
    for (const QDoubleSpinBox *entry : {window.rightEntry(), window.downEntry()}) {
        // Both entries take from one inch back to one inch forward in hundredths. A negative value
        // means left or up.
        QCOMPARE(entry->minimum(), -1.0);
        QCOMPARE(entry->maximum(), 1.0);
        QCOMPARE(entry->singleStep(), 0.01);
        QCOMPARE(entry->decimals(), 2);
        QCOMPARE(entry->value(), 0.0);
    }
    QCOMPARE(helpTopicOf(window.rightEntry()), u"Alignment.htm"_s);
}

void TestPrintSettingsDialogs::alignmentAnswers_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    // An answer has nine characters: 0 for the test print or 1 for the data, then four digits each
    // for right and down. Each group is 3000 plus the inches times 1000, so no sign is needed.
    // 0.25 gives 3250, -0.30 gives 2700, -1 gives 2000 and 0.01 gives 3010. The cancel answer is
    // padded with three spaces to the same length.
    QTest::newRow("test row, a quarter right") << u"0.25"_s << u"0"_s << u"test"_s << u"032503000"_s;
    QTest::newRow("labels, 0.30 up") << u"0"_s << u"-0.30"_s << u"data"_s << u"130002700"_s;
    QTest::newRow("labels, an inch left, a hundredth down")
        << u"-1"_s << u"0.01"_s << u"data"_s << u"120003010"_s;
    // The entry holds at one inch, so typing 1.5 gives 4000 and not 4500.
    QTest::newRow("more than an inch is one inch") << u"1.5"_s << u"0"_s << u"test"_s << u"040003000"_s;
    QTest::newRow("cancel") << u"0.5"_s << u"0.5"_s << u"cancel"_s << u"Cancel   "_s;
}

void TestPrintSettingsDialogs::alignmentAnswers()
{
    QFETCH(QString, right);
    QFETCH(QString, down);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QStringList answers;
    QPointer<LabelAlignmentDialog> window =
        LabelAlignmentDialog::open(nullptr, [&answers](const QString &text) { answers << text; });
    QApplication::setActiveWindow(window.data());
    // The entries need real keyboard focus, which they can have only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window.data()));
    for (QDoubleSpinBox *entry : {window->rightEntry(), window->downEntry()}) {
        entry->setFocus();
        // Selects the initial 0 so that the typed text replaces it instead of being added to it.
        entry->selectAll();
        QTest::keyClicks(entry, entry == window->rightEntry() ? right : down);
    }
    // The button pressed while the entry keeps the cursor: the answer carries what was typed.
    QPushButton *pressed = button == u"test"_s   ? window->testButton()
                           : button == u"data"_s ? window->dataButton()
                                                 : window->cancelButton();
    // click() does not move the focus to the button, so the entry gets no focus loss that would
    // commit its text.
    pressed->click();
    QCOMPARE(answers, QStringList{answer});
    QTRY_VERIFY(window.isNull());
}

void TestPrintSettingsDialogs::alignmentClosedIsCancel()
{
    QStringList answers;
    LabelAlignmentDialog *window =
        LabelAlignmentDialog::open(nullptr, [&answers](const QString &text) { answers << text; });
    // A value other than zero shows that closing throws the entry away: the answer is the same
    // padded "Cancel" that the button gives.
    window->rightEntry()->setValue(0.2);
    window->close();
    QCOMPARE(answers, QStringList{u"Cancel   "_s});
}

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output has
// to be included at the end, after the class is complete.
T4E_TEST_MAIN(TestPrintSettingsDialogs)
#include "tst_printsettingsdialogs.moc"
