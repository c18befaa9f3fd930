/*
 * Checks the rules that work on a single record in memory: the name, totals and print flag a slip
 * derives, the count of its shared boxes, and the address lines shown for slips and payers. Each
 * test builds a blank record from its file's layout, sets a few fields, calls one of the rules and
 * compares the result. The derivation changes the record it is given, so those tests read the
 * fields back afterwards, while the others compare a returned value. No store or window takes
 * part.
 */
#include "core/records/payerrules.h"
#include "core/records/sliprules.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// What a slip derives from what was typed, and the lines the lists show.
class TestSlipRules : public QObject
{
    Q_OBJECT

private slots:
    void name_data();
    void name();
    void derivedBoxesOverwriteWhatWasTyped();
    void printFlag_data();
    void printFlag();
    void sharedBoxes();
    void factLines();
    void payerLines_data();
    void payerLines();
};

namespace {

// A slip with nothing filled in. The cases that set a single box rely on all the others counting
// as zero.
Record slip()
{
    return Record(layoutOf(FileLabel::Employee));
}

// Takes cents, so amount(1) is one cent and the sums below are exact.
Money amount(qint64 cents)
{
    return Money::fromCents(cents);
}

} // namespace

// The parts are joined as surname, comma, given name, initial. The comma stays when just the
// surname is missing, giving ", Derar", but three blank parts give a blank name and not a lone
// comma.
void TestSlipRules::name_data()
{
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("name");
    QTest::newRow("full") << u"Videzari"_s << u"Derar"_s << u"J"_s << u"Videzari, Derar J"_s;
    QTest::newRow("no initial") << u"Videzari"_s << u"Derar"_s << QString() << u"Videzari, Derar"_s;
    QTest::newRow("all blank") << QString() << QString() << QString() << QString();
    QTest::newRow("given only") << QString() << u"Derar"_s << QString() << u", Derar"_s;
    QTest::newRow("accented") << u"Côté"_s << u"Élise"_s << u"M"_s << u"Côté, Élise M"_s;
}

void TestSlipRules::name()
{
    QFETCH(QString, surname);
    QFETCH(QString, given);
    QFETCH(QString, initial);
    QFETCH(QString, name);
    Record r = slip();
    r.setText(emp::SURNAME_1, surname);
    r.setText(emp::GIVEN_1, given);
    r.setText(emp::INITIAL_1, initial);
    // An old second line that the derivation has to blank, or it would be left standing under the
    // new name.
    r.setText(emp::NAME_02, u"old second line");
    applySlipDerivations(r);
    QCOMPARE(r.clippedText(emp::NAME_01), name);
    QCOMPARE(r.clippedText(emp::NAME_02), QString());
}

// Box 30 is 26 plus 27: 10000 + 5000 = 15000, whatever was typed there. Box 14 is the sum of 15,
// 17, 18, 33 and 36: 1000 + 200 + 30 + 4 - 1 = 1233, and the typed 5 is lost.
void TestSlipRules::derivedBoxesOverwriteWhatWasTyped()
{
    Record r = slip();
    r.setAmount(emp::T4E_26_OVERPAYMENTREPAID, amount(10000));
    r.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, amount(5000));
    r.setAmount(emp::T4E_30_TOTALREPAYMENT, amount(99900)); // typed over
    // The terms differ in size so that one left out shows in its own digit of the total. The
    // negative one has to lower the sum.
    r.setAmount(emp::T4E_15_REGULARBENEFITS, amount(1000));
    r.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, amount(200));
    r.setAmount(emp::T4E_18_TAXEXEMPTBENEFITS, amount(30));
    r.setAmount(emp::T4E_33_CONSOLIDATEDREVENUE, amount(4));
    r.setAmount(emp::T4E_36_QUEPARENTAL, amount(-1));
    r.setAmount(emp::T4E_14_TOTALBENEFITSPAID, amount(5));
    applySlipDerivations(r);
    QCOMPARE(r.amount(emp::T4E_30_TOTALREPAYMENT), amount(15000));
    QCOMPARE(r.amount(emp::T4E_14_TOTALBENEFITSPAID), amount(1233));
}

// One cent in box 22 is enough to print a slip, and boxes 20 and 26 print it too. Boxes 24 and 27
// do not when they stand alone, nor does a negative amount in box 23.
void TestSlipRules::printFlag_data()
{
    // QFETCH needs exactly the column's type, so the rows cast the box constants to int.
    QTest::addColumn<int>("box");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<bool>("printed");
    QTest::newRow("nothing") << int(emp::T4E_15_REGULARBENEFITS) << qint64(0) << false;
    QTest::newRow("box 22") << int(emp::T4E_22_INCOMETAX) << qint64(1) << true;
    QTest::newRow("box 20") << int(emp::T4E_20_TUITIONTAXABLE) << qint64(100) << true;
    QTest::newRow("box 26") << int(emp::T4E_26_OVERPAYMENTREPAID) << qint64(100) << true;
    QTest::newRow("box 24 alone") << int(emp::T4E_24_NONRESIDENTTAX) << qint64(100) << false;
    QTest::newRow("box 27 alone") << int(emp::T4E_27_REVERSAL_INCOMETAX) << qint64(100) << false;
    QTest::newRow("negative box 23") << int(emp::T4E_23_INCOMETAXQUE) << qint64(-100) << false;
}

void TestSlipRules::printFlag()
{
    QFETCH(int, box);
    QFETCH(qint64, cents);
    QFETCH(bool, printed);
    Record r = slip();
    r.setAmount(box, amount(cents));
    // Asked without running the derivations first, so only the box of this row counts.
    QCOMPARE(slipIsPrinted(r), printed);
    // Box 33 alone adds to box 14, which makes the slip printed.
    Record viaTotal = slip();
    viaTotal.setAmount(emp::T4E_33_CONSOLIDATEDREVENUE, amount(100));
    applySlipDerivations(viaTotal);
    QCOMPARE(viaTotal.number(emp::PRINT_T4E), 1);
}

// Seven boxes share the places. The loop fills whatever sharedSlipBoxes returns, so the drop from
// 7 to 6 also shows that box 36 is one of them.
void TestSlipRules::sharedBoxes()
{
    Record r = slip();
    for (int box : sharedSlipBoxes())
        r.setAmount(box, amount(100));
    QCOMPARE(sharedBoxesInUse(r), 7);
    r.setAmount(emp::T4E_36_QUEPARENTAL, amount(-100)); // a negative amount takes no place
    QCOMPARE(sharedBoxesInUse(r), 6);
}

// The result has five lines. Blank name and address lines are skipped, so the city moves up to the
// third line and blanks fill the end.
void TestSlipRules::factLines()
{
    Record r = slip();
    r.setText(emp::NAME_01, u"Videzari, Derar J");
    r.setText(emp::ADDR_01, u"12 Main St");
    r.setText(emp::CITY, u"Victoria");
    r.setText(emp::PROV, u"BC");
    r.setText(emp::PCODE, u"V8V 1A1");
    QCOMPARE(recipientFactLines(r), (QStringList{u"Videzari, Derar J"_s, u"12 Main St"_s,
                                                 u"Victoria  BC  V8V 1A1"_s, QString(), QString()}));
    // ZZ drops the postal code as well as the province from the city line.
    r.setText(emp::PROV, u"ZZ");
    QCOMPARE(recipientFactLines(r)[2], u"Victoria"_s);
    // Four name and address lines: the city line is the fifth.
    r.setText(emp::PROV, u"QC");
    r.setText(emp::NAME_02, u"c/o Marie");
    r.setText(emp::ADDR_02, u"Apt 4");
    QCOMPARE(recipientFactLines(r)[4], u"Victoria  QC  V8V 1A1"_s);
}

// A foreign payer gets the country on a line of its own and no postal code. When both names and
// both addresses are filled, just one of the five lines is left, so city and country share it as
// "Paris  France".
void TestSlipRules::payerLines_data()
{
    QTest::addColumn<QStringList>(
        "fields"); // name 1, name 2, address 1, address 2, city, province, postal code
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Canadian payer") << QStringList{u"Acme Ltd"_s, {},      u"1 Bay St"_s, {},
                                                   u"Toronto"_s,  u"ON"_s, u"M5J 2N8"_s}
                                    << QStringList{
                                           u"Acme Ltd"_s, u"1 Bay St"_s, u"Toronto  ON  M5J 2N8"_s, {}, {}};
    QTest::newRow("foreign payer")
        << QStringList{u"Société X"_s, {}, u"1 rue de Rivoli"_s, {}, u"Paris"_s, u"ZZ"_s, u"75001"_s}
        << QStringList{u"Société X"_s, u"1 rue de Rivoli"_s, u"Paris"_s, u"France"_s, {}};
    QTest::newRow("all four lines") << QStringList{u"A"_s,      u"B"_s,  u"C"_s,      u"D"_s,
                                                   u"Ottawa"_s, u"ON"_s, u"K1A 0A6"_s}
                                    << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Ottawa  ON  K1A 0A6"_s};
    QTest::newRow("all four lines, foreign")
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Paris"_s, u"ZZ"_s, u"75001"_s}
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Paris  France"_s};
}

void TestSlipRules::payerLines()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    Record payer(layoutOf(FileLabel::Payer));
    // Must list the fields in the order of the strings in each row.
    const int order[] = {pyr::SLIPNAME_01, pyr::SLIPNAME_02, pyr::SLIPADDR_01, pyr::SLIPADDR_02,
                         pyr::SLIPCITY,    pyr::SLIPPROV,    pyr::SLIPPCODE};
    for (int i = 0; i < 7; ++i)
        payer.setText(order[i], fields[i]);
    // The country is passed for every row, so the Canadian rows also check that it is left out of
    // their lines.
    QCOMPARE(payerAddressLines(payer, u"France"_s), lines);
}

T4E_TEST_APPLESS_MAIN(TestSlipRules)
#include "tst_sliprules.moc"
