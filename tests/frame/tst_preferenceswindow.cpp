/*
 * Drives the Preferences window inside a shown main frame and compares what each action leaves in
 * the shared globals, in the settings file and in the messages sent to the presenter. init()
 * builds a fresh program and frame for each test row, and openWindow() then opens the window by
 * its command. globalLines() reads the file from disk without going through the window, so a test
 * can tell a change held in memory from one that was written. Tests that expect the window to
 * close watch its MDI child through a QPointer.
 */
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "records/recordsfixture.h"
#include "support/testmain.h"
#include "widgets/frame/mainframe.h"
#include "widgets/frame/preferenceswindow.h"
#include "widgets/services/lookupentry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// File, Preferences: the province and what follows from it on Close, the
// check boxes that change the globals at once, the keys written and their
// order, and the codes that keep the window open.
class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void closeDerivesTheCountry_data();
    void closeDerivesTheCountry();
    void refusedProvinceKeepsTheWindowOpen_data();
    void refusedProvinceKeepsTheWindowOpen();
    void boxesChangeTheGlobalsAtOnce();
    void unwritableSettingsKeepTheWindowOpen();
    void texts_data();
    void texts();

private:
    PreferencesWindow *openWindow();
    // The "key=value" lines of section "Global", in file order.
    QStringList globalLines() const;

    // Declared before the frame, so that even without cleanup() the members are destroyed in the
    // right order: frame first, program last.
    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<MainFrame> m_frame;
};

void TestPreferencesWindow::init()
{
    // The program state comes first because the frame is built on it; a start that failed ends the
    // test here, before any widget exists.
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    m_frame = std::make_unique<MainFrame>();
    m_frame->show();
    // The tests ask for visibility and keyboard focus, which mean nothing until the window system
    // has exposed the frame.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestPreferencesWindow::cleanup()
{
    // Reverse of init(): the frame and the windows in it go while the program state they were
    // built on still exists.
    m_frame.reset();
    m_program.reset();
}

// Runs the command and unwraps the widget from its MDI child. Gives null when no child came back
// or when it holds some other widget, so callers check the result first. The pointer is borrowed:
// it is dead once the window has closed.
PreferencesWindow *TestPreferencesWindow::openWindow()
{
    QMdiSubWindow *child = m_frame->runCommand(Command::Preferences);
    return child ? qobject_cast<PreferencesWindow *>(child->widget()) : nullptr;
}

// A file that cannot be opened gives the same empty list as one without a "Global" section, so an
// empty result means only that no such key can be read.
QStringList TestPreferencesWindow::globalLines() const
{
    QFile file(programSettingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    bool inGlobal = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Each section header switches collecting on or off. From the lines "[Global]",
        // "GreenBar=1", "[Other]", "X=2" only "GreenBar=1" is kept.
        if (line.startsWith(u'['))
            inGlobal = line == u"[Global]";
        else if (inGlobal && !line.isEmpty())
            lines << line;
    }
    return lines;
}

void TestPreferencesWindow::closeDerivesTheCountry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("province");
    QTest::addColumn<int>("provinceRow");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("countryRow");
    // The row numbers are positions in the province and country lists, so a change to either list
    // moves them. 187 for ON is expected again in unwritableSettingsKeepTheWindowOpen().
    QTest::newRow("Ontario") << u"ON"_s << u"ON"_s << 187 << u"CAN"_s << 4;
    QTest::newRow("lower case") << u"qc"_s << u"QC"_s << 190 << u"CAN"_s << 4;
    QTest::newRow("a state") << u"NY"_s << u"NY"_s << 233 << u"USA"_s << 1;
}

void TestPreferencesWindow::closeDerivesTheCountry()
{
    QFETCH(QString, typed);
    QFETCH(QString, province);
    QFETCH(int, provinceRow);
    QFETCH(QString, country);
    QFETCH(int, countryRow);
    PreferencesWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->provinceEntry()->editor()->text(), u"BC"_s); // never set: British Columbia
    window->provinceEntry()->editor()->setText(typed);
    // One box is changed so that the written lines show a 0 among the 1s, which proves that the
    // boxes are saved along with the province.
    window->previewReportsBox()->setChecked(false);
    // Taken before the click, because afterwards the active child may be another or none. The
    // QPointer turns null when the child is deleted.
    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    window->closeButton()->click();

    // The deletion may wait for the event loop, hence the retry. From here on `window` must not be
    // used.
    QTRY_VERIFY(!child);
    QVERIFY(m_program->presenter->shown.isEmpty());
    const Globals values = globals();
    QCOMPARE(values.defaultProv, province);
    QCOMPARE(values.defaultProvPDL, provinceRow);
    QCOMPARE(values.defaultCountry, country);
    QCOMPARE(values.defaultCountryPDL, countryRow);
    // Comparing the whole list checks the order and the absence of further keys too. For the row
    // "lower case" it ends in DefaultProv=QC, DefaultProvPDL=190, DefaultCountry=CAN,
    // DefaultCountryPDL=4. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(
        globalLines(),
        (QStringList{u"GreenBar=1"_s, u"PreviewFormsT4E=1"_s, u"PreviewRprtsT4E=0"_s,
                     u"DefaultProv="_s + province, u"DefaultProvPDL="_s + QString::number(provinceRow),
                     u"DefaultCountry="_s + country, u"DefaultCountryPDL="_s + QString::number(countryRow)}));
}

void TestPreferencesWindow::refusedProvinceKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("typed");
    // Each of these codes must be refused in the same way, so the test body makes no distinction
    // between them.
    QTest::newRow("blank") << QString();
    QTest::newRow("outside North America") << u"ZZ"_s;
    QTest::newRow("outside, lower case") << u"zz"_s;
    QTest::newRow("not in the list") << u"QQ"_s;
}

void TestPreferencesWindow::refusedProvinceKeepsTheWindowOpen()
{
    QFETCH(QString, typed);
    PreferencesWindow *window = openWindow();
    QVERIFY(window);
    // A pending change to a box, which must not reach the file when Close is refused, and must be
    // there as GreenBar=0 once Close succeeds.
    window->greenBarBox()->setChecked(false);
    window->provinceEntry()->editor()->setText(typed);
    window->closeButton()->click();

    QVERIFY(window->isVisible());
    QVERIFY(window->provinceMarked());
    // Focus can arrive through the event loop, so it is waited for rather than read at once.
    QTRY_VERIFY(window->provinceEntry()->editor()->hasFocus());
    QVERIFY(m_program->presenter->shown.isEmpty()); // the window says nothing itself
    QCOMPARE(globalLines(), QStringList());         // nothing written meanwhile
    // Row 183 and CAN are the values from before the refused code: the row and country derived on
    // Close were left alone.
    QCOMPARE(globals().defaultProvPDL, 183);
    QCOMPARE(globals().defaultCountry, u"CAN"_s);

    // A valid code then closes it, and the mark goes with the first key.
    window->provinceEntry()->editor()->setText(u"O"_s);
    // "O" alone is not yet a complete code; the mark goes because the text changed, not because it
    // became valid.
    QVERIFY(!window->provinceMarked());
    window->provinceEntry()->editor()->setText(u"ON"_s);
    QPointer<QMdiSubWindow> child = m_frame->mdiArea()->activeSubWindow();
    window->closeButton()->click();
    QTRY_VERIFY(!child);
    QVERIFY(globalLines().contains(u"GreenBar=0"_s));
}

void TestPreferencesWindow::boxesChangeTheGlobalsAtOnce()
{
    PreferencesWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(window->greenBarBox()->isChecked());
    QVERIFY(window->previewFormsBox()->isChecked());
    QVERIFY(window->previewReportsBox()->isChecked());
    // click() goes through the button's own handling as a user's click would. No Close follows in
    // this test, so each global read below can only have come from the box itself.
    window->greenBarBox()->click();
    QCOMPARE(globals().greenBarOnRpt, false);
    window->previewFormsBox()->click();
    QCOMPARE(globals().previewForms, false);
    window->previewReportsBox()->click();
    QCOMPARE(globals().previewReports, false);
    // The second click shows that the global follows the box in both directions, not just when it
    // is switched off.
    window->previewFormsBox()->click();
    QCOMPARE(globals().previewForms, true);
    window->provinceEntry()->editor()->clear();
    // Keys are sent one by one because QLineEdit emits textEdited for typing but not for
    // setText().
    QTest::keyClicks(window->provinceEntry()->editor(), u"mb"_s);
    QCOMPARE(globals().defaultProv, u"MB"_s);
    // Only Close writes the settings file.
    QCOMPARE(globalLines(), QStringList());
}

void TestPreferencesWindow::unwritableSettingsKeepTheWindowOpen()
{
    // A settings file that cannot be read is never written over.
    const QString settings = programSettingsPath();
    // A directory in the place of the file makes opening it fail for every user, where removed
    // permissions would not stop an administrator. remove() must succeed, so the start of the
    // program has to have left a settings file.
    QVERIFY(QFile::remove(settings));
    QVERIFY(QDir().mkpath(settings));
    // French is set before the window opens, so that both the window and the message it causes are
    // in that language.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    PreferencesWindow *window = openWindow();
    QVERIFY(window);
    window->provinceEntry()->editor()->setText(u"ON"_s);
    window->closeButton()->click();

    QCOMPARE(m_program->presenter->shown.size(), 1);
    // A reference into the presenter's list: it holds only while no further message is added.
    const MessageRequest &shown = m_program->presenter->shown.front();
    QCOMPARE(shown.title, u"Préférences non enregistrées"_s);
    QVERIFY2(shown.text.startsWith(u"Les préférences n'ont pu être enregistrées"_s), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(u"Tilvo.ini"_s), qPrintable(shown.text));
    QVERIFY(window->isVisible());
    // The choice applies for this run all the same.
    QCOMPARE(globals().defaultProv, u"ON"_s);
    QCOMPARE(globals().defaultProvPDL, 187);
}

void TestPreferencesWindow::texts_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QStringList>("texts");
    // Title first, then six labels, three box texts and the button, in the order in which texts()
    // collects them.
    QTest::newRow("English") << false
                             << QStringList{u"Preferences"_s,
                                            u"The default province is"_s,
                                            u"Greenbar is the stripe which appears on"_s,
                                            u"reports to make them easier to read"_s,
                                            u"Reports and laser forms may be viewed"_s,
                                            u"on your monitor before printing."_s,
                                            u"You can turn the preview off."_s,
                                            u"Do you want greenbar on your reports?"_s,
                                            u"Always preview forms"_s,
                                            u"Always preview reports"_s,
                                            u"Close"_s};
    QTest::newRow("French") << true
                            << QStringList{u"Préférences"_s,
                                           u"La province par défaut est"_s,
                                           u"Une bande verte est la rayure qui apparaît"_s,
                                           u"sur un rapport afin de le rendre plus lisible"_s,
                                           u"Les rapports et les formulaires lasers peuvent"_s,
                                           u"être visualisés sur votre écran avant l'impression."_s,
                                           u"Vous pouvez désactiver cette prévisualisation."_s,
                                           u"Voulez-vous une bande verte sur vos rapports?"_s,
                                           u"Toujours prévisualiser les formulaires?"_s,
                                           u"Toujours prévisualiser les rapports?"_s,
                                           u"&Fermer"_s};
}

void TestPreferencesWindow::texts()
{
    QFETCH(bool, french);
    QFETCH(QStringList, texts); // the labels in window order, then the boxes and the button
    // Set in both rows, before the window is made, so that neither row depends on the language the
    // program starts in.
    SharedGlobals::instance().update([&](Globals &g) { g.languageIsFrench = french; });
    PreferencesWindow *window = openWindow();
    QVERIFY(window);
    QStringList shown{window->windowTitle()};
    // The order comes from the object tree, not from positions on the screen, so adding the labels
    // in another order breaks the comparison. Labels without text and those inside the province
    // entry are left out, as they are not part of the window's fixed wording.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty() && !window->provinceEntry()->isAncestorOf(label))
            shown << label->text();
    }
    for (const QCheckBox *box :
         {window->greenBarBox(), window->previewFormsBox(), window->previewReportsBox()})
        shown << box->text();
    // text() keeps the mnemonic mark, which is why the French row expects "&Fermer".
    shown << window->closeButton()->text();
    QCOMPARE(shown, texts);
}

// Q_OBJECT is used in a .cpp file here, so the .moc file is included after the class it belongs
// to.
T4E_TEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
