/*
 * Drives a small payer form with real key presses and mouse clicks and checks that its province
 * and country entries keep each other, the record and the saved file in step. A typed province is
 * looked up, written to the record as code and id, and then decides the country and whether the
 * user may change it; an unknown code opens the lookup browse instead. The completion hook judges
 * the pair when the form is accepted. Each data row runs in a freshly started program with its own
 * temporary folder. Tests that expect a browse must arrange its answer before the key or click
 * that opens it, because the browse blocks until it is closed.
 */
#include "core/forms/browsepager.h"
#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "recordsfixture.h"
#include "support/keytyping.h"
#include "support/testmain.h"
#include "widgets/records/addressentries.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/entryform.h"
#include "widgets/services/lookupentry.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace t4e;

// Lets a Language be a column of the mismatch test's data table, which keeps its values in
// QVariants.
Q_DECLARE_METATYPE(t4e::Language)

namespace {

const QColor kRed(255, 0, 0);

// A payer form with only its name and its address codes.
struct PayerForm
{
    std::unique_ptr<EntryForm> form;
    AddressEntries *address = nullptr;

    // Both hooks capture this, so a PayerForm must stay at one address while its form lives.
    // startedForm therefore builds it on the heap and hands out only the pointer.
    explicit PayerForm(RecordStore &store)
        : form(std::make_unique<EntryForm>(store, FileLabel::Payer, u"TestAddressForm"_s))
    {
        // The fields go in pairs of code and id, first for the province and then for the country.
        address = new AddressEntries(
            *form, store, {pyr::SLIPPROV, pyr::PDL_SLIPPROV, pyr::SLIPCOUNTRY_CODE, pyr::PDL_SLIPCOUNTRY},
            MismatchAlert::BeepFirst);
        form->addRow({u"Name"_s, u"Nom"_s}, form->bindField(pyr::SLIPNAME_01));
        form->addRow({u"Province"_s, u"Province"_s}, address->province());
        form->addRow({u"Country"_s, u"Pays"_s}, address->country());
        form->setPrepareHook([this](Record &record) { address->prepare(record); });
        // The result decides whether the form may end: on false, accept() fails and the form stays
        // open.
        form->setCompletionHook([this](Record &record) { return address->check(record); });
    }

    QLineEdit *province() const { return address->province()->editor(); }
    QLineEdit *country() const { return address->country()->editor(); }
    const Record &record() const { return form->record(); }
};

// A key as the keyboard sends it: to the completion list while it shows.
void pressKey(QLineEdit *editor, Qt::Key key)
{
    // While its popup shows, Qt sends the keyboard to the completion list, so a key sent straight
    // to the editor would take a path the user's key does not.
    QCompleter *completer = editor->completer();
    if (completer && completer->popup()->isVisible())
        QTest::keyClick(completer->popup(), key);
    else
        QTest::keyClick(editor, key);
}

// Types a code into an entry as a user does and leaves it with Enter.
void typeCode(QLineEdit *editor, const QString &text)
{
    editor->setFocus(Qt::TabFocusReason);
    // Without the selection the new code would be added to the old one: ON typed over BC would
    // make BCON.
    editor->selectAll();
    test::typeKeys(editor, text);
    pressKey(editor, Qt::Key_Return);
}

// Types into an entry straight, as a platform without a keyboard grab
// delivers the keys while the completion list shows.
void typeWithListShown(QLineEdit *editor, const QString &text)
{
    // The entry is not left here. The caller chooses how that happens, and the list may still be
    // showing when this returns.
    editor->setFocus(Qt::TabFocusReason);
    editor->selectAll();
    test::typeKeys(editor, text);
}

bool isRed(const QLineEdit *editor)
{
    return editor->palette().color(QPalette::Base) == kRed;
}

bool isNormal(const QLineEdit *editor, const QWidget *form)
{
    // Compared with the form's own base colour rather than a fixed one, so the result does not
    // depend on the desktop's theme.
    return editor->palette().color(QPalette::Base) == form->palette().color(QPalette::Base);
}

} // namespace

class TestAddressEntries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecordShowsItsAddress();
    void canadianProvinceForcesCanadaAndLocksTheCountry();
    void otherProvinceForcesTheUnitedStates();
    void outsideUnlocksTheCountry();
    void countryTypedByItsDescription();
    void mismatchIsRefusedAtOk_data();
    void mismatchIsRefusedAtOk();
    void countryIdNamingNoRowIsSavedAsCanada();
    void lowerCaseProvinceIsTakenInCapitals();
    void unknownProvinceOpensTheBrowse();
    void buttonOpensTheBrowseOfItsTopic();
    void completersOfferTheTopicsRows();
    void viewRequestLocksBothEntries();
    void typedCodeIsTakenHoweverTheEntryIsLeft_data();
    void typedCodeIsTakenHoweverTheEntryIsLeft();
    void completionListFollowsTheEntry();

private:
    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<RecordStore> m_store;

    // Gives null when the form does not start or its window does not become active, so callers
    // check the pointer before using it.
    std::unique_ptr<PayerForm> startedForm(FormRequest request = FormRequest::Insert,
                                           const std::optional<Record> &record = std::nullopt);
    Record savedPayer(qint64 number);
};

void TestAddressEntries::init()
{
    // The program is started before the store is made, because the store is given the locations
    // that are current at that moment.
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
}

void TestAddressEntries::cleanup()
{
    // The store goes first: the program's temporary folder, with the files in it, is deleted
    // together with the program.
    m_store.reset();
    m_program.reset();
}

std::unique_ptr<PayerForm> TestAddressEntries::startedForm(FormRequest request,
                                                           const std::optional<Record> &record)
{
    auto payer = std::make_unique<PayerForm>(*m_store);
    if (!payer->form->start(request, record))
        return nullptr;
    payer->form->show();
    // Focus moves between entries only in an active window, and the tests rely on those moves to
    // have a typed code taken.
    if (!QTest::qWaitForWindowActive(payer->form.get()))
        return nullptr;
    return payer;
}

// Reads through a store of its own, so the tests see what was written and not what the form still
// holds. The number must name a stored payer, since the result is dereferenced without a check.
Record TestAddressEntries::savedPayer(qint64 number)
{
    RecordStore store(currentStoreLocations());
    return *store.open(FileLabel::Payer)->fetchNumber(number);
}

void TestAddressEntries::newRecordShowsItsAddress()
{
    auto payer = startedForm();
    QVERIFY(payer);
    // The record defaults: British Columbia, Canada.
    QCOMPARE(payer->province()->text(), u"BC"_s);
    QCOMPARE(payer->address->province()->descriptionLabel()->text(), u"British Columbia"_s);
    QCOMPARE(payer->country()->text(), u"Canada"_s);
    QVERIFY(payer->country()->isReadOnly());
    // A locked country means two things at once: the text is read-only and the button cannot open
    // the browse.
    QVERIFY(!payer->address->country()->button()->isEnabled());
    QVERIFY(!payer->province()->isReadOnly());
    // Prepared, not typed: Cancel does not ask.
    QVERIFY(payer->form->cancel());
    QVERIFY(m_program->presenter->shown.isEmpty());
}

void TestAddressEntries::canadianProvinceForcesCanadaAndLocksTheCountry()
{
    auto payer = startedForm();
    QVERIFY(payer);
    // A new record already has its country locked. Unlocking it with ZZ first proves that the lock
    // seen further down comes from ON.
    typeCode(payer->province(), u"ZZ"_s);
    QVERIFY(!payer->country()->isReadOnly());
    typeCode(payer->province(), u"ON"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"ON"_s);
    // The id is kept beside the code and must change with it: 187 belongs to ON, as 186 belongs to
    // MB in lowerCaseProvinceIsTakenInCapitals.
    QCOMPARE(payer->record().number(pyr::PDL_SLIPPROV), qint64(187));
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
    QCOMPARE(payer->record().number(pyr::PDL_SLIPCOUNTRY), lookupid::Canada);
    QCOMPARE(payer->country()->text(), u"Canada"_s);
    QVERIFY(payer->country()->isReadOnly());
    QVERIFY(!payer->address->country()->button()->isEnabled());

    QVERIFY(payer->form->accept());
    // Read back after accept(), so code, id and derived country are shown to have reached the file
    // and not only the form's record.
    const Record saved = savedPayer(payer->record().rowId());
    QCOMPARE(saved.clippedText(pyr::SLIPPROV), u"ON"_s);
    QCOMPARE(saved.clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
    QCOMPARE(saved.number(pyr::PDL_SLIPCOUNTRY), lookupid::Canada);
}

void TestAddressEntries::otherProvinceForcesTheUnitedStates()
{
    auto payer = startedForm();
    QVERIFY(payer);
    typeCode(payer->province(), u"NY"_s);
    QCOMPARE(payer->address->province()->descriptionLabel()->text(), u"New York"_s);
    // The record holds the abbreviation USA while the entry shows the description United States.
    // Both come from the same lookup row.
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"USA"_s);
    QCOMPARE(payer->record().number(pyr::PDL_SLIPCOUNTRY), lookupid::UnitedStates);
    QCOMPARE(payer->country()->text(), u"United States"_s);
    QVERIFY(payer->country()->isReadOnly());
}

void TestAddressEntries::outsideUnlocksTheCountry()
{
    auto payer = startedForm();
    QVERIFY(payer);
    typeCode(payer->province(), u"ZZ"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"ZZ"_s);
    QVERIFY(!payer->country()->isReadOnly());
    QVERIFY(payer->address->country()->button()->isEnabled());
    // The country is kept until the user picks one.
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
    QCOMPARE(payer->country()->text(), u"Canada"_s);
}

void TestAddressEntries::countryTypedByItsDescription()
{
    auto payer = startedForm();
    QVERIFY(payer);
    // The country can be typed only after ZZ has unlocked it; with the default BC the entry is
    // read-only.
    typeCode(payer->province(), u"ZZ"_s);
    typeCode(payer->country(), u"france"_s);
    QCOMPARE(payer->country()->text(), u"France"_s); // the description as written
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"FRA"_s);
    const qint64 france = payer->record().number(pyr::PDL_SLIPCOUNTRY);
    // No fixed id is expected for France. The id taken is followed back to its lookup row, whose
    // abbreviation must be FRA.
    QCOMPARE(payer->address->lookup()->fetchNumber(france)->clippedText(loo::ABBREVIATION), u"FRA"_s);

    QVERIFY(payer->form->accept());
    QVERIFY(m_program->presenter->shown.isEmpty());
    const Record saved = savedPayer(payer->record().rowId());
    QCOMPARE(saved.clippedText(pyr::SLIPPROV), u"ZZ"_s);
    QCOMPARE(saved.clippedText(pyr::SLIPCOUNTRY_CODE), u"FRA"_s);
    QCOMPARE(saved.number(pyr::PDL_SLIPCOUNTRY), france);
}

void TestAddressEntries::mismatchIsRefusedAtOk_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << Language::English << u"ERROR requiring correction"_s
                             << u"Mismatched province and country"_s;
    QTest::newRow("French") << Language::French << u"ERREUR - Correction requise"_s
                            << u"Le province n'existe pas dans ce pays."_s;
}

void TestAddressEntries::mismatchIsRefusedAtOk()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The language is set before the form is built and the message shown, so title and text are
    // expected in that language.
    SharedGlobals::instance().update(
        [language](Globals &g) { g.languageIsFrench = language == Language::French; });

    auto payer = startedForm();
    QVERIFY(payer);
    QVERIFY(isNormal(payer->province(), payer->form.get()));
    typeCode(payer->province(), u"ZZ"_s); // the country stays Canada
    // ZZ leaves the country at CAN, the pair that the check refuses. The form stays open and
    // nothing is saved.
    QVERIFY(!payer->form->accept());
    QCOMPARE(payer->form->outcome(), FormOutcome::Open);

    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &shown = m_program->presenter->shown.front();
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, MessageIcon::Question);
    QVERIFY(isRed(payer->province()));
    QVERIFY(isRed(payer->country()));
    // Both entries turn red, but the focus goes to the province, where the correction starts.
    QCOMPARE(QApplication::focusWidget(), payer->province());

    // Another Canadian province: the country is derived again, the colours are normal.
    typeCode(payer->province(), u"QC"_s);
    QVERIFY(isNormal(payer->province(), payer->form.get()));
    QVERIFY(isNormal(payer->country(), payer->form.get()));
    QVERIFY(payer->country()->isReadOnly());
    QVERIFY(payer->form->accept());
    // Still the one message from the refusal: the corrected pair QC and CAN is accepted without
    // another.
    QCOMPARE(m_program->presenter->shown.size(), 1);
    const Record saved = savedPayer(payer->record().rowId());
    QCOMPARE(saved.clippedText(pyr::SLIPPROV), u"QC"_s);
    QCOMPARE(saved.number(pyr::PDL_SLIPPROV), lookupid::Quebec);
    QCOMPARE(saved.clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
}

void TestAddressEntries::countryIdNamingNoRowIsSavedAsCanada()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const Record provisional = *payers->primeForInsert(u"2008"_s);
    Record stored = provisional;
    stored.setText(pyr::SLIPNAME_01, u"Lost country"_s);
    stored.setText(pyr::SLIPPROV, u"ZZ"_s);
    stored.setText(pyr::SLIPCOUNTRY_CODE, u"XXX"_s);
    stored.setNumber(pyr::PDL_SLIPCOUNTRY, 99999);
    // The update is given the record as primed and the record as filled in, and it must report
    // Written, or the form below would have no stored payer to change.
    QCOMPARE(payers->update(provisional, stored).outcome, UpdateOutcome::Written);
    m_store->close(FileLabel::Payer);

    auto payer = startedForm(FormRequest::Change, stored);
    QVERIFY(payer);
    QVERIFY(!payer->country()->isReadOnly()); // "ZZ": the country is the user's
    QVERIFY(payer->form->accept());
    // The pair saved here, ZZ with CAN, is the one refused in mismatchIsRefusedAtOk. No message is
    // expected, because the record came in with XXX and an id without a row, and Canada is only
    // the replacement.
    QVERIFY(m_program->presenter->shown.isEmpty());
    const Record saved = savedPayer(stored.rowId());
    QCOMPARE(saved.clippedText(pyr::SLIPCOUNTRY_CODE), u"CAN"_s);
    QCOMPARE(saved.number(pyr::PDL_SLIPCOUNTRY), lookupid::Canada);
}

void TestAddressEntries::lowerCaseProvinceIsTakenInCapitals()
{
    auto payer = startedForm();
    QVERIFY(payer);
    payer->province()->setFocus(Qt::TabFocusReason);
    payer->province()->selectAll();
    test::typeKeys(payer->province(), u"mb"_s);
    // The capitals appear while typing, before the entry is left, so the completion list and the
    // lookup work with MB.
    QCOMPARE(payer->province()->text(), u"MB"_s);
    QVERIFY(payer->province()->completer()->popup()->isVisible());
    pressKey(payer->province(), Qt::Key_Tab); // leaving the entry accepts it
    QVERIFY(!payer->province()->hasFocus());
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"MB"_s);
    QCOMPARE(payer->record().number(pyr::PDL_SLIPPROV), qint64(186));
    QCOMPARE(payer->address->province()->descriptionLabel()->text(), u"Manitoba"_s);
}

void TestAddressEntries::unknownProvinceOpensTheBrowse()
{
    auto payer = startedForm();
    QVERIFY(payer);
    QString title;
    QVariantList range;
    QString located;
    int tabs = 0;
    // Arranged before the code is typed, since typeCode returns only after the browse has closed.
    // The locals captured by reference are therefore still alive when the action runs.
    const auto seen = test::whenBrowseOpens([&](BrowseWindow *browse) {
        title = browse->windowTitle();
        range = browse->pager().range();
        located = browse->locator()->text();
        tabs = browse->tabBar()->count();
        browse->locator()->selectAll();
        // The locator opens on the refused text QQ. With that selected, NY replaces it, and Select
        // takes the row it leads to.
        QTest::keyClicks(browse->locator(), u"NY"_s);
        browse->trigger(BrowseButton::Select);
    });
    typeCode(payer->province(), u"QQ"_s);
    // Checked first: if no browse had shown, the title, range and tab count below would still hold
    // their starting values.
    QVERIFY(*seen);
    QCOMPARE(title, u"Browse Lookup File"_s);
    QCOMPARE(range, QVariantList{topic::ProvinceOrState});
    QCOMPARE(located, u"QQ"_s);
    QCOMPARE(tabs, 2);
    QCOMPARE(payer->province()->text(), u"NY"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"NY"_s);
    // A province chosen in the browse derives the country just as a typed one does.
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"USA"_s);

    // Closed without a choice: the entry shows again what it held.
    bool closedByEscape = false;
    const auto again = test::whenBrowseOpens(
        [&closedByEscape](BrowseWindow *browse) { closedByEscape = test::pressEscape(browse); });
    typeCode(payer->province(), u"QQ"_s);
    QVERIFY(*again);
    // Tells a browse closed by the Escape key from one that pressEscape had to close itself.
    QVERIFY(closedByEscape);
    QCOMPARE(payer->province()->text(), u"NY"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"NY"_s);
}

void TestAddressEntries::buttonOpensTheBrowseOfItsTopic()
{
    auto payer = startedForm();
    QVERIFY(payer);
    // The country's button is disabled until ZZ unlocks it, so without this the click below would
    // open nothing.
    typeCode(payer->province(), u"ZZ"_s);

    // The country's browse: descriptions of countries only, no tabs.
    QVariantList range;
    int columns = 0;
    // Starts as true so that the check for hidden tabs can pass only if the action ran and found
    // them hidden.
    bool tabsShown = true;
    const auto seen = test::whenBrowseOpens([&](BrowseWindow *browse) {
        range = browse->pager().range();
        columns = browse->model().columnCount();
        tabsShown = !browse->tabBar()->isHidden();
        browse->locator()->selectAll();
        QTest::keyClicks(browse->locator(), u"Japan"_s);
        QTest::mouseClick(browse->button(BrowseButton::Select), Qt::LeftButton);
    });
    QTest::mouseClick(payer->address->country()->button(), Qt::LeftButton);
    QVERIFY(*seen);
    QCOMPARE(range, QVariantList{topic::Country});
    QCOMPARE(columns, 1);
    QVERIFY(!tabsShown);
    QCOMPARE(payer->country()->text(), u"Japan"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"JPN"_s);

    // The province's button right after: provinces and states.
    QVariantList provinceRange;
    // Opened straight after the country's browse, to show that the range follows the button
    // pressed and is not left over from the one before.
    const auto province = test::whenBrowseOpens([&](BrowseWindow *browse) {
        provinceRange = browse->pager().range();
        browse->trigger(BrowseButton::Close);
    });
    QTest::mouseClick(payer->address->province()->button(), Qt::LeftButton);
    QVERIFY(*province);
    QCOMPARE(provinceRange, QVariantList{topic::ProvinceOrState});
    // Closing without a choice leaves both codes alone. In particular, the country just picked is
    // not derived again from ZZ.
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"ZZ"_s);
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), u"JPN"_s);
}

void TestAddressEntries::completersOfferTheTopicsRows()
{
    auto payer = startedForm();
    QVERIFY(payer);
    QCompleter *provinces = payer->province()->completer();
    QVERIFY(provinces);
    // A small n must find NB and NY but not ON: the match ignores case and starts at the beginning
    // of the code.
    provinces->setCompletionPrefix(u"n"_s);
    QStringList offered;
    for (int row = 0; row < provinces->completionCount(); ++row) {
        // QCompleter gives only the completion of its current row, so each row is made current
        // before it is read.
        provinces->setCurrentRow(row);
        offered << provinces->currentCompletion();
    }
    QVERIFY(offered.contains(u"NB"_s));
    QVERIFY(offered.contains(u"NY"_s));
    QVERIFY(!offered.contains(u"ON"_s));

    QCompleter *countries = payer->country()->completer();
    QVERIFY(countries);
    // The country completer works on descriptions, not on codes, and the added s narrows the
    // prefix to a single row.
    countries->setCompletionPrefix(u"united s"_s);
    QCOMPARE(countries->completionCount(), 1);
    QCOMPARE(countries->currentCompletion(), u"United States"_s);
}

void TestAddressEntries::viewRequestLocksBothEntries()
{
    RecordFile *payers = m_store->open(FileLabel::Payer);
    const Record provisional = *payers->primeForInsert(u"2008"_s);
    Record stored = provisional;
    // ZZ would leave the country open to the user in a form for changing, so the lock seen below
    // can come only from the view request.
    stored.setText(pyr::SLIPPROV, u"ZZ"_s);
    QCOMPARE(payers->update(provisional, stored).outcome, UpdateOutcome::Written);
    m_store->close(FileLabel::Payer);

    auto payer = startedForm(FormRequest::View, stored);
    QVERIFY(payer);
    QVERIFY(payer->province()->isReadOnly());
    QVERIFY(payer->country()->isReadOnly());
    QVERIFY(!payer->address->province()->button()->isEnabled());
    QVERIFY(!payer->address->country()->button()->isEnabled());
}

void TestAddressEntries::typedCodeIsTakenHoweverTheEntryIsLeft_data()
{
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("countryLocked");
    // Four ways of leaving times three codes give twelve rows. The result must depend on the code
    // alone: ON and NY lock their country, ZZ keeps CAN and leaves it open.
    for (const QString &leaving : {u"Tab"_s, u"Enter"_s, u"button"_s, u"OK"_s}) {
        QTest::addRow("%s, ON", qPrintable(leaving))
            << leaving << u"ON"_s << u"Ontario"_s << u"CAN"_s << true;
        QTest::addRow("%s, NY", qPrintable(leaving))
            << leaving << u"NY"_s << u"New York"_s << u"USA"_s << true;
        QTest::addRow("%s, ZZ", qPrintable(leaving))
            << leaving << u"ZZ"_s << u"Outside Canada and the USA"_s << u"CAN"_s << false;
    }
}

void TestAddressEntries::typedCodeIsTakenHoweverTheEntryIsLeft()
{
    QFETCH(QString, leaving);
    QFETCH(QString, code);
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(bool, countryLocked);

    auto payer = startedForm();
    QVERIFY(payer);
    QLineEdit *entry = payer->province();
    QWidget *list = entry->completer()->popup();
    // The keys go to the entry itself although the list is showing, unlike in typeCode, and the
    // keys that leave it below do the same.
    typeWithListShown(entry, code);
    QVERIFY(list->isVisible());

    std::shared_ptr<bool> browsed;
    if (leaving == u"Tab") {
        QTest::keyClick(entry, Qt::Key_Tab);
        QVERIFY(!entry->hasFocus());
    } else if (leaving == u"Enter") {
        QTest::keyClick(entry, Qt::Key_Return);
    } else if (leaving == u"button") {
        // The browse opens on the code; closed without a choice, the code stays.
        QString located;
        browsed = test::whenBrowseOpens([&located](BrowseWindow *browse) {
            located = browse->locator()->text();
            browse->trigger(BrowseButton::Close);
        });
        QTest::mouseClick(payer->address->province()->button(), Qt::LeftButton);
        QVERIFY(*browsed);
        QCOMPARE(located, code);
    } else {
        // "ZZ" with Canada is refused at OK, after the code was taken.
        QTest::mouseClick(payer->form->okButton(), Qt::LeftButton);
        // The locked codes have a matching country, so the form completes. ZZ still has CAN, so OK
        // is refused and the form stays open, yet the checks below hold for both.
        QCOMPARE(payer->form->outcome(), countryLocked ? FormOutcome::Completed : FormOutcome::Open);
    }
    QCOMPARE(entry->text(), code);
    QCOMPARE(payer->address->province()->descriptionLabel()->text(), province);
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), code);
    QCOMPARE(payer->record().clippedText(pyr::SLIPCOUNTRY_CODE), country);
    QCOMPARE(payer->country()->isReadOnly(), countryLocked);
    // However the entry was left, the list must be gone; one still showing would go on taking the
    // keyboard.
    QVERIFY(!list->isVisible());
}

void TestAddressEntries::completionListFollowsTheEntry()
{
    auto payer = startedForm();
    QVERIFY(payer);
    QLineEdit *entry = payer->province();
    QWidget *list = entry->completer()->popup();
    typeWithListShown(entry, u"O"_s);
    QVERIFY(list->isVisible());
    // The form moves: a list left behind would show away from its entry.
    payer->form->move(payer->form->pos() + QPoint(40, 30));
    // Waits for the list to close, because the move may be reported only once the event loop runs.
    // The focus change further down must close it at once.
    QTRY_VERIFY(!list->isVisible());

    // Another field takes the focus: the list closes, and the code is taken.
    typeWithListShown(entry, u"NB"_s);
    QVERIFY(list->isVisible());
    // No Enter or Tab is sent here: losing the focus is by itself enough to have NB taken into the
    // record.
    payer->form->editorFor(pyr::SLIPNAME_01)->setFocus(Qt::MouseFocusReason);
    QVERIFY(!list->isVisible());
    QCOMPARE(payer->record().clippedText(pyr::SLIPPROV), u"NB"_s);
}

T4E_TEST_MAIN(TestAddressEntries)
#include "tst_addressentries.moc"
