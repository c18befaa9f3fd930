/*
 * Checks label counts, the recipient's name and the placing of address lines on records and blocks
 * built in memory, with no record store or printed page. Qt Test runs each slot once per row of
 * the table filled by its _data slot and hands over the columns by name, so a column's name and
 * type must match its QFETCH. A row varies only the input under test, while the rest stays fixed
 * in the slot.
 */
#include "core/labels/labeladdress.h"
#include "core/labels/labelcounts.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The rules of a label without a page: how many labels a record gets, the
// recipient's mailing name, and where a block's lines go by their number.
class TestLabelRules : public QObject
{
    Q_OBJECT

private slots:
    void payerLabelCount_data();
    void payerLabelCount();
    void recipientLabelCount_data();
    void recipientLabelCount();
    void mailingName_data();
    void mailingName();
    void linesPlacedByTheirNumber_data();
    void linesPlacedByTheirNumber();
};

// Slips and on file are two counts of the same people, so they are not added: with both ticked, 25
// and 30 give 30, not 55. Extras come on top of whichever count applies, as in 25 + 5 = 30 and 30
// + 2 = 32.
void TestLabelRules::payerLabelCount_data()
{
    QTest::addColumn<bool>("slips");
    QTest::addColumn<bool>("onFile");
    QTest::addColumn<int>("extras");
    QTest::addColumn<int>("labels");
    // The payer has 25 T4E slips and 30 recipients on file.
    QTest::newRow("T4E slips and 5 extras") << true << false << 5 << 30;
    QTest::newRow("on file: the larger count") << true << true << 0 << 30;
    QTest::newRow("on file alone") << false << true << 2 << 32;
    QTest::newRow("extras alone") << false << false << 4 << 4;
    QTest::newRow("nothing ticked, no extras: no label") << false << false << 0 << 0;
}

void TestLabelRules::payerLabelCount()
{
    QFETCH(bool, slips);
    QFETCH(bool, onFile);
    QFETCH(int, extras);
    QFETCH(int, labels);
    Record payer(layoutOf(FileLabel::Payer));
    payer.setNumber(pyr::NUMBERSLIPST4E, 25);
    payer.setNumber(pyr::NUMBERONFILE, 30);
    LabelPrintSettings settings;
    settings.slips = slips;
    settings.onFile = onFile;
    settings.extras = extras;
    // The t4e:: prefix is needed: inside the class the bare name finds the test slot, which hides
    // the function under test.
    QCOMPARE(t4e::payerLabelCount(payer, settings), labels);
}

// A recipient gets one label or none. On file gives it whatever the print flag says, T4E slips
// only when the flag is set, and two reasons still make one label.
void TestLabelRules::recipientLabelCount_data()
{
    QTest::addColumn<bool>("slips");
    QTest::addColumn<bool>("onFile");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("labels");
    QTest::newRow("on file, slip not printed") << false << true << false << 1;
    QTest::newRow("T4E slips, slip printed") << true << false << true << 1;
    QTest::newRow("T4E slips, slip not printed") << true << false << false << 0;
    QTest::newRow("both ticked: still one") << true << true << true << 1;
    QTest::newRow("neither") << false << false << true << 0;
}

void TestLabelRules::recipientLabelCount()
{
    QFETCH(bool, slips);
    QFETCH(bool, onFile);
    QFETCH(bool, printed);
    QFETCH(int, labels);
    Record slip(layoutOf(FileLabel::Employee));
    slip.setNumber(emp::PRINT_T4E, printed ? 1 : 0);
    LabelPrintSettings settings;
    settings.slips = slips;
    settings.onFile = onFile;
    QCOMPARE(t4e::recipientLabelCount(slip, settings), labels);
}

// An empty initial must leave a single space between the names. The 20 character given name must
// still be followed by a space, not run into the initial.
void TestLabelRules::mailingName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::newRow("with an initial") << u"JEAN"_s << u"P"_s << u"TREMBLAY"_s << u"JEAN P TREMBLAY"_s;
    QTest::newRow("without") << u"ANNE"_s << u""_s << u"ROY"_s << u"ANNE ROY"_s;
    QTest::newRow("given name of its full 20 characters")
        << u"MARIE-CHRISTINE-ELI"_s + u'E' << u"B"_s << u"OUELLET"_s << u"MARIE-CHRISTINE-ELIE B OUELLET"_s;
}

void TestLabelRules::mailingName()
{
    QFETCH(QString, given);
    QFETCH(QString, initial);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    Record slip(layoutOf(FileLabel::Employee));
    slip.setText(emp::GIVEN_1, given);
    slip.setText(emp::INITIAL_1, initial);
    slip.setText(emp::SURNAME_1, surname);
    QCOMPARE(clippedLine(t4e::mailingName(slip)), name);
    // The first line of the recipient's label, NAME_01 aside.
    slip.setText(emp::NAME_01, u"SOMETHING ELSE"_s);
    QCOMPARE(recipientLabelAddress(slip, [](qint64) { return QString(); })[0], name);
}

// Places are 150 apart. Five and three lines start half a step lower, 50 + 75 = 125 and 200 + 75 =
// 275; four start a whole step lower, at 200. One and two lines are not centred and start at 50.
void TestLabelRules::linesPlacedByTheirNumber_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("places"); // y of the block's lines 1..n on the label
    QTest::newRow("six") << 6 << QList<int>{50, 200, 350, 500, 650, 800};
    QTest::newRow("five: between the places") << 5 << QList<int>{125, 275, 425, 575, 725};
    QTest::newRow("four: one place down") << 4 << QList<int>{200, 350, 500, 650};
    QTest::newRow("three: in the middle") << 3 << QList<int>{275, 425, 575};
    QTest::newRow("two") << 2 << QList<int>{50, 200};
    QTest::newRow("one") << 1 << QList<int>{50};
}

void TestLabelRules::linesPlacedByTheirNumber()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, places);
    AddressLines block;
    for (int i = 0; i < lines; ++i)
        block[std::size_t(i)] = u"LINE %1"_s.arg(i + 1);
    // The result has six slots, each with a text, a y and a shown flag, and a block line may land
    // in a slot of another number.
    const LabelLines placed = placeLabelLines(block);
    // Where each of the block's lines prints, read off what is shown.
    QList<int> printedAt(lines, -1);
    for (std::size_t i = 0; i < 6; ++i) {
        if (!placed.shown[i] || placed.text[i].isEmpty())
            continue;
        const int line = placed.text[i].mid(5).toInt();
        QVERIFY2(line >= 1 && line <= lines, qPrintable(placed.text[i]));
        printedAt[line - 1] = placed.y[i];
    }
    // A line that is not shown keeps its -1 and fails here, as does one at the wrong height.
    QCOMPARE(printedAt, places);
}

T4E_TEST_GUILESS_MAIN(TestLabelRules)
#include "tst_labelrules.moc"
