/*
 * Drives the payer list, its side panel and the payer form over stored test records, and checks
 * what is shown, what is saved and which payer ends up current. The usual path is to store payers,
 * open the list, hand over an action for the form about to open, trigger a button, then read back
 * the store or the shared globals. The action has to be handed over before the button is
 * triggered, because the trigger is what opens the form. The started program, its presenter (which
 * records messages and supplies answers) and the current payer are shared state, so they are set
 * up again before each test.
 */
#include "core/forms/browsepager.h"
#include "core/records/lookupcodes.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "listfixture.h"
#include "recordsfixture.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/records/addressentries.h"
#include "widgets/records/payerform.h"
#include "widgets/records/payerlistwindow.h"
#include "widgets/records/payerpanel.h"
#include "widgets/services/addressblock.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/lookupentry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace t4e;
using test::typeAndLeave;
using test::typeInto;

namespace {

// The numbers stored in the PDL fields beside the codes: 187 goes with "ON", 252 with "ZZ" and 174
// with "FRA". A record needs the matching pair, so change a code and its number together.
constexpr qint64 kOntario = 187;
constexpr qint64 kOutside = 252;
constexpr qint64 kFrance = 174;

// Stores a payer with a name and the Ontario pair and returns the stored record, whose AUTOINC the
// tests use to find it again. The callback runs last, so it can overwrite the defaults, as the
// "Maison Dupré" payer does when it replaces ON with ZZ.
Record payerNamed(const QString &name, const std::function<void(Record &)> &more = {})
{
    return test::storeRecord(FileLabel::Payer, [&](Record &payer) {
        payer.setText(pyr::SLIPNAME_01, name);
        payer.setText(pyr::SLIPPROV, u"ON"_s);
        payer.setNumber(pyr::PDL_SLIPPROV, kOntario);
        // Calling an empty std::function throws, so the default argument has to be skipped.
        if (more)
            more(payer);
    });
}

// Writes a slip directly, without the form that would build the name from its parts, so NAME_01 is
// filled in here next to SURNAME_1. PAYERAUTOINC ties the slip to its payer.
Record slipOf(qint64 payerId, const QString &surname)
{
    return test::storeRecord(FileLabel::Employee, [&](Record &slip) {
        slip.setNumber(emp::PAYERAUTOINC, payerId);
        slip.setText(emp::SURNAME_1, surname);
        slip.setText(emp::NAME_01, surname);
    });
}

// Gives an empty string when no record is highlighted, so a comparison with a name fails with a
// readable message instead of dereferencing null.
QString highlightedName(PayerListWindow &list)
{
    const Record *payer = list.pager().currentRecord();
    return payer ? payer->clippedText(pyr::SLIPNAME_01) : QString();
}

// findChildren searches the whole widget tree, so groups nested in tab pages are found as well.
QStringList groupTitles(const QWidget &widget)
{
    QStringList titles;
    for (const QGroupBox *group : widget.findChildren<QGroupBox *>())
        titles << group->title();
    return titles;
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each test and each of its
// data rows. A slot ending in _data is not a test: it fills the table for the slot of the same
// name without that ending.
class TestPayerWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listTexts_data();
    void listTexts();
    void everyColumnShowsAtTheDefaultSize_data();
    void everyColumnShowsAtTheDefaultSize();
    void opensOnTheCurrentPayer();
    void sidePanelShowsTheHighlightedPayer();
    void newPayerTakesThePreferences_data();
    void newPayerTakesThePreferences();
    void outsideNorthAmericaRefusesCanadaAtOk();
    void formFieldsAreStored();
    void remittanceNumberIsChecked();
    void remittanceNumberOfZeroIsTypedAsZero();
    void notesTakeLineBreaksButNoTab();
    void currentPayerFollowsTheForms();
    void selectMakesCurrentAndCloses();
    void deleteTakesTheSlipsAndLeavesNoPayerCurrent();
    void statusBarNamesTheCurrentPayer();

private:
    // Lives for one test or data row. The lists a test opens are locals of its function, so they
    // are destroyed before cleanup resets this.
    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<PayerListWindow> openList();
    // Ties the shared fixture to this list and form and to the running program's presenter, so
    // init must have succeeded. The action runs later, when the form opens, so anything it
    // captures by reference must outlive the triggerAndWait that follows.
    void onNextForm(PayerListWindow &list, std::function<void(PayerForm &)> action)
    {
        test::onNextForm<PayerListWindow, PayerForm>(list, *m_program->presenter, std::move(action));
    }
};

void TestPayerWindows::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    // A failed check in init makes Qt Test skip the test function, so no test runs on a program
    // that did not start.
    QVERIFY(m_program->ok);
    // Starts with no payer current, so a number read from the globals later was put there by the
    // test or by the windows it drove.
    CurrentPayer::clear();
}

void TestPayerWindows::cleanup()
{
    m_program.reset();
}

// Returns null when the list does not open, which is why the callers check it with QVERIFY. That
// macro returns without a value on failure and so cannot be used in a function that returns a
// pointer; a list that is not exposed in time therefore only gives a warning.
std::unique_ptr<PayerListWindow> TestPayerWindows::openList()
{
    std::unique_ptr<PayerListWindow> list(PayerListWindow::open());
    if (!list)
        return list;
    list->resize(760, 360);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        qWarning("list not exposed");
    return list;
}

// The strings must stand in the order in which listTexts collects them, because the two lists are
// compared whole. The ampersands count too: Qt keeps the shortcut marker in the text it returns.
void TestPayerWindows::listTexts_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QStringList>("texts"); // title, two headers, two tabs, five buttons, two groups
    QTest::newRow("english") << false
                             << QStringList{
                                    u"Browse the Payers"_s, u"Payer name"_s, u"Identifier"_s, u"&Name"_s,
                                    u"Identifie&r"_s,       u"&Insert"_s,    u"&Change"_s,    u"&Delete"_s,
                                    u"&Select"_s,           u"Close"_s,      u"Numbers"_s,    u"Notes"_s};
    QTest::newRow("french")
        << true
        << QStringList{
               u"Parcourir les Payeurs"_s, u"Nom du payeur"_s, u"Code de tri"_s, u"&Nom"_s,
               u"Code de &tri"_s,          u"&Insérer"_s,      u"&Changer"_s,    u"Suppri&mer"_s,
               u"&Sélectionner"_s,         u"&Fermer"_s,       u"Nombre"_s,      u"Notes à vous-même"_s};
}

void TestPayerWindows::listTexts()
{
    QFETCH(bool, french);
    QFETCH(QStringList, texts);
    // Set before the list is opened, since the texts are read from the window just as it opened.
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    // The Change at the end needs a highlighted payer to open a form on.
    payerNamed(u"Acme"_s);
    auto list = openList();
    QVERIFY(list);
    const QAbstractItemModel *model = list->list()->model();
    const QStringList shown = {list->windowTitle(),
                               model->headerData(0, Qt::Horizontal).toString(),
                               model->headerData(1, Qt::Horizontal).toString(),
                               list->tabBar()->tabText(0),
                               list->tabBar()->tabText(1),
                               list->button(BrowseButton::Insert)->text(),
                               list->button(BrowseButton::Change)->text(),
                               list->button(BrowseButton::Delete)->text(),
                               list->button(BrowseButton::Select)->text(),
                               list->button(BrowseButton::Close)->text(),
                               list->findChild<QGroupBox *>(u"numbersGroup"_s)->title(),
                               list->findChild<QGroupBox *>(u"notesGroup"_s)->title()};
    QCOMPARE(shown, texts);

    // The form's own texts stay English in both languages.
    onNextForm(*list, [](PayerForm &form) {
        QCOMPARE(form.windowTitle(), u"Changing Payer Data"_s);
        QCOMPARE(form.tabs()->tabText(0), u"  &Name"_s);
        QCOMPARE(form.tabs()->tabText(1), u"  &Misc"_s);
        QCOMPARE(form.cancelButton()->text(), u"Cancel"_s);
        QVERIFY(groupTitles(form).contains(u"&T619 disk filing"_s));
    });
    // The action does not accept the form, so it ends as a cancelled one and saves nothing.
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
}

void TestPayerWindows::everyColumnShowsAtTheDefaultSize_data()
{
    QTest::addColumn<bool>("french");
    QTest::newRow("English") << false;
    QTest::newRow("French") << true;
}

// Opens the list through the main frame rather than openList, which would resize it and hide a
// default size that is too narrow.
void TestPayerWindows::everyColumnShowsAtTheDefaultSize()
{
    QFETCH(bool, french);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    // A long name gives the first column a reason to grow and push the second one out of view.
    payerNamed(u"Boulangerie Côté & Fils, succursale du Plateau"_s,
               [](Record &payer) { payer.setText(pyr::USER_ID, u"BCF00001"_s); });
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QMdiSubWindow *child = frame.runCommand(Command::BrowsePayers);
    QVERIFY(child);
    auto *list = qobject_cast<PayerListWindow *>(child->widget());
    QVERIFY(list);
    // Lets pending layout and resize events run, so that the header is measured after it has
    // settled.
    QApplication::processEvents();

    // As the window opens, without a resize: each column whole within the list.
    const QHeaderView *header = list->list()->horizontalHeader();
    const int shown = list->list()->viewport()->width();
    QCOMPARE(header->count(), 2);
    for (int column = 0; column < header->count(); ++column) {
        const QString heading = list->model().headerData(column, Qt::Horizontal).toString();
        // The right edge of a column is its position plus its width. In a viewport 450 wide,
        // columns of 300 and 150 end at 300 and 450 and pass; one pixel more on either would fail.
        QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <= shown,
                 qPrintable(heading));
        // The size hint is the width the heading needs, so a narrower column would cut its heading
        // off.
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(heading));
    }
    QVERIFY(!list->list()->horizontalScrollBar()->isVisible());
}

// "Charlie 2" is stored last but sorts between "Charlie" and "Delta", so a list that simply opened
// on its first or last row would fail.
void TestPayerWindows::opensOnTheCurrentPayer()
{
    for (const QString &name : {u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s})
        payerNamed(name);
    const Record charlie = payerNamed(u"Charlie 2"_s);
    CurrentPayer::set(qint32(charlie.number(pyr::AUTOINC)), u"Charlie 2"_s);
    auto list = openList();
    QVERIFY(list);
    QCOMPARE(highlightedName(*list), u"Charlie 2"_s);
}

void TestPayerWindows::sidePanelShowsTheHighlightedPayer()
{
    payerNamed(u"Maison Dupré"_s, [](Record &payer) {
        payer.setText(pyr::SLIPCITY, u"Paris"_s);
        payer.setText(pyr::SLIPPROV, u"ZZ"_s);
        payer.setNumber(pyr::PDL_SLIPPROV, kOutside);
        payer.setText(pyr::SLIPPCODE, u"75001"_s);
        // The record holds just the number for the country; the panel has to turn it into the word
        // "France" that is expected below.
        payer.setNumber(pyr::PDL_SLIPCOUNTRY, kFrance);
        // No slips are stored for this payer, so 12 and 9 can appear only if the panel shows the
        // payer's own counters and does not count slips.
        payer.setNumber(pyr::NUMBERONFILE, 12);
        payer.setNumber(pyr::NUMBERSLIPST4E, 9);
        payer.setText(pyr::MEMO, u"Call before filing"_s);
    });
    auto list = openList();
    QVERIFY(list);
    const PayerPanel &panel = *list->payerPanel();
    // A foreign payer: the country's description under the city, no postal code.
    QCOMPARE(panel.addressBlock()->lines(),
             (QStringList{u"Maison Dupré"_s, u"Paris"_s, u"France"_s, QString(), QString()}));
    QCOMPARE(panel.onFileCount()->text(), u"12"_s);
    QCOMPARE(panel.slipCount()->text(), u"9"_s);
    QCOMPARE(panel.notes()->text(), u"Call before filing"_s);
}

// Both rows run with the default country FRA. With Ontario as the province the country still comes
// out as CAN and its field is locked; with ZZ the default country is taken and its field can be
// edited.
void TestPayerWindows::newPayerTakesThePreferences_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<qint64>("provinceId");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("countryOpen");
    QTest::newRow("Canadian province") << u"ON"_s << kOntario << u"CAN"_s << false;
    QTest::newRow("outside North America") << u"ZZ"_s << kOutside << u"FRA"_s << true;
}

void TestPayerWindows::newPayerTakesThePreferences()
{
    QFETCH(QString, province);
    QFETCH(qint64, provinceId);
    QFETCH(QString, country);
    QFETCH(bool, countryOpen);
    SharedGlobals::instance().update([&](Globals &g) {
        g.defaultProv = province;
        g.defaultProvPDL = qint32(provinceId);
        g.defaultCountry = u"FRA"_s;
        g.defaultCountryPDL = qint32(kFrance);
    });
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [&](PayerForm &form) {
        QCOMPARE(form.windowTitle(), u"Adding a Payer"_s);
        const Record &payer = form.record();
        QCOMPARE(payer.clippedText(pyr::SLIPPROV), province);
        QCOMPARE(payer.clippedText(pyr::SLIPCOUNTRY_CODE), country);
        // This value and the three after it are expected of every new payer here, whichever
        // province the row sets; none of them comes from the preferences set above.
        QCOMPARE(payer.clippedText(pyr::YEAR), u"2008"_s);
        QCOMPARE(payer.clippedText(pyr::FILINGMETHOD), u"1"_s);
        QCOMPARE(payer.clippedText(pyr::T1013_CONSENT), u"2"_s);
        QCOMPARE(payer.number(pyr::CONTACTDEFAULT), 1);
        QVERIFY(form.yearButton(u"2008"_s)->isChecked());
        QCOMPARE(form.address().province()->editor()->text(), province);
        // The row states whether the country can be typed, which is the opposite of read-only,
        // hence the negation.
        QCOMPARE(!form.address().country()->editor()->isReadOnly(), countryOpen);
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
}

// Province ZZ and country Canada contradict each other. Both come from the preferences and neither
// is typed, so the pair is caught by accept: one message is shown and the form stays open.
void TestPayerWindows::outsideNorthAmericaRefusesCanadaAtOk()
{
    SharedGlobals::instance().update([](Globals &g) {
        g.defaultProv = u"ZZ"_s;
        g.defaultProvPDL = qint32(kOutside);
        g.defaultCountry = u"CAN"_s;
        g.defaultCountryPDL = qint32(lookupid::Canada);
    });
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [this](PayerForm &form) {
        typeInto(form.editorFor(pyr::SLIPNAME_01), u"Outre-mer Ltée"_s);
        QVERIFY(!form.accept());
        QCOMPARE(form.outcome(), FormOutcome::Open);
        QCOMPARE(m_program->presenter->shown.size(), 1);
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    RecordStore store(currentStoreLocations());
    // An add reserves a number for its record when the form opens, so a count of 0 also shows that
    // nothing of the reservation stays behind once the form has ended.
    QCOMPARE(store.open(FileLabel::Payer)->count(), qint64(0));
}

// Puts values in through several kinds of widget (line edits, a year button, the notes, drop-down
// lists and a check box), saves once and then compares the stored fields.
void TestPayerWindows::formFieldsAreStored()
{
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [](PayerForm &form) {
        typeInto(form.editorFor(pyr::SLIPNAME_01), u"Boulangerie Côté & Fils"_s);
        typeInto(form.editorFor(pyr::USER_ID), u"BCF"_s);
        QTest::mouseClick(form.yearButton(u"2009"_s), Qt::LeftButton);
        auto *memo = qobject_cast<QPlainTextEdit *>(form.widgetFor(pyr::MEMO));
        memo->setPlainText(u"First line\nSecond line"_s);
        typeInto(form.editorFor(pyr::REMITTANCE_T4), u"1,234.56"_s);
        // The third choice: filing method "3" but summary type "2".
        qobject_cast<DropDownList *>(form.widgetFor(pyr::FILINGMETHOD))->setCurrentIndex(2);
        qobject_cast<DropDownList *>(form.widgetFor(pyr::SUMMARYTYPE))->setCurrentIndex(2);
        qobject_cast<DropDownList *>(form.widgetFor(pyr::LANGUAGEISFRENCH))->setCurrentIndex(1);
        // A single click is expected to leave 0 in CERTIFYDATE, so the box has to start ticked on
        // a new payer. CERTIFYDEFAULT is not touched and comes back as 1.
        QTest::mouseClick(qobject_cast<QCheckBox *>(form.widgetFor(pyr::CERTIFYDATE)), Qt::LeftButton);
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    // A completed add makes the new payer current, and that is how the test learns its number.
    const Record saved = *test::fetchRecord(FileLabel::Payer, globals().currentPayer);
    QCOMPARE(saved.clippedText(pyr::SLIPNAME_01), u"Boulangerie Côté & Fils"_s);
    QCOMPARE(saved.clippedText(pyr::USER_ID), u"BCF"_s);
    QCOMPARE(saved.clippedText(pyr::YEAR), u"2009"_s);
    QCOMPARE(saved.clippedText(pyr::MEMO), u"First line\nSecond line"_s);
    // The typed "1,234.56" is kept as 123456 cents: the separator is dropped and the comparison is
    // exact.
    QCOMPARE(saved.amount(pyr::REMITTANCE_T4), Money::fromCents(123456));
    QCOMPARE(saved.clippedText(pyr::FILINGMETHOD), u"3"_s);
    QCOMPARE(saved.clippedText(pyr::SUMMARYTYPE), u"2"_s);
    QCOMPARE(saved.number(pyr::LANGUAGEISFRENCH), 1);
    QCOMPARE(saved.number(pyr::CERTIFYDATE), 0);
    QCOMPARE(saved.number(pyr::CERTIFYDEFAULT), 1);
}

void TestPayerWindows::remittanceNumberIsChecked()
{
    const Record payer = payerNamed(u"Acme"_s);
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [this](PayerForm &form) {
        QLineEdit *number = form.editorFor(pyr::BUSNUMPD7A);
        typeInto(number, u"1234567890001"_s); // a business number whose check digit is wrong
        QVERIFY(!form.accept());
        QVERIFY(!m_program->presenter->shown.isEmpty());
        // Asks the form rather than the application for the focus, because a window remembers its
        // focus widget even while it is not the active one.
        QCOMPARE(form.focusWidget(), number);
        // Forgets the first message, so that the check after the second accept sees only what that
        // accept shows.
        m_program->presenter->shown.clear();
        number->clear();
        QVERIFY(form.accept()); // 0 is accepted
        QVERIFY(m_program->presenter->shown.isEmpty());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    // The emptied field is stored as the number 0.
    QCOMPARE(test::fetchRecord(FileLabel::Payer, payer.number(pyr::AUTOINC))->number(pyr::BUSNUMPD7A), 0);
}

void TestPayerWindows::remittanceNumberOfZeroIsTypedAsZero()
{
    const Record payer = payerNamed(u"Acme"_s, [](Record &record) {
        // Shown in groups as "12345 6782 RP0001": the first nine digits split five and four, then
        // the last four behind "RP".
        record.setNumber(pyr::BUSNUMPD7A, 1234567820001); // a business number that passes the check
    });
    auto list = openList();
    QVERIFY(list);
    // Both texts are read while the form exists and compared after it has ended, so they live
    // outside the action.
    QString shownAtOpening;
    QString shownAfterZero;
    onNextForm(*list, [&](PayerForm &form) {
        QLineEdit *number = form.editorFor(pyr::BUSNUMPD7A);
        shownAtOpening = number->displayText();
        // A field on a hidden tab page cannot take the focus, so its page is brought to the front
        // before typing.
        form.tabs()->setCurrentIndex(1); // "  &Misc"
        typeAndLeave(number, u"0"_s);
        QVERIFY(m_program->presenter->shown.isEmpty());
        shownAfterZero = number->displayText();
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QVERIFY(m_program->presenter->shown.isEmpty());
    QCOMPARE(shownAtOpening, u"12345 6782 RP0001"_s);
    // Zero is displayed as a blank field, with no "RP" pattern left around it.
    QCOMPARE(shownAfterZero, QString());
    QCOMPARE(test::fetchRecord(FileLabel::Payer, payer.number(pyr::AUTOINC))->number(pyr::BUSNUMPD7A), 0);
}

// A tab pasted into the notes would go raw into the payer's files; line
// breaks are the notes' own.
void TestPayerWindows::notesTakeLineBreaksButNoTab()
{
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [this](PayerForm &form) {
        typeInto(form.editorFor(pyr::SLIPNAME_01), u"Acme"_s);
        auto *memo = qobject_cast<QPlainTextEdit *>(form.widgetFor(pyr::MEMO));
        memo->setPlainText(u"Call\tMonday\nbefore filing"_s);
        QVERIFY(!form.accept());
        QCOMPARE(m_program->presenter->shown.size(), 1);
        // The four letters of "Call" come before the tab, so it is reported at position 5,
        // counting from 1.
        QVERIFY2(m_program->presenter->shown[0].text.contains(u"U+0009 at position 5"_s),
                 qPrintable(m_program->presenter->shown[0].text));
        QCOMPARE(form.focusWidget(), memo);
        // Only the tab is replaced. The line break stays and must come back from the store
        // unchanged.
        memo->setPlainText(u"Call Monday\nbefore filing"_s);
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    QCOMPARE(test::fetchRecord(FileLabel::Payer, globals().currentPayer)->clippedText(pyr::MEMO),
             u"Call Monday\nbefore filing"_s);
}

// Takes one list through a cancelled add, a cancelled change and a completed add. Each step starts
// from the current payer the step before left, so their order matters.
void TestPayerWindows::currentPayerFollowsTheForms()
{
    const Record first = payerNamed(u"Alpha"_s);
    const Record second = payerNamed(u"Bravo"_s);
    const qint32 firstId = qint32(first.number(pyr::AUTOINC));
    const qint32 secondId = qint32(second.number(pyr::AUTOINC));
    CurrentPayer::set(firstId, u"Alpha"_s);
    auto list = openList();
    QVERIFY(list);

    // An add cancelled: the payer of before stays, never the reserved number.
    qint64 reserved = 0;
    onNextForm(*list, [&](PayerForm &form) {
        reserved = form.record().number(pyr::AUTOINC);
        typeInto(form.editorFor(pyr::SLIPNAME_01), u"Zulu"_s);
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    // Without a reserved number, the next comparison would prove nothing about it.
    QVERIFY(reserved != 0);
    QCOMPARE(globals().currentPayer, firstId);

    // A change, even cancelled, makes the payer current, at once.
    QTest::keyClicks(list->locator(), u"Br"_s);
    QCOMPARE(highlightedName(*list), u"Bravo"_s);
    // Compared while the form is still open, which shows that the payer becomes current when the
    // form opens and not when it ends.
    onNextForm(*list, [&](PayerForm &) { QCOMPARE(globals().currentPayer, secondId); });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(globals().currentPayer, secondId);
    QCOMPARE(globals().currentPayerName, u"Bravo"_s);

    // An add completed: the new payer, with its name as saved.
    onNextForm(*list, [](PayerForm &form) {
        typeInto(form.editorFor(pyr::SLIPNAME_01), u"Charlie"_s);
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Insert));
    QCOMPARE(globals().currentPayerName, u"Charlie"_s);
    // The new payer must have a number of its own, different from both stored before.
    QVERIFY(globals().currentPayer != secondId && globals().currentPayer != firstId);
}

void TestPayerWindows::selectMakesCurrentAndCloses()
{
    payerNamed(u"Alpha"_s);
    const Record bravo = payerNamed(u"Bravo"_s);
    auto list = openList();
    QVERIFY(list);
    QTest::keyClicks(list->locator(), u"Br"_s);
    // Select opens no form, so a plain trigger is enough and there is nothing to wait for.
    QVERIFY(list->trigger(BrowseButton::Select));
    QVERIFY(!list->isVisible());
    QCOMPARE(globals().currentPayer, qint32(bravo.number(pyr::AUTOINC)));

    // Close changes nothing.
    auto again = openList();
    QVERIFY(again);
    // Moves the highlight away from Bravo first; otherwise a Close that wrongly made the
    // highlighted payer current would go unnoticed.
    QTest::keyClicks(again->locator(), u"Al"_s);
    QVERIFY(again->trigger(BrowseButton::Close));
    QCOMPARE(globals().currentPayer, qint32(bravo.number(pyr::AUTOINC)));
}

void TestPayerWindows::deleteTakesTheSlipsAndLeavesNoPayerCurrent()
{
    const Record alpha = payerNamed(u"Alpha"_s);
    const Record bravo = payerNamed(u"Bravo"_s);
    // With two slips for Alpha and one for Bravo, deleting Alpha must leave 1 payer of 2 and 1
    // slip of 3. Taking too few slips or too many would both show in the counts.
    slipOf(alpha.number(pyr::AUTOINC), u"Uno"_s);
    slipOf(alpha.number(pyr::AUTOINC), u"Dos"_s);
    slipOf(bravo.number(pyr::AUTOINC), u"Tres"_s);
    // The current payer is another one than the one deleted.
    CurrentPayer::set(qint32(bravo.number(pyr::AUTOINC)), u"Bravo"_s);
    auto list = openList();
    QVERIFY(list);
    // The list opens on the current payer, Bravo, so Alpha has to be picked explicitly.
    list->pager().positionOn(alpha);
    // The answer must be waiting in the presenter before the button is triggered, since the
    // question comes up during the delete.
    m_program->presenter->answers.push_back(MessageButton::Yes); // "Are you sure?"
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Delete));
    // Bravo still exists and was current, yet after a delete no payer is current.
    QCOMPARE(globals().currentPayer, 0);
    QCOMPARE(globals().currentPayerName, QString());

    RecordStore store(currentStoreLocations());
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *slips = store.open(FileLabel::Employee);
    QCOMPARE(payers->count(), qint64(1));
    QCOMPARE(slips->count(), qint64(1));
}

void TestPayerWindows::statusBarNamesTheCurrentPayer()
{
    // The only payer in the store, so it is the highlighted one when Select is triggered.
    const Record acme = payerNamed(u"Acme"_s);
    MainFrame frame;
    QCOMPARE(frame.payerText(), u"Payer = "_s);
    QMdiSubWindow *child = frame.runCommand(Command::BrowsePayers);
    QVERIFY(child);
    auto *list = qobject_cast<PayerListWindow *>(child->widget());
    QVERIFY(list);
    QVERIFY(list->trigger(BrowseButton::Select));
    QCOMPARE(frame.payerText(), u"Payer = Acme"_s);
    // Clears the payer without going through any window: the frame's text has to follow the
    // globals and not the list.
    CurrentPayer::clear();
    QCOMPARE(frame.payerText(), u"Payer = "_s);
    QCOMPARE(acme.number(pyr::AUTOINC) > 0, true);
}

// The moc output is included below because the Q_OBJECT class is declared in a source file;
// without it the class's meta-object would be undefined at link time.
T4E_TEST_MAIN(TestPayerWindows)
#include "tst_payerwindows.moc"
