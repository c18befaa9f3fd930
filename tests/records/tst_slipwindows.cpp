/*
 * Drives the slip list, the slip form and the totals window for a stored payer, and checks derived
 * boxes, refusals and the two slip counters kept on the payer. The list shows the slips of the
 * payer that is current when it opens, so the payer is stored and made current first. A test then
 * hands over an action for the next form, triggers a button and reads the result back, often
 * through a store of its own. Some tests act as a second station, deleting a record or holding a
 * lock while the form is open, to see that a save is refused whole.
 */
#include "core/forms/browsepager.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/store/sqlitedb.h"
#include "listfixture.h"
#include "recordsfixture.h"
#include "support/keytyping.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/records/slipfactspanel.h"
#include "widgets/records/slipform.h"
#include "widgets/records/sliplistwindow.h"
#include "widgets/records/sliptotalswindow.h"
#include "widgets/services/addressblock.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace t4e;
using test::typeAndLeave;
using test::typeInto;

namespace {

// The number that storedPayer writes beside the province code "ON".
constexpr qint64 kOntario = 187;

// Stores a payer whose two slip counters are left alone and so start at zero, the base for every
// counter expected below. The callback runs last and can replace the defaults, such as the name.
Record storedPayer(const std::function<void(Record &)> &more = {})
{
    return test::storeRecord(FileLabel::Payer, [&](Record &payer) {
        payer.setText(pyr::SLIPNAME_01, u"Acme"_s);
        payer.setText(pyr::SLIPPROV, u"ON"_s);
        payer.setNumber(pyr::PDL_SLIPPROV, kOntario);
        if (more)
            more(payer);
    });
}

// Writes a slip without the form, so nothing is derived: box 14 and the print flag are set to what
// box 15 alone would give. 10000 cents makes box 14 10000 and the flag 1, while 0 leaves the flag
// 0. The payer's counters are not raised, which the totals tests depend on.
Record storedSlip(qint64 payerId, const QString &surname, qint64 box15Cents)
{
    return test::storeRecord(FileLabel::Employee, [&](Record &slip) {
        slip.setNumber(emp::PAYERAUTOINC, payerId);
        slip.setText(emp::SURNAME_1, surname);
        slip.setText(emp::NAME_01, surname);
        slip.setText(emp::CITY, u"Ottawa"_s);
        slip.setText(emp::PROV, u"ON"_s);
        slip.setText(emp::PCODE, u"K1A 0B1"_s);
        slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(box15Cents));
        slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(box15Cents));
        slip.setNumber(emp::PRINT_T4E, box15Cents > 0 ? 1 : 0);
    });
}

// The first number is the slips on file, the second the slips to print. Both are read from the
// store on each call, so they show what was written and not what an open list remembers.
std::pair<qint64, qint64> countersOf(qint64 payerId)
{
    const Record payer = *test::fetchRecord(FileLabel::Payer, payerId);
    return {payer.number(pyr::NUMBERONFILE), payer.number(pyr::NUMBERSLIPST4E)};
}

} // namespace

class TestSlipWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listTextsAndFacts_data();
    void listTextsAndFacts();
    void listShowsThePayerOfItsOpening();
    void nameIsBuiltFromItsParts();
    void namesTakeWhatTheReturnCarries();
    void totalsFollowTheirTermsOverTypedValues();
    void totalTooLargeForItsFieldIsRefused();
    void repaymentRateRange_data();
    void repaymentRateRange();
    void sharedBoxLimit();
    void refusedSlipShowsTheDerivedTotal();
    void sinOfZeroIsTypedAsZero_data();
    void sinOfZeroIsTypedAsZero();
    void countersFollowTheForms();
    void slipAndCountersAreWrittenTogether();
    void formsOfTwoListsEndInAnyOrder();
    void formGoesWithItsList();
    void slipOfADeletedPayerIsNotSaved();
    void slipDeletedByAnotherStation();
    void totalsRecountTheCounters_data();
    void totalsRecountTheCounters();
    void totalsCancelledWriteNothing();
    void frameGuardsTheList();

private:
    std::unique_ptr<test::StartedProgram> m_program;
    // The payer stored by init. Record fields hold it in 64 bits; it is narrowed only for
    // CurrentPayer.
    qint64 m_payerId = 0;

    std::unique_ptr<SlipListWindow> openList();
    // Must be called before the button that opens the form. A form that the action does not accept
    // ends as cancelled, and several tests use that on purpose.
    void onNextForm(SlipListWindow &list, std::function<void(SlipForm &)> action)
    {
        test::onNextForm<SlipListWindow, SlipForm>(list, *m_program->presenter, std::move(action));
    }
    // Adds a slip through the list's form; the action fills it.
    void addThroughForm(SlipListWindow &list, std::function<void(SlipForm &)> fill);
};

void TestSlipWindows::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    // The payer can be stored only once the program has started, and it must be current before
    // openList, since the list takes its payer when it opens.
    m_payerId = storedPayer().number(pyr::AUTOINC);
    CurrentPayer::set(qint32(m_payerId), u"Acme"_s);
}

void TestSlipWindows::cleanup()
{
    m_program.reset();
}

// Gives null when the list does not open, so the callers check the result. A list that is merely
// slow to appear gives a warning and is returned all the same.
std::unique_ptr<SlipListWindow> TestSlipWindows::openList()
{
    std::unique_ptr<SlipListWindow> list(SlipListWindow::open());
    if (!list)
        return list;
    list->resize(900, 420);
    list->show();
    if (!QTest::qWaitForWindowExposed(list.get()))
        qWarning("list not exposed");
    return list;
}

// Hands over the action, then triggers Insert and waits, so the form has ended when this returns
// and the action may capture the caller's locals by reference.
void TestSlipWindows::addThroughForm(SlipListWindow &list, std::function<void(SlipForm &)> fill)
{
    onNextForm(list, std::move(fill));
    // A failed QVERIFY leaves only this helper. The test is marked as failed, but the calling
    // function carries on with its next line.
    QVERIFY(test::triggerAndWait(list, BrowseButton::Insert));
}

// The first five texts are compared by position. The last two, at indexes 5 and 6, are looked up
// among the labels of the facts group.
void TestSlipWindows::listTextsAndFacts_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QStringList>("texts"); // title, tabs, groups, two box labels
    QTest::newRow("english") << false << QStringList{u"Browse the Employee File"_s,
                                                     u"&Name"_s,
                                                     u"Identifie&r"_s,
                                                     u"Totals"_s,
                                                     u"The facts"_s,
                                                     u"15 Regular"_s,
                                                     u"21    \"  non-taxable"_s};
    QTest::newRow("french") << true << QStringList{u"Parcourir les Employés"_s,
                                                   u"&Nom"_s,
                                                   u"Code de &tri"_s,
                                                   u"Totaux"_s,
                                                   u"Les données"_s,
                                                   u"15 Régulières"_s,
                                                   u"21    \"  non imposable"_s};
}

void TestSlipWindows::listTextsAndFacts()
{
    QFETCH(bool, french);
    QFETCH(QStringList, texts);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    storedSlip(m_payerId, u"Tremblay"_s, 123456);
    auto list = openList();
    QVERIFY(list);
    QStringList labels;
    for (const QLabel *label : list->findChild<QGroupBox *>(u"factsGroup"_s)->findChildren<QLabel *>())
        labels << label->text();
    // A label that is missing leaves an empty string in its place, so the comparison points to the
    // text that was not found.
    const QStringList shown = {list->windowTitle(),
                               list->tabBar()->tabText(0),
                               list->tabBar()->tabText(1),
                               list->findChild<QGroupBox *>(u"totalsGroup"_s)->title(),
                               list->findChild<QGroupBox *>(u"factsGroup"_s)->title(),
                               labels.contains(texts.at(5)) ? texts.at(5) : QString(),
                               labels.contains(texts.at(6)) ? texts.at(6) : QString()};
    QCOMPARE(shown, texts);
    // Slips are not picked for use elsewhere, so this list has no Select button.
    QCOMPARE(list->button(BrowseButton::Select), nullptr);
    const QStringList lines = list->factsPanel()->addressBlock()->lines();
    QCOMPARE(lines[0], u"Tremblay"_s);
    // The slip has no street address, and the city line moves up to stand right under the name.
    QCOMPARE(lines[1], u"Ottawa  ON  K1A 0B1"_s);
    // 123456 cents are shown as "1,234.56" in the French row as well.
    QCOMPARE(list->factsPanel()->boxValue(emp::T4E_15_REGULARBENEFITS)->text().trimmed(), u"1,234.56"_s);
}

// The payer is fixed when the list opens. Each payer has one slip, so a list that followed the
// current payer would show "Theirs" instead.
void TestSlipWindows::listShowsThePayerOfItsOpening()
{
    const qint64 other =
        storedPayer([](Record &p) { p.setText(pyr::SLIPNAME_01, u"Other"_s); }).number(pyr::AUTOINC);
    storedSlip(m_payerId, u"Mine"_s, 100);
    storedSlip(other, u"Theirs"_s, 100);
    auto list = openList();
    QVERIFY(list);
    CurrentPayer::set(qint32(other), u"Other"_s); // changes nothing in the open list
    // Reads the slips again, so the result cannot be explained by rows left from before the
    // change.
    list->pager().refresh();
    QCOMPARE(list->pager().records().size(), 1);
    QCOMPARE(list->pager().currentRecord()->clippedText(emp::NAME_01), u"Mine"_s);
}

void TestSlipWindows::nameIsBuiltFromItsParts()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [](SlipForm &form) {
        QCOMPARE(form.windowTitle(), u"Adding an Employee"_s);
        QCOMPARE(form.tabs()->tabText(0), u"       T&4E"_s);
        // Set in the record and not through an editor, to show that accept itself blanks the
        // second name line.
        form.record().setText(emp::NAME_02, u"left from an import"_s);
        typeAndLeave(form.editorFor(emp::GIVEN_1), u"Derar"_s);
        typeAndLeave(form.editorFor(emp::INITIAL_1), u"J"_s);
        typeAndLeave(form.editorFor(emp::SURNAME_1), u"Videzari"_s);
        // The surname is typed last, so the full name appears once that field is left, before OK
        // is pressed.
        QCOMPARE(form.editorFor(emp::NAME_01)->text(), u"Videzari, Derar J"_s);
        QVERIFY(form.accept());
    });
    // After a completed add the list stands on the new slip, which is why the tests read the
    // pager's current record.
    const Record saved = *list->pager().currentRecord();
    QCOMPARE(saved.clippedText(emp::NAME_01), u"Videzari, Derar J"_s);
    QCOMPARE(saved.clippedText(emp::NAME_02), QString());

    // All three parts blank: the name is saved blank.
    addThroughForm(*list, [](SlipForm &form) { QVERIFY(form.accept()); });
    RecordStore store(currentStoreLocations());
    int blank = 0;
    // Walks the file by its automatic key with no range, so the first slip is visited too. The
    // callback returns true to go on to the next record, and only the slip without name parts may
    // be counted.
    store.open(FileLabel::Employee)
        ->walk(*store.open(FileLabel::Employee)->layout().autoKey(), {}, [&blank](const Record &slip) {
            blank += slip.clippedText(emp::NAME_01).isEmpty() ? 1 : 0;
            return true;
        });
    QCOMPARE(blank, 1);
}

// The initial is a letter and no name takes a control character: the
// filing could not carry them.
void TestSlipWindows::namesTakeWhatTheReturnCarries()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [](SlipForm &form) {
        QLineEdit *initial = form.editorFor(emp::INITIAL_1);
        initial->setFocus();
        // "&" is no letter and is dropped, while "É" is kept: accented letters count as letters.
        test::typeKeys(initial, u"&"_s);
        QCOMPARE(initial->text(), QString());
        test::typeKeys(initial, u"É"_s);
        QCOMPARE(initial->text(), u"É"_s);
        QLineEdit *surname = form.editorFor(emp::SURNAME_1);
        // insert validates the result, as a paste does, whereas setText would not. The text is
        // refused as a whole, so the field stays empty and does not keep "Roy".
        surname->insert(u"Roy\tFils"_s);
        QCOMPARE(surname->text(), QString());
        surname->insert(u"Roy\nFils"_s);
        QCOMPARE(surname->text(), QString());
        surname->insert(u"Roy"_s);
        QVERIFY(form.accept());
    });
    // The given name is blank but keeps its place between two spaces, hence the double space
    // before the initial.
    QCOMPARE(list->pager().currentRecord()->clippedText(emp::NAME_01), u"Roy,  É"_s);
}

// Totals are worked out twice: when a term is left, which shows 100.00 + 50.00 as 150.00 at once,
// and again in accept, which overrides what was typed over them.
void TestSlipWindows::totalsFollowTheirTermsOverTypedValues()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::T4E_26_OVERPAYMENTREPAID), u"100.00"_s);
        typeAndLeave(form.editorFor(emp::T4E_27_REVERSAL_INCOMETAX), u"50.00"_s);
        QCOMPARE(form.editorFor(emp::T4E_30_TOTALREPAYMENT)->text(), u"150.00"_s);
        typeAndLeave(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"10.00"_s);
        typeAndLeave(form.editorFor(emp::T4E_36_QUEPARENTAL), u"5.25"_s);
        // Typed over, and OK pressed without leaving the field.
        form.editorFor(emp::T4E_30_TOTALREPAYMENT)->setText(u"999.00"_s);
        form.editorFor(emp::T4E_14_TOTALBENEFITSPAID)->setText(u"1.00"_s);
        QVERIFY(form.accept());
    });
    const Record saved = *list->pager().currentRecord();
    QCOMPARE(saved.amount(emp::T4E_30_TOTALREPAYMENT), Money::fromCents(15000));
    // Box 15 at 10.00 plus box 36 at 5.25 gives 1525 cents, not the 1.00 put into the field.
    QCOMPARE(saved.amount(emp::T4E_14_TOTALBENEFITSPAID), Money::fromCents(1525));
    QCOMPARE(saved.number(emp::PRINT_T4E), 1);
}

// Each amount fits its own field, but the derived sum does not: 9,999,999.99 + 1.00 =
// 10,000,999.99 would be wrong to read here, the sum being 10,000,000.99 in box 14.
void TestSlipWindows::totalTooLargeForItsFieldIsRefused()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [this](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::T4E_33_CONSOLIDATEDREVENUE), u"9,999,999.99"_s);
        // Box 14 is exactly 9,999,999.99 at this point, which still fits.
        QVERIFY(m_program->presenter->shown.isEmpty());
        typeInto(form.editorFor(emp::T4E_36_QUEPARENTAL), u"1.00"_s);
        QVERIFY(!form.accept());
        QCOMPARE(m_program->presenter->shown.size(), 1);
        QVERIFY(m_program->presenter->shown[0].text.contains(u"Box 14"_s));
        // The focus goes to box 36, a term that can be corrected, and not to box 14, which is
        // worked out again at every OK.
        QCOMPARE(form.focusWidget(), form.editorFor(emp::T4E_36_QUEPARENTAL));
    });
    RecordStore store(currentStoreLocations());
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(0));
}

// 100 is the last value accepted and 101 the first one refused, so the rows sit on both sides of
// the upper limit.
void TestSlipWindows::repaymentRateRange_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("100") << u"100"_s << true;
    QTest::newRow("101") << u"101"_s << false;
}

void TestSlipWindows::repaymentRateRange()
{
    QFETCH(QString, rate);
    QFETCH(bool, accepted);
    auto list = openList();
    QVERIFY(list);
    // The refused row leaves the form unaccepted, so that add ends as cancelled.
    addThroughForm(*list, [&](SlipForm &form) {
        typeInto(form.editorFor(emp::T4E_07_REPAYMENTRATE), rate);
        QCOMPARE(form.accept(), accepted);
        if (!accepted) {
            QCOMPARE(m_program->presenter->shown.size(), 1);
            QCOMPARE(m_program->presenter->shown[0].title, u"Range Error"_s);
            QCOMPARE(m_program->presenter->shown[0].text,
                     u"The value of EMP:T4E_07_RepaymentRate must be in range 0 .. 100."_s);
            QCOMPARE(form.focusWidget(), form.editorFor(emp::T4E_07_REPAYMENTRATE));
        }
    });
}

// Lists six of the seven shared boxes. Box 30 is the seventh and is not typed, because it follows
// from 26 and 27.
void TestSlipWindows::sharedBoxLimit()
{
    const QList<int> shared = {emp::T4E_18_TAXEXEMPTBENEFITS,   emp::T4E_24_NONRESIDENTTAX,
                               emp::T4E_26_OVERPAYMENTREPAID,   emp::T4E_27_REVERSAL_INCOMETAX,
                               emp::T4E_33_CONSOLIDATEDREVENUE, emp::T4E_36_QUEPARENTAL};
    // Both adds run in French, hence the French title and text expected for the refusal.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [&](SlipForm &form) {
        // Six of them (box 30 follows 26 and 27, so leave 27 out) with a negative one: saved.
        for (int field : shared)
            typeAndLeave(form.editorFor(field),
                         field == emp::T4E_27_REVERSAL_INCOMETAX ? u"-5.00"_s : u"1.00"_s);
        // With 26 at 1.00 and 27 at -5.00, box 30 comes to -4.00. Negative amounts take no place,
        // so boxes 27 and 30 do not count towards the limit.
        QVERIFY(form.accept());
    });
    // Nothing may have been shown so far, or the count of one message below would not belong to
    // the second add.
    QVERIFY(m_program->presenter->shown.isEmpty());

    addThroughForm(*list, [&](SlipForm &form) {
        for (int field : shared)
            typeAndLeave(form.editorFor(field), u"1.00"_s); // with box 30: seven
        // Now 26 and 27 are both 1.00, so box 30 is 2.00 and takes the seventh place, one more
        // than the limit.
        QVERIFY(!form.accept());
        QCOMPARE(m_program->presenter->shown.size(), 1);
        QCOMPARE(m_program->presenter->shown[0].title, u"ERREUR - Correction requise"_s);
        QCOMPARE(m_program->presenter->shown[0].text, u"Un maximum de six, SVP."_s);
        QCOMPARE(m_program->presenter->shown[0].icon, MessageIcon::Question);
        QVERIFY(form.sharedBoxesMarked());
        // The derived box is coloured along with the typed ones, since it takes up a place too.
        QCOMPARE(form.editorFor(emp::T4E_30_TOTALREPAYMENT)->palette().color(QPalette::Base),
                 QColor(255, 0, 0));
        QCOMPARE(form.focusWidget(), form.editorFor(emp::T4E_18_TAXEXEMPTBENEFITS));
    });
    RecordStore store(currentStoreLocations());
    // Only the first slip is in the file; the refused add left no record.
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(1));
}

// A refusal comes after the totals have been worked out, so the user sees the amounts that were
// judged and not the ones typed over them.
void TestSlipWindows::refusedSlipShowsTheDerivedTotal()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [this](SlipForm &form) {
        for (int field :
             {emp::T4E_18_TAXEXEMPTBENEFITS, emp::T4E_24_NONRESIDENTTAX, emp::T4E_26_OVERPAYMENTREPAID,
              emp::T4E_27_REVERSAL_INCOMETAX, emp::T4E_33_CONSOLIDATEDREVENUE, emp::T4E_36_QUEPARENTAL})
            typeAndLeave(form.editorFor(field), u"1.00"_s);
        // Box 30 typed over, and OK pressed without leaving it: seven boxes, refused.
        QLineEdit *total = form.editorFor(emp::T4E_30_TOTALREPAYMENT);
        total->setText(u"999.00"_s);
        QVERIFY(!form.accept());
        QCOMPARE(m_program->presenter->shown.size(), 1);
        QCOMPARE(m_program->presenter->shown[0].text, u"A maximum of six, please."_s);
        // 1.00 in box 26 plus 1.00 in box 27. The 999.00 is replaced both in the editor and in the
        // record, where it stands as 200 cents.
        QCOMPARE(total->text(), u"2.00"_s);
        QCOMPARE(form.record().amount(emp::T4E_30_TOTALREPAYMENT), Money::fromCents(200));
    });
}

// Zero typed as one digit, as three and at full length. All must be taken as zero, without a
// message.
void TestSlipWindows::sinOfZeroIsTypedAsZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("0") << u"0"_s;
    QTest::newRow("000") << u"000"_s;
    QTest::newRow("all nine") << u"000000000"_s;
}

void TestSlipWindows::sinOfZeroIsTypedAsZero()
{
    QFETCH(QString, typed);
    const Record stored = test::storeRecord(FileLabel::Employee, [this](Record &slip) {
        slip.setNumber(emp::PAYERAUTOINC, m_payerId);
        slip.setText(emp::SURNAME_1, u"Unknown"_s);
        // A stored number to begin with, so the test sees the field go from three groups of digits
        // to blank.
        slip.setNumber(emp::SIN_1, 130692544);
    });
    auto list = openList();
    QVERIFY(list);
    QString shownAtOpening;
    QString shownAfterZero;
    onNextForm(*list, [&](SlipForm &form) {
        QLineEdit *sin = form.editorFor(emp::SIN_1);
        shownAtOpening = sin->displayText();
        // What the check's message asks for when a number cannot be corrected.
        typeAndLeave(sin, typed);
        QVERIFY(m_program->presenter->shown.isEmpty());
        shownAfterZero = sin->displayText();
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QVERIFY(m_program->presenter->shown.isEmpty());
    QCOMPARE(shownAtOpening, u"130-692-544"_s);
    QCOMPARE(shownAfterZero, QString()); // blank for zero, without the hyphens
    QCOMPARE(test::fetchRecord(FileLabel::Employee, stored.rowId())->number(emp::SIN_1), 0);

    // A new slip's SIN is blank too.
    QString shownOnNew;
    // This form is opened just to read the field, so it is not accepted and ends as cancelled.
    addThroughForm(*list,
                   [&shownOnNew](SlipForm &form) { shownOnNew = form.editorFor(emp::SIN_1)->displayText(); });
    QCOMPARE(shownOnNew, QString());
}

// Follows the pair (on file, to print) through one list: (1,1) after Roy, (2,1) after Aubé, the
// same after a cancelled change, (2,0) once Roy's amount is zero, and (1,0) after the delete.
void TestSlipWindows::countersFollowTheForms()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::SURNAME_1), u"Roy"_s);
        typeInto(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"10.00"_s);
        QVERIFY(form.accept());
    });
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(1), qint64(1)));

    // Box 24 alone is no printed slip.
    addThroughForm(*list, [](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::SURNAME_1), u"Aubé"_s);
        typeInto(form.editorFor(emp::T4E_24_NONRESIDENTTAX), u"10.00"_s);
        QVERIFY(form.accept());
    });
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(2), qint64(1)));

    // A cancelled form changes nothing.
    QTest::keyClicks(list->locator(), u"Roy"_s);
    // The new amount is typed but the form is not accepted, which makes this the cancelled change.
    onNextForm(*list, [](SlipForm &form) { typeInto(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"0"_s); });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(2), qint64(1)));

    // Changed to all zeros: one slip fewer to print.
    onNextForm(*list, [](SlipForm &form) {
        typeInto(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"0"_s);
        QVERIFY(form.accept());
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(2), qint64(0)));

    // Deleted: one recipient fewer, no slip fewer.
    m_program->presenter->answers.push_back(MessageButton::Yes);
    // Roy is still highlighted and no longer counts as a slip to print, so only the first counter
    // may go down.
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Delete));
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(1), qint64(0)));
}

// The slip and its payer's counters are one write: while another station
// holds the payer file, OK stores neither and the form stays open.
void TestSlipWindows::slipAndCountersAreWrittenTogether()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [this](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::SURNAME_1), u"Roy"_s);
        typeInto(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"10.00"_s);
        {
            // A direct connection to the database that holds the payers. BEGIN IMMEDIATE takes
            // SQLite's write lock at once, so until the rollback others can still read but cannot
            // write.
            std::unique_ptr<SqliteDb> station = SqliteDb::open(currentStoreLocations()().fileParent,
                                                               SqliteDb::Mode::ReadWrite, nullptr, nullptr);
            QVERIFY(station && station->exec(u"BEGIN IMMEDIATE"_s));
            QVERIFY(!form.accept()); // after the store's wait for the lock
            QCOMPARE(form.outcome(), FormOutcome::Open);
            QCOMPARE(m_program->messageNumbers(), QList<MessageId>{MessageId::TransactionError});
            // The reserved number's record is there, still blank: the slip was not written.
            RecordStore store(currentStoreLocations());
            RecordFile *slips = store.open(FileLabel::Employee);
            // The page is limited to this payer's number. The blank record carries no such number,
            // so 0 rows means that none of the slip's fields were stored.
            QCOMPARE(slips->page({.key = slips->layout().key(u"KeyName"), .range = {m_payerId}}).size(), 0);
            // Gives the lock back, or the accept that follows would be refused as well.
            station->exec(u"ROLLBACK"_s);
        }
        // The same form is accepted again with nothing retyped: the failed attempt kept what had
        // been entered.
        QVERIFY(form.accept());
    });
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(1), qint64(1)));
    RecordStore store(currentStoreLocations());
    // One record and not two: the retry fills the record that was reserved for this add.
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(1));
}

// Each list's form ends on its own: the one opened first may end first while
// another list's form stays open, and each list gets its form's result.
void TestSlipWindows::formsOfTwoListsEndInAnyOrder()
{
    auto first = openList();
    QVERIFY(first);
    const qint64 otherPayer =
        storedPayer([](Record &payer) { payer.setText(pyr::SLIPNAME_01, u"Beta"_s); }).number(pyr::AUTOINC);
    // The second list takes Beta because it is current when that list opens. The first list keeps
    // Acme.
    CurrentPayer::set(qint32(otherPayer), u"Beta"_s);
    auto second = openList();
    QVERIFY(second);

    // trigger returns while the form is still open, unlike triggerAndWait, and that is what allows
    // two forms at the same time.
    QVERIFY(first->trigger(BrowseButton::Insert));
    QVERIFY(second->trigger(BrowseButton::Insert));
    // QPointer turns null when its form is destroyed, so a form that has ended leaves no dangling
    // pointer here.
    QPointer<SlipForm> firstForm = first->openForm();
    QPointer<SlipForm> secondForm = second->openForm();
    QVERIFY(firstForm && secondForm && firstForm != secondForm);

    typeAndLeave(firstForm->editorFor(emp::SURNAME_1), u"Roy"_s);
    typeInto(firstForm->editorFor(emp::T4E_15_REGULARBENEFITS), u"10.00"_s);
    QVERIFY(firstForm->accept());
    // A list is disabled while its form is open and gets the result through the event loop, so the
    // test keeps processing events until the list is enabled again.
    QTRY_VERIFY(first->isEnabled()); // its list has it back while the other form is open
    QCOMPARE(first->pager().currentRecord()->clippedText(emp::SURNAME_1), u"Roy"_s);
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(1), qint64(1)));
    QVERIFY(!second->isEnabled());
    QCOMPARE(secondForm->outcome(), FormOutcome::Open);

    typeAndLeave(secondForm->editorFor(emp::SURNAME_1), u"Aubé"_s);
    typeInto(secondForm->editorFor(emp::T4E_24_NONRESIDENTTAX), u"5.00"_s);
    QVERIFY(secondForm->accept());
    QTRY_VERIFY(second->isEnabled());
    QCOMPARE(second->pager().currentRecord()->clippedText(emp::SURNAME_1), u"Aubé"_s);
    // Box 24 alone does not make a printed slip, so Beta has one slip on file and none to print.
    QCOMPARE(countersOf(otherPayer), std::make_pair(qint64(1), qint64(0)));
    // The second save must leave the first payer's counters as they were.
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(1), qint64(1)));
}

// A list destroyed while its form is open (the frame closing down, not a
// close the form could refuse) takes the form with it: the form reads
// through the list's session, which goes with the list.
void TestSlipWindows::formGoesWithItsList()
{
    auto list = openList();
    QVERIFY(list);
    QVERIFY(list->trigger(BrowseButton::Insert));
    // Becomes null when the form is destroyed, which is the only way the test can tell that the
    // form went with its list.
    QPointer<SlipForm> form = list->openForm();
    QVERIFY(form);
    typeAndLeave(form->editorFor(emp::SURNAME_1), u"Roy"_s);
    list.reset();
    QVERIFY(!form);
    RecordStore store(currentStoreLocations());
    // The record reserved for the add is gone too, although the form was neither accepted nor
    // cancelled.
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(0));
}

void TestSlipWindows::slipOfADeletedPayerIsNotSaved()
{
    auto list = openList();
    QVERIFY(list);
    addThroughForm(*list, [this](SlipForm &form) {
        typeAndLeave(form.editorFor(emp::SURNAME_1), u"Orphan"_s);
        {
            // Another station deletes the payer meanwhile.
            RecordStore other(currentStoreLocations());
            QVERIFY(other.deleteRecord(*other.open(FileLabel::Payer)->fetchNumber(m_payerId), false));
        }
        // The save also has to update the counters on the payer's record, and that record no
        // longer exists, so the slip is refused with it.
        QVERIFY(!form.accept());
        QCOMPARE(m_program->messageNumbers(), QList<MessageId>{MessageId::Vanished});
        QCOMPARE(form.outcome(), FormOutcome::Open);
    });
    RecordStore store(currentStoreLocations());
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(0));
}

// The slip vanishes while its form is open. The save must report that and must not write the slip
// back as a new record.
void TestSlipWindows::slipDeletedByAnotherStation()
{
    const Record slip = storedSlip(m_payerId, u"Gone"_s, 10000);
    auto list = openList();
    QVERIFY(list);
    onNextForm(*list, [this, slip](SlipForm &form) {
        {
            RecordStore other(currentStoreLocations());
            QVERIFY(other.deleteRecord(slip, false));
        }
        typeInto(form.editorFor(emp::T4E_15_REGULARBENEFITS), u"20.00"_s);
        QVERIFY(!form.accept());
        QCOMPARE(m_program->messageNumbers(), QList<MessageId>{MessageId::Vanished});
    });
    QVERIFY(test::triggerAndWait(*list, BrowseButton::Change));
    // Nothing written, no counter changed.
    RecordStore store(currentStoreLocations());
    QCOMPARE(store.open(FileLabel::Employee)->count(), qint64(0));
    // storedSlip did not raise the counters, so they were 0 from the start and the refused save
    // must leave them there.
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(0), qint64(0)));
}

// Only the closing text changes with the language: the window title and the row labels are checked
// in English for both rows.
void TestSlipWindows::totalsRecountTheCounters_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("done");
    QTest::newRow("english") << false << u"100% Complete"_s;
    QTest::newRow("french") << true << u"Fini"_s;
}

// Three slips were stored without touching the counters. The recount must find 3 on file and 2 to
// print, because Charlie is all zero, and a box 15 total of 10000 + 2550 = 12550 cents, shown as
// 125.50.
void TestSlipWindows::totalsRecountTheCounters()
{
    QFETCH(bool, french);
    QFETCH(QString, done);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    storedSlip(m_payerId, u"Alpha"_s, 10000);
    storedSlip(m_payerId, u"Bravo"_s, 2550);
    storedSlip(m_payerId, u"Charlie"_s, 0); // all zero: on file only
    auto list = openList();
    QVERIFY(list);
    // The queued action holds a QPointer, which does not keep the list alive and turns null if the
    // list is destroyed.
    QPointer<SlipListWindow> watched = list.get();
    // Posted before the button is clicked, so that the checks run from the event loop while the
    // totals window is open.
    QMetaObject::invokeMethod(
        list.get(),
        [watched, done] {
            SlipTotalsWindow *totals = watched->openTotals();
            QVERIFY(totals);
            // Once the slips are read, the counters are written and the window stays.
            QTRY_COMPARE(totals->state(), SlipTotalsWindow::State::Finished);
            QCOMPARE(totals->windowTitle(), u"Processing Records"_s);
            QCOMPARE(totals->percentLabel()->text(), done);
            QCOMPARE(totals->valueOf(u"On file"_s)->text().trimmed(), u"3"_s);
            QCOMPARE(totals->valueOf(u"T4E slips"_s)->text().trimmed(), u"2"_s);
            QCOMPARE(totals->valueOf(u"15 Regular benefits"_s)->text().trimmed(), u"125.50"_s);
            QVERIFY(totals->isVisible());
            // The window stays open after it has finished, so it has to be closed here before the
            // list can be enabled again.
            totals->closeButton()->click();
        },
        Qt::QueuedConnection);
    QTest::mouseClick(list->totalsButton(), Qt::LeftButton);
    QTRY_VERIFY(list->isEnabled()); // the totals window has ended
    QCOMPARE(list->openTotals(), nullptr);
    // Started at (0,0), so these values can only come from the recount.
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(3), qint64(2)));
}

void TestSlipWindows::totalsCancelledWriteNothing()
{
    storedSlip(m_payerId, u"Alpha"_s, 10000);
    QPointer<SlipTotalsWindow> totals = new SlipTotalsWindow;
    // The window deletes itself when it closes. The QPointer then turns null, and the wait below
    // uses that to see that it has gone.
    totals->setAttribute(Qt::WA_DeleteOnClose);
    totals->show();
    // Cancel pressed as soon as the pass runs.
    QMetaObject::invokeMethod(
        totals, [totals] { totals->cancelButton()->click(); }, Qt::QueuedConnection);
    QVERIFY(totals->run());
    QTRY_VERIFY(!totals);
    // A complete pass would have written (1,1) for the one slip stored above, so zeros show that
    // the cancelled one wrote nothing.
    QCOMPARE(countersOf(m_payerId), std::make_pair(qint64(0), qint64(0)));
}

void TestSlipWindows::frameGuardsTheList()
{
    MainFrame frame;
    // init made Acme current, so it is cleared first to get the refusal.
    CurrentPayer::clear();
    // Without a current payer no window is created: the command returns null and one message
    // explains why.
    QCOMPARE(frame.runCommand(Command::BrowseSlips), nullptr);
    QCOMPARE(m_program->presenter->shown.size(), 1);
    QCOMPARE(m_program->presenter->shown[0].title, u"Payer Required"_s);

    CurrentPayer::set(qint32(m_payerId), u"Acme"_s);
    QMdiSubWindow *child = frame.runCommand(Command::BrowseSlips);
    QVERIFY(child);
    // qobject_cast gives null for any other class, so this also checks that the window opened is
    // the slip list.
    QVERIFY(qobject_cast<SlipListWindow *>(child->widget()));
}

T4E_TEST_MAIN(TestSlipWindows)
#include "tst_slipwindows.moc"
