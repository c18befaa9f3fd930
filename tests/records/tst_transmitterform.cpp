/*
 * Drives the transmitter form with simulated keys and clicks, and checks both what it shows and
 * what ends up in the record store. A typical test writes a record with storeTransmitter(), opens
 * the form with openedForm(), acts on it, accepts it and reads the row back with
 * savedTransmitter(). The stored record has to be written before the form opens, because an empty
 * file makes the form add and an existing record makes it change. Messages do not appear on
 * screen: the presenter of the program started in init() collects them and supplies the answers
 * queued by a test.
 */
#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/storelocations.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"
#include "recordsfixture.h"
#include "support/keytyping.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/records/addressentries.h"
#include "widgets/records/transmitterform.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/help.h"
#include "widgets/services/lookupentry.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Types into a field as a user does after tabbing into it, and leaves it
// with Enter (through the completion list when it shows).
void typeInto(QLineEdit *editor, const QString &text)
{
    editor->setFocus(Qt::TabFocusReason);
    // With the old content selected, the first key typed replaces it instead of adding to it.
    editor->selectAll();
    test::typeKeys(editor, text);
    QCompleter *completer = editor->completer();
    // An open completion popup takes the keyboard, so Return has to go there to pick the entry.
    // The cast gives both branches of the conditional a common pointer type.
    QTest::keyClick(completer && completer->popup()->isVisible() ? static_cast<QWidget *>(completer->popup())
                                                                 : editor,
                    Qt::Key_Return);
}

QStringList labelTexts(const QWidget &form)
{
    QStringList texts;
    // findChildren() searches all levels, so labels on the tab page that is not showing are found
    // too and no test has to switch tabs for them.
    for (const QLabel *label : form.findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

QStringList groupTitles(const QWidget &form)
{
    QStringList titles;
    for (const QGroupBox *group : form.findChildren<QGroupBox *>())
        titles << group->title();
    return titles;
}

QStringList choicesOf(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

DropDownList *listOf(const EntryForm &form, int field)
{
    // Null when the field's widget is not a drop-down list, since qobject_cast checks the real
    // type.
    return qobject_cast<DropDownList *>(form.widgetFor(field));
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each one. A slot ending in _data supplies the rows for the slot of the same name, which then
// runs once per row, again with its own init() and cleanup().
class TestTransmitterForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyFileOpensToAddThenToChange();
    void englishTexts();
    void zeroNumbersAreBlankOnceLeft_data();
    void zeroNumbersAreBlankOnceLeft();
    void frenchTexts();
    void newTransmitterTakesThePreferredProvince();
    void noCompletionCheckOfTheAddress();
    void serialNumbersOnOpening_data();
    void serialNumbersOnOpening();
    void federalDataTypeIsAlwaysOriginal();
    void listChoicesStoreTheirPosition();
    void listsFollowTheLookupFileOfTheLanguage();
    void deleteIsRefused();
    void viewShowsTheRecordReadOnly();
    void salutationRadioButtons();
    void storeRefusesAnotherSalutation();
    void openingCorrectionsAreNoChangeOfTheUser();
    void commandOpensTheForm();
    void tabOrderFollowsTheTable();
    void opensInTheFrame();

private:
    // Replaced for each test function and each data row, so records, messages and answers of one
    // run do not count in the next.
    std::unique_ptr<test::StartedProgram> m_program;

    Record storeTransmitter(const std::function<void(Record &)> &fill);
    std::optional<Record> savedTransmitter();
    // Without a request the form decides by itself between adding and changing. Null when it does
    // not open or does not become active.
    std::unique_ptr<TransmitterForm> openedForm(std::optional<FormRequest> request = std::nullopt);
};

void TestTransmitterForm::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    // A failure here makes Qt Test skip the test function that would follow, so the tests use
    // m_program without checking it.
    QVERIFY(m_program->ok);
}

void TestTransmitterForm::cleanup()
{
    // Forms and stores are locals of the tests and are gone by now. Without this reset, the next
    // init() would build the new program before its assignment destroyed the old one.
    m_program.reset();
}

Record TestTransmitterForm::storeTransmitter(const std::function<void(Record &)> &fill)
{
    RecordStore store(currentStoreLocations());
    RecordFile *file = store.open(FileLabel::Transmitter);
    // The primed row is kept as it was, because update() below takes both the earlier state and
    // the new one. The changes go into a copy.
    const Record provisional = *file->primeForInsert(u"2008"_s);
    Record transmitter = provisional;
    transmitter.setText(tra::NAME01, u"Tilvo Services"_s);
    transmitter.setText(tra::PROV, u"ON"_s);
    transmitter.setNumber(tra::PDL_PROV, 187);
    transmitter.setNumber(tra::PDL_COUNTRY, lookupid::Canada);
    transmitter.setNumber(tra::SERIAL_R1_LASER, 94'700'001);
    // Runs after the defaults above, so a test can override them: serialNumbersOnOpening()
    // replaces the laser number 94,700,001 with 5, for instance.
    fill(transmitter);
    // Written as another station would, without the store's checks.
    [&] { QCOMPARE(file->update(provisional, transmitter).outcome, UpdateOutcome::Written); }();
    return transmitter;
}

std::optional<Record> TestTransmitterForm::savedTransmitter()
{
    // A store opened just for this read, so the result is what was written and not the buffer of a
    // form still open. Record number 1 is the one the first transmitter gets.
    RecordStore store(currentStoreLocations());
    return store.open(FileLabel::Transmitter)->fetchNumber(1);
}

std::unique_ptr<TransmitterForm> TestTransmitterForm::openedForm(std::optional<FormRequest> request)
{
    auto form = std::make_unique<TransmitterForm>();
    if (!form->open(request))
        return nullptr;
    form->show();
    // Key presses and focus checks depend on an active window, so the form is handed out only once
    // it has become active. Callers check for null before using it.
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

void TestTransmitterForm::emptyFileOpensToAddThenToChange()
{
    {
        auto form = openedForm();
        QVERIFY(form);
        QCOMPARE(form->request(), FormRequest::Insert);
        QCOMPARE(form->windowTitle(), u"Adding the Transmitter"_s);
        // The block destroys the first form before the second one opens, so the second can know
        // the values only from the store.
        typeInto(form->editorFor(tra::NAME01), u"Tilvo Services"_s);
        typeInto(form->editorFor(tra::CITY), u"Montréal"_s);
        QVERIFY(form->accept());
        QCOMPARE(form->outcome(), FormOutcome::Completed);
        QCOMPARE(form->record().rowId(), qint64(1));
    }
    QVERIFY(m_program->presenter->shown.isEmpty());

    auto again = openedForm();
    QVERIFY(again);
    QCOMPARE(again->request(), FormRequest::Change);
    QCOMPARE(again->windowTitle(), u"Changing the Transmitter"_s);
    QCOMPARE(again->record().rowId(), qint64(1));
    QCOMPARE(again->editorFor(tra::NAME01)->text(), u"Tilvo Services"_s);
    QCOMPARE(again->editorFor(tra::CITY)->text(), u"Montréal"_s);
    typeInto(again->editorFor(tra::NAME02), u"Second line"_s);
    QVERIFY(again->accept());

    RecordStore store(currentStoreLocations());
    // Still one record after two accepted forms: the second wrote over the first record instead of
    // adding another.
    QCOMPARE(store.open(FileLabel::Transmitter)->count(), qint64(1));
    QCOMPARE(savedTransmitter()->clippedText(tra::NAME02), u"Second line"_s);
}

// The pictures are blank when zero: a number typed as zero shows blank once
// the cursor has left it, also for a click on the other tab, which accepts
// nothing yet (OK does), and when the cursor comes back to it.
void TestTransmitterForm::zeroNumbersAreBlankOnceLeft_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("tab"); // the field's tab; the click goes to the other
    QTest::addColumn<QString>("typed");
    // The rows cover fields on both tabs. Ten zeros have the value zero just like a single one, so
    // the blank must depend on the number and not on the digits typed.
    QTest::newRow("fax, 0") << int(tra::TECHFAX) << 0 << u"0"_s;
    QTest::newRow("technical telephone, ten zeros") << int(tra::TECHPHONE) << 0 << u"0000000000"_s;
    QTest::newRow("federal number, 0") << int(tra::FEDMMNUMBER) << 1 << u"0"_s;
    QTest::newRow("Quebec identifier, 0") << int(tra::QUEIDENTIFIER) << 1 << u"0"_s;
}

void TestTransmitterForm::zeroNumbersAreBlankOnceLeft()
{
    QFETCH(int, field);
    QFETCH(int, tab);
    QFETCH(QString, typed);
    // Starting from 123456 makes the field visibly filled at first, so the later blank and the
    // saved 0 can only come from the typing.
    storeTransmitter([field](Record &record) { record.setNumber(field, 123456); });
    auto form = openedForm();
    QVERIFY(form);
    form->tabs()->setCurrentIndex(tab);
    QLineEdit *editor = form->editorFor(field);
    QVERIFY(!editor->displayText().trimmed().isEmpty());
    editor->setFocus(Qt::MouseFocusReason);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    test::typeKeys(editor, typed);
    QTabBar *bar = form->tabs()->tabBar();
    // There are two tabs, so 1 - tab is the other one: 0 gives 1 and 1 gives 0. A real click on
    // the tab bar is used because setCurrentIndex() would not test leaving the field with the
    // mouse.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1 - tab).center());
    QCOMPARE(form->tabs()->currentIndex(), 1 - tab);
    QVERIFY(!editor->hasFocus());
    QCOMPARE(editor->displayText(), QString());
    // Back on its tab the field has the cursor again, and still shows blank
    // until a key is typed.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->displayText(), QString());
    QVERIFY(form->accept());
    // The zero reaches the store as a number, replacing 123456; a blank display does not mean the
    // old value was kept.
    QCOMPARE(savedTransmitter()->number(field), 0);
    QVERIFY(m_program->presenter->shown.isEmpty());
}

void TestTransmitterForm::englishTexts()
{
    auto form = openedForm();
    QVERIFY(form);
    QCOMPARE(form->tabs()->count(), 2);
    // The leading spaces belong to the expected text, and the ampersand marks the letter used with
    // Alt.
    QCOMPARE(form->tabs()->tabText(0), u"  &General"_s);
    QCOMPARE(form->tabs()->tabText(1), u"   &Filing data"_s);
    QCOMPARE(form->okButton()->text(), u"OK"_s);
    QCOMPARE(form->cancelButton()->text(), u"Cancel"_s);
    const QStringList groups = groupTitles(*form);
    for (const QString &title :
         {u"Organization"_s, u"Contacts"_s, u"Federal"_s, u"RL1 serial numbers"_s, u"Quebec"_s})
        QVERIFY2(groups.contains(title), qPrintable(title));
    const QStringList labels = labelTexts(*form);
    // Only presence is checked: a prompt used twice on the form counts once, and further labels go
    // unnoticed. QVERIFY2 names the prompt that was not found.
    for (const QString &prompt :
         {u"Name"_s,       u"Address"_s,          u"City"_s,  u"Province"_s,    u"Postal Code"_s,
          u"Country"_s,    u"Language"_s,         u"Fax"_s,   u"E-Mail"_s,      u"Salutation"_s,
          u"Technical"_s,  u"Telephone"_s,        u"Extn"_s,  u"Accounting"_s,  u"Number"_s,
          u"Data type"_s,  u"Transmitter type"_s, u"Laser"_s, u"Disk filing"_s, u"Enterprise number"_s,
          u"Identifier"_s, u"Relevé source"_s,    u"MM"_s,    u"NP"_s})
        QVERIFY2(labels.contains(prompt), qPrintable(prompt));
    QCOMPARE(form->maleButton()->text(), u"Male"_s);
    QCOMPARE(form->femaleButton()->text(), u"Female"_s);
    QCOMPARE(helpTopicOf(form.get()), u"Transmitter.htm"_s);

    // The lists in the order of their codes, from the lookup file.
    QCOMPARE(choicesOf(listOf(*form, tra::LANGUAGEISFRENCH)), (QStringList{u"English"_s, u"French"_s}));
    // The federal and Quebec lists hold the same words in a different order: Test is second here
    // and third for Quebec. Since a choice is stored by its position, the two must not share one
    // list.
    QCOMPARE(choicesOf(listOf(*form, tra::FEDDATATYPE)),
             (QStringList{u"Original"_s, u"Test"_s, u"Replacement"_s}));
    QCOMPARE(choicesOf(listOf(*form, tra::QUEDATATYPE)),
             (QStringList{u"Original"_s, u"Replacement"_s, u"Test"_s}));
    QCOMPARE(choicesOf(listOf(*form, tra::FEDTRANSMITTERTYPE)),
             (QStringList{u"Self"_s, u"Others"_s, u"Software"_s, u"Vendor"_s}));
    QCOMPARE(choicesOf(listOf(*form, tra::QUETRANSMITTERTYPE)),
             (QStringList{u"You"_s, u"Others"_s, u"Both"_s}));
    QCOMPARE(choicesOf(listOf(*form, tra::QUERELEVESOURCE)),
             (QStringList{u"RevQue"_s, u"Third party"_s, u"Tilvo"_s, u"Combo"_s}));

    // Pictures: telephone numbers digit by digit, blank when zero.
    QCOMPARE(form->editorFor(tra::TECHFAX)->displayText(), QString());
    QCOMPARE(form->editorFor(tra::TECHEXTENSION)->text(), QString());
    // A new record already has a laser serial number. trimmed() keeps the comparison independent
    // of any padding around the number.
    QCOMPARE(form->editorFor(tra::SERIAL_R1_LASER)->text().trimmed(), u"94,700,001"_s);
}

void TestTransmitterForm::frenchTexts()
{
    // Only the language flag is changed, which is enough for the form's own texts. The choices of
    // the lists come from the lookup file and are tested after switchLanguage() in
    // listsFollowTheLookupFileOfTheLanguage().
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    {
        auto form = openedForm();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"Ajouter un transmetteur"_s);
        QCOMPARE(form->tabs()->tabText(0), u"  &General"_s); // stays English
        QCOMPARE(form->tabs()->tabText(1), u"   &Données de remise"_s);
        QCOMPARE(form->okButton()->text(), u"OK"_s);
        QCOMPARE(form->cancelButton()->text(), u"&Annuler"_s);
        const QStringList groups = groupTitles(*form);
        for (const QString &title :
             {u"Société"_s, u"Liaisons"_s, u"Fédéral"_s, u"Numéro de Série RL1"_s, u"Québec"_s})
            QVERIFY2(groups.contains(title), qPrintable(title));
        const QStringList labels = labelTexts(*form);
        for (const QString &prompt : {u"Nom"_s,
                                      u"Adresse"_s,
                                      u"Ville"_s,
                                      u"Province"_s,
                                      u"Code postal"_s,
                                      u"Pays"_s,
                                      u"Langues"_s,
                                      u"Télécopieur"_s,
                                      u"Courriel"_s,
                                      u"Salutation"_s,
                                      u"Technique"_s,
                                      u"Téléphone"_s,
                                      u"Poste"_s,
                                      u"Comptabilité"_s,
                                      u"Numéro"_s,
                                      u"Type de données"_s,
                                      u"Transmetteur"_s,
                                      u"Laser"_s,
                                      u"Disquette"_s,
                                      u"Numéro d'entreprise du Québec"_s,
                                      u"Numéro d'identification"_s,
                                      u"Provenance du relevé"_s,
                                      u"MM"_s,
                                      u"NP"_s})
            QVERIFY2(labels.contains(prompt), qPrintable(prompt));
        // Accepting stores the new record, so the form opened next is there to change it and shows
        // the other French title.
        QVERIFY(form->accept());
    }
    auto form = openedForm();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"Modification - données de transmetteur"_s);
}

void TestTransmitterForm::newTransmitterTakesThePreferredProvince()
{
    // The province code and its lookup number are set as a pair; the form is expected to take over
    // both and to derive the country from them.
    SharedGlobals::instance().update([](Globals &g) {
        g.defaultProv = u"NY"_s;
        g.defaultProvPDL = 231;
    });
    auto form = openedForm();
    QVERIFY(form);
    LookupEntry *province = form->address().province();
    LookupEntry *country = form->address().country();
    QCOMPARE(province->editor()->text(), u"NY"_s);
    QCOMPARE(form->record().clippedText(tra::PROV), u"NY"_s);
    QCOMPARE(form->record().number(tra::PDL_PROV), qint64(231));
    QCOMPARE(form->record().number(tra::PDL_COUNTRY), lookupid::UnitedStates);
    QCOMPARE(country->editor()->text(), u"United States"_s);
    // A known province settles the country, so the country cannot be typed.
    // noCompletionCheckOfTheAddress() shows the opposite case.
    QVERIFY(country->editor()->isReadOnly());

    // A Canadian province makes it Canada.
    typeInto(province->editor(), u"ab"_s);
    // The lower-case "ab" ends up as "AB", and the lookup number moves from 231 to 184 with it.
    // The record changes as soon as the entry is left, before anything is accepted.
    QCOMPARE(form->record().clippedText(tra::PROV), u"AB"_s);
    QCOMPARE(form->record().number(tra::PDL_PROV), qint64(184));
    QCOMPARE(form->record().number(tra::PDL_COUNTRY), lookupid::Canada);
    QCOMPARE(country->editor()->text(), u"Canada"_s);
    QVERIFY(form->accept());
    const Record saved = *savedTransmitter();
    QCOMPARE(saved.clippedText(tra::PROV), u"AB"_s);
    QCOMPARE(saved.number(tra::PDL_PROV), qint64(184));
    QCOMPARE(saved.number(tra::PDL_COUNTRY), lookupid::Canada);
}

void TestTransmitterForm::noCompletionCheckOfTheAddress()
{
    auto form = openedForm();
    QVERIFY(form);
    // The preferred province of a fresh start is Canadian: the country is Canada.
    QCOMPARE(form->record().number(tra::PDL_COUNTRY), lookupid::Canada);
    typeInto(form->address().province()->editor(), u"ZZ"_s);
    // The country can be typed again because ZZ does not settle it. It keeps its former value,
    // Canada, until someone changes it.
    QVERIFY(!form->address().country()->editor()->isReadOnly());
    QVERIFY(form->accept());
    // No message at all: the form accepts the province as typed.
    QVERIFY(m_program->presenter->shown.isEmpty());
    const Record saved = *savedTransmitter();
    QCOMPARE(saved.clippedText(tra::PROV), u"ZZ"_s);
    QCOMPARE(saved.number(tra::PDL_COUNTRY), lookupid::Canada);
}

void TestTransmitterForm::serialNumbersOnOpening_data()
{
    QTest::addColumn<qint64>("laser");
    QTest::addColumn<qint64>("disk");
    QTest::addColumn<qint64>("laserAfter");
    QTest::addColumn<qint64>("diskAfter");
    QTest::addColumn<QString>("laserShown");
    QTest::addColumn<QString>("diskShown");
    // Numbers below 10,000,000 are replaced on opening. For 5 and 5 the laser number becomes
    // 94,700,001 and the disk number 0, which is shown as "0" and not as a blank like the
    // telephone numbers.
    QTest::newRow("never set") << qint64(5) << qint64(5) << qint64(94'700'001) << qint64(0) << u"94,700,001"_s
                               << u"0"_s;
    // The limit itself is kept: 10,000,000 stays in both fields.
    QTest::newRow("set") << qint64(10'000'000) << qint64(10'000'000) << qint64(10'000'000)
                         << qint64(10'000'000) << u"10,000,000"_s << u"10,000,000"_s;
    // 9,999,999 is one below the limit and is replaced, while 12,345,678 beside it stays, so each
    // of the two numbers is judged on its own.
    QTest::newRow("just below") << qint64(9'999'999) << qint64(12'345'678) << qint64(94'700'001)
                                << qint64(12'345'678) << u"94,700,001"_s << u"12,345,678"_s;
}

void TestTransmitterForm::serialNumbersOnOpening()
{
    QFETCH(qint64, laser);
    QFETCH(qint64, disk);
    QFETCH(qint64, laserAfter);
    QFETCH(qint64, diskAfter);
    QFETCH(QString, laserShown);
    QFETCH(QString, diskShown);
    storeTransmitter([&](Record &r) {
        r.setNumber(tra::SERIAL_R1_LASER, laser);
        r.setNumber(tra::SERIAL_R1_MFILE, disk);
    });
    auto form = openedForm();
    QVERIFY(form);
    QCOMPARE(form->request(), FormRequest::Change);
    QCOMPARE(form->editorFor(tra::SERIAL_R1_LASER)->text().trimmed(), laserShown);
    QCOMPARE(form->editorFor(tra::SERIAL_R1_MFILE)->text().trimmed(), diskShown);
    // Nothing was typed, yet accepting writes the numbers corrected on opening.
    QVERIFY(form->accept());
    const Record saved = *savedTransmitter();
    QCOMPARE(saved.number(tra::SERIAL_R1_LASER), laserAfter);
    QCOMPARE(saved.number(tra::SERIAL_R1_MFILE), diskAfter);
}

void TestTransmitterForm::federalDataTypeIsAlwaysOriginal()
{
    // "2" stands for Test in this list, so the form has something to correct when it opens.
    storeTransmitter([](Record &r) { r.setText(tra::FEDDATATYPE, u"2"); });
    auto form = openedForm();
    QVERIFY(form);
    DropDownList *list = listOf(*form, tra::FEDDATATYPE);
    QVERIFY(list);
    // choice() counts from 1, so 1 is the first entry, Original.
    QCOMPARE(list->choice(), 1);
    QCOMPARE(list->currentText(), u"Original"_s);
    QVERIFY(!list->isEnabled());
    // The record in the form is corrected on opening, not only the list on screen; accepting then
    // stores it.
    QCOMPARE(form->record().clippedText(tra::FEDDATATYPE), u"1"_s);
    QVERIFY(form->accept());
    QCOMPARE(savedTransmitter()->clippedText(tra::FEDDATATYPE), u"1"_s);
}

void TestTransmitterForm::listChoicesStoreTheirPosition()
{
    storeTransmitter([](Record &r) {
        r.setText(tra::LANGUAGEISFRENCH, u"0");
        r.setText(tra::FEDTRANSMITTERTYPE, u"1");
        r.setText(tra::QUERELEVESOURCE, u"3");
    });
    auto form = openedForm();
    QVERIFY(form);
    // The stored "3" selects the third entry.
    QCOMPARE(listOf(*form, tra::QUERELEVESOURCE)->currentText(), u"Tilvo"_s);

    // The second federal transmitter type stores "2", as soon as it is picked.
    DropDownList *federal = listOf(*form, tra::FEDTRANSMITTERTYPE);
    // A widget on the hidden tab page cannot take the focus, so its tab has to be in front before
    // the key is sent.
    form->tabs()->setCurrentIndex(1);
    federal->setFocus();
    QTest::keyClick(federal, Qt::Key_Down);
    QCOMPARE(federal->choice(), 2);
    QCOMPARE(form->record().clippedText(tra::FEDTRANSMITTERTYPE), u"2"_s);

    // The language's second choice is French: "1".
    DropDownList *language = listOf(*form, tra::LANGUAGEISFRENCH);
    form->tabs()->setCurrentIndex(0);
    language->setFocus();
    QTest::keyClick(language, Qt::Key_Down);
    // This list stores codes from 0, unlike the transmitter type above: English is "0" and French
    // "1", though they are the first and second entries.
    QCOMPARE(form->record().clippedText(tra::LANGUAGEISFRENCH), u"1"_s);

    QVERIFY(form->accept());
    const Record saved = *savedTransmitter();
    QCOMPARE(saved.clippedText(tra::FEDTRANSMITTERTYPE), u"2"_s);
    QCOMPARE(saved.clippedText(tra::LANGUAGEISFRENCH), u"1"_s);
    // A list that nobody touched keeps its stored code through the accept.
    QCOMPARE(saved.clippedText(tra::QUERELEVESOURCE), u"3"_s);
}

void TestTransmitterForm::listsFollowTheLookupFileOfTheLanguage()
{
    // Switches away from the English of a fresh start. This has to happen before the form opens,
    // since the form is expected to have the French choices from the beginning.
    QCOMPARE(switchLanguage().language, Language::French);
    auto form = openedForm();
    QVERIFY(form);
    QCOMPARE(choicesOf(listOf(*form, tra::LANGUAGEISFRENCH)), (QStringList{u"Anglais"_s, u"Français"_s}));
    QCOMPARE(choicesOf(listOf(*form, tra::FEDTRANSMITTERTYPE)),
             (QStringList{u"Vous-même"_s, u"Autres"_s, u"Logiciel"_s, u"Fournisseur"_s}));
    // The preferred province of a French start is Quebec, by its French name.
    QCOMPARE(
        form->address().province()->descriptionLabel()->text(),
        form->address().lookup()->fetchNumber(form->record().number(tra::PDL_PROV))->clippedText(loo::DESC));
}

void TestTransmitterForm::deleteIsRefused()
{
    storeTransmitter([](Record &) {});
    // The form is made here and not by openedForm(), which would return null after the refusal and
    // destroy the form whose outcome is checked next.
    TransmitterForm form;
    QVERIFY(!form.open(FormRequest::Delete));
    QCOMPARE(form.outcome(), FormOutcome::Cancelled);
    // Comparing the whole list also proves that no second message followed.
    QCOMPARE(m_program->messageNumbers(), QList<MessageId>{MessageId::FormCannotDelete});
    QVERIFY(savedTransmitter());
}

void TestTransmitterForm::viewShowsTheRecordReadOnly()
{
    storeTransmitter([](Record &r) { r.setText(tra::TECHSEX, u"F"); });
    auto form = openedForm(FormRequest::View);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), u"View Record"_s);
    QVERIFY(form->editorFor(tra::NAME01)->isReadOnly());
    QVERIFY(!listOf(*form, tra::FEDTRANSMITTERTYPE)->isEnabled());
    QVERIFY(form->address().province()->editor()->isReadOnly());
    QVERIFY(form->address().country()->editor()->isReadOnly());
    // The stored "F" still shows as the checked button although the pair is disabled for viewing.
    QVERIFY(form->femaleButton()->isChecked());
    QVERIFY(!form->femaleButton()->isEnabled());
    QVERIFY(form->accept());
}

void TestTransmitterForm::salutationRadioButtons()
{
    auto form = openedForm();
    QVERIFY(form);
    QVERIFY(form->maleButton()->isChecked()); // the record default "M"
    // The click must reach the record at once, as the next checks show, and not only when the form
    // is accepted.
    QTest::mouseClick(form->femaleButton(), Qt::LeftButton);
    QVERIFY(form->femaleButton()->isChecked());
    QCOMPARE(form->record().clippedText(tra::TECHSEX), u"F"_s);
    QVERIFY(form->accept());
    QCOMPARE(savedTransmitter()->clippedText(tra::TECHSEX), u"F"_s);

    auto again = openedForm();
    QVERIFY(again);
    QVERIFY(again->femaleButton()->isChecked());
    again->femaleButton()->setFocus(Qt::TabFocusReason);
    // The arrow key moves the choice from the second button to the first, and the record has to
    // follow just as it does for a click.
    QTest::keyClick(again->femaleButton(), Qt::Key_Left); // the keyboard within the pair
    QVERIFY(again->maleButton()->isChecked());
    QCOMPARE(again->record().clippedText(tra::TECHSEX), u"M"_s);
    QVERIFY(again->accept());
    QCOMPARE(savedTransmitter()->clippedText(tra::TECHSEX), u"M"_s);
}

void TestTransmitterForm::storeRefusesAnotherSalutation()
{
    storeTransmitter([](Record &) {});
    {
        // A value the store itself would refuse, written past its checks
        // (another program, an old edition).
        RecordStore store(currentStoreLocations());
        RecordFile *file = store.open(FileLabel::Transmitter);
        const FileLayout &layout = file->layout();
        // Plain SQL goes around the record file's own update. The table and column names come from
        // the layout, and no WHERE is needed as the file holds a single record.
        QVERIFY(file->database().exec(u"UPDATE %1 SET %2 = 'X'"_s.arg(
            layout.table.toString(), schema::columnName(layout, tra::TECHSEX))));
    }
    // Makes sure the X really is in the store; otherwise the checks below would prove nothing.
    QCOMPARE(savedTransmitter()->clippedText(tra::TECHSEX), u"X"_s);
    auto form = openedForm();
    QVERIFY(form);
    // X matches neither button, so none is checked and the form does not quietly choose one.
    QVERIFY(!form->maleButton()->isChecked());
    QVERIFY(!form->femaleButton()->isChecked());
    QVERIFY(!form->accept());
    // A refused accept leaves the form open with its record, so the same form can be corrected and
    // accepted further down.
    QCOMPARE(form->outcome(), FormOutcome::Open);
    QCOMPARE(m_program->presenter->shown.size(), 1);
    const MessageRequest &shown = m_program->presenter->shown.front();
    QCOMPARE(shown.number, MessageId::ValueNotInList);
    QCOMPARE(shown.title, u"Value Error"_s);
    QCOMPARE(shown.text, u"The value of TRA:TechSex must be in the list : 'Male','Female'."_s);

    // A choice of the buttons is taken.
    QTest::mouseClick(form->maleButton(), Qt::LeftButton);
    QVERIFY(form->accept());
    QCOMPARE(savedTransmitter()->clippedText(tra::TECHSEX), u"M"_s);
}

void TestTransmitterForm::openingCorrectionsAreNoChangeOfTheUser()
{
    // Both values are ones the form corrects on opening: 5 is below the limit for serial numbers,
    // and the data type goes back to "1".
    storeTransmitter([](Record &r) {
        r.setNumber(tra::SERIAL_R1_LASER, 5);
        r.setText(tra::FEDDATATYPE, u"3");
    });
    auto form = openedForm();
    QVERIFY(form);
    QVERIFY(form->cancel()); // no question: the user changed nothing
    QVERIFY(m_program->presenter->shown.isEmpty());
    // The corrections lived only in the form's record: after the cancel the store still has 5.
    QCOMPARE(savedTransmitter()->number(tra::SERIAL_R1_LASER), qint64(5));

    // A change of the user's is asked about.
    auto again = openedForm();
    QVERIFY(again);
    typeInto(again->editorFor(tra::CITY), u"Laval"_s);
    // The answer has to be queued before cancel(), which asks its question during the call. No
    // means the form stays, so cancel() returns false.
    m_program->presenter->answers.push_back(MessageButton::No);
    QVERIFY(!again->cancel());
    QCOMPARE(m_program->messageNumbers(), QList<MessageId>{MessageId::ConfirmCancel});
}

void TestTransmitterForm::commandOpensTheForm()
{
    const CommandTable table = defaultCommandTable();
    QVERIFY(table.contains(Command::Transmitter));
    // The command table hands back the window as a plain QWidget. The unique_ptr deletes it at the
    // end of the test, and the cast below shows that it is the right form.
    std::unique_ptr<QWidget> window(table.run({Command::Transmitter, 0, u"Transmitter"_s, nullptr}));
    auto *form = qobject_cast<TransmitterForm *>(window.get());
    QVERIFY(form);
    // The request is settled without the window being shown by the test: the file is empty, so it
    // is for adding.
    QCOMPARE(form->request(), FormRequest::Insert);
    QCOMPARE(form->windowTitle(), u"Adding the Transmitter"_s);
}

void TestTransmitterForm::tabOrderFollowsTheTable()
{
    auto form = openedForm();
    QVERIFY(form);
    LookupEntry *province = form->address().province();
    LookupEntry *country = form->address().country();
    const QList<QWidget *> expected = {form->editorFor(tra::CITY),
                                       province->editor(),
                                       province->button(),
                                       form->editorFor(tra::POSTCODE),
                                       country->editor(),
                                       country->button(),
                                       form->widgetFor(tra::LANGUAGEISFRENCH),
                                       form->editorFor(tra::TECHFAX),
                                       form->editorFor(tra::TECHEMAIL),
                                       form->maleButton()};
    // Walks the focus chain from the city and compares each stop with the expected one, in order.
    QWidget *at = expected.front();
    for (qsizetype i = 1; i < expected.size(); ++i) {
        at = at->nextInFocusChain();
        // Qt's focus chain also links widgets that never take the focus. They are passed over
        // because Tab does not stop at them.
        while (at->focusPolicy() == Qt::NoFocus)
            at = at->nextInFocusChain();
        QCOMPARE(at, expected[i]);
    }
    // The last field of the filing tab goes to OK, then Cancel.
    QWidget *last = form->widgetFor(tra::QUERELEVESOURCE);
    // No widgets are skipped here: OK has to be the direct neighbour of the last field.
    QCOMPARE(last->nextInFocusChain(), static_cast<QWidget *>(form->okButton()));

    // The keyboard: from the city into the province entry.
    form->editorFor(tra::CITY)->setFocus(Qt::TabFocusReason);
    // The walk above only reads the chain; this sends a real Tab key to see that the focus does
    // move that way.
    QTest::keyClick(form->editorFor(tra::CITY), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), province->editor());
}

void TestTransmitterForm::opensInTheFrame()
{
    MainFrame frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QMdiSubWindow *child = frame.runCommand(Command::Transmitter);
    QVERIFY(child);
    // In the frame the form is the content of an MDI subwindow, so it is reached through widget().
    auto *form = qobject_cast<TransmitterForm *>(child->widget());
    QVERIFY(form);
    QCOMPARE(child->windowTitle(), u"Adding the Transmitter"_s);

    // The province's browse opens above the frame, which waits for it.
    QWidget *owner = nullptr;
    // Has to be set up before the click, because the frame waits while the browse is open and the
    // test could not close it afterwards. The parent is noted inside, while the browse still
    // exists.
    const auto seen = test::whenBrowseOpens([&](BrowseWindow *browse) {
        owner = browse->parentWidget();
        browse->trigger(BrowseButton::Close);
    });
    QTest::mouseClick(form->address().province()->button(), Qt::LeftButton);
    // True only if the handler ran; without this check a browse that never opened would show up
    // merely as a wrong owner.
    QVERIFY(*seen);
    QCOMPARE(owner, static_cast<QWidget *>(&frame));

    // A QPointer turns null when its object is deleted, so the check below does not touch a dead
    // subwindow. QTRY_VERIFY keeps the event loop running until that happens, since the closing
    // need not be finished when accept() returns.
    QPointer<QMdiSubWindow> open(child);
    QVERIFY(form->accept());
    QTRY_VERIFY(!open); // the subwindow closes with the form
    QVERIFY(savedTransmitter());
}

// The moc file has to be included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
T4E_TEST_MAIN(TestTransmitterForm)
#include "tst_transmitterform.moc"
