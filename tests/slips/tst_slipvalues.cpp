/*
 * Checks how a slip's printed values are worked out from record fields: the other-information
 * boxes, the recipient and payer address blocks, and the type size of the recipient's name. Each
 * test comes as a pair, where the _data function fills a table and the function of the same name
 * runs once per row, fetching the columns by name. Records are built in memory from a layout, so
 * no store is opened. Country names come from callbacks that the tests pass in.
 */
#include "core/slips/slipvalues.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

using Amounts = QList<QPair<int, qint64>>; // field, cents

// The amounts are set in list order, so a row can give box 36 before box 18 to show that the
// result does not follow the order of setting.
Record slipWith(const Amounts &amounts)
{
    Record slip(layoutOf(FileLabel::Employee));
    for (const auto &[field, cents] : amounts)
        slip.setAmount(field, Money::fromCents(cents));
    return slip;
}

// Enough for recipientNameSize, which looks only at the first address line.
QString noCountry(qint64)
{
    return {};
}

// Line texts as a list, for comparing whole blocks in one line of a table.
QStringList asList(const AddressLines &lines)
{
    // Blank lines are kept, so a comparison also checks where the blanks stand.
    return QStringList(lines.begin(), lines.end());
}

} // namespace

class TestSlipValues : public QObject
{
    Q_OBJECT

private slots:
    void otherInformationInBoxOrder_data();
    void otherInformationInBoxOrder();
    void compaction_data();
    void compaction();
    void recipientBlock_data();
    void recipientBlock();
    void payerBlockFoldsToFiveLines_data();
    void payerBlockFoldsToFiveLines();
    void recipientNameSize_data();
    void recipientNameSize();
};

void TestSlipValues::otherInformationInBoxOrder_data()
{
    QTest::addColumn<Amounts>("amounts");
    QTest::addColumn<QList<qint64>>("boxes");
    QTest::addColumn<QList<qint64>>("cents");

    // Set as 36, 18, 26 but expected as 18, 26, 36; the three places left over hold box 0 and
    // amount 0.
    QTest::newRow("18, 26, 36 take the first three places")
        << Amounts{{emp::T4E_36_QUEPARENTAL, 300},
                   {emp::T4E_18_TAXEXEMPTBENEFITS, 100},
                   {emp::T4E_26_OVERPAYMENTREPAID, 200}}
        << QList<qint64>{18, 26, 36, 0, 0, 0} << QList<qint64>{100, 200, 300, 0, 0, 0};
    // All seven amounts are positive, so only the lack of a seventh place drops box 36 and its 7
    // cents.
    QTest::newRow("seven boxes: the first six, 36 left out")
        << Amounts{{emp::T4E_18_TAXEXEMPTBENEFITS, 1}, {emp::T4E_24_NONRESIDENTTAX, 2},
                   {emp::T4E_26_OVERPAYMENTREPAID, 3}, {emp::T4E_27_REVERSAL_INCOMETAX, 4},
                   {emp::T4E_30_TOTALREPAYMENT, 5},    {emp::T4E_33_CONSOLIDATEDREVENUE, 6},
                   {emp::T4E_36_QUEPARENTAL, 7}}
        << QList<qint64>{18, 24, 26, 27, 30, 33} << QList<qint64>{1, 2, 3, 4, 5, 6};
    // The -500 in box 24 leaves no gap: box 30 moves into the first place.
    QTest::newRow("a negative amount is not listed")
        << Amounts{{emp::T4E_24_NONRESIDENTTAX, -500}, {emp::T4E_30_TOTALREPAYMENT, 700}}
        << QList<qint64>{30, 0, 0, 0, 0, 0} << QList<qint64>{700, 0, 0, 0, 0, 0};
    QTest::newRow("boxes of their own are not other information")
        << Amounts{{emp::T4E_14_TOTALBENEFITSPAID, 900}, {emp::T4E_22_INCOMETAX, 100}}
        << QList<qint64>{0, 0, 0, 0, 0, 0} << QList<qint64>{0, 0, 0, 0, 0, 0};
}

void TestSlipValues::otherInformationInBoxOrder()
{
    // The alias is needed: QFETCH is a macro, and the comma inside QPair<int, qint64> would split
    // its argument in two.
    QFETCH(Amounts, amounts);
    QFETCH(QList<qint64>, boxes);
    QFETCH(QList<qint64>, cents);
    const OtherInformation info = otherInformation(slipWith(amounts));
    QList<qint64> gotBoxes, gotCents;
    for (std::size_t i = 0; i < 6; ++i) {
        gotBoxes << info.boxes[i];
        gotCents << info.amounts[i].cents();
    }
    QCOMPARE(gotBoxes, boxes);
    QCOMPARE(gotCents, cents);
    // Box 0 marks an unused place, so the expected count follows from the row: {18, 26, 36, 0, 0,
    // 0} gives 6 - 3 = 3.
    QCOMPARE(info.count, int(boxes.size() - boxes.count(0)));
}

void TestSlipValues::compaction_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("compacted");
    QTest::newRow("nothing blank") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}
                                   << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s};
    // Filled lines move up in their order and the blanks gather at the end. The two blanks inside
    // "OTTAWA,  ON" stay, since only whole lines are dropped.
    QTest::newRow("no second name line: the address starts on line 2")
        << QStringList{u"SMITH"_s, u""_s, u"1 MAIN ST"_s, u""_s, u"OTTAWA,  ON"_s, u"K1A 0A1"_s}
        << QStringList{u"SMITH"_s, u"1 MAIN ST"_s, u"OTTAWA,  ON"_s, u"K1A 0A1"_s, u""_s, u""_s};
    QTest::newRow("blank name line 1") << QStringList{u""_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}
                                       << QStringList{u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u""_s};
    // The lines of blanks are not just moved down: the places left at the end must be empty
    // strings.
    QTest::newRow("lines of blanks count as blank")
        << QStringList{u"A"_s, u"   "_s, u"C"_s, u"  "_s, u"E"_s, u""_s}
        << QStringList{u"A"_s, u"C"_s, u"E"_s, u""_s, u""_s, u""_s};
}

void TestSlipValues::compaction()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, compacted);
    AddressLines block;
    // std::copy does not check the size of its target, so a row must not give more lines than the
    // block holds, which is six.
    std::copy(lines.begin(), lines.end(), block.begin());
    compactAddress(block);
    QCOMPARE(asList(block), compacted);
}

void TestSlipValues::recipientBlock_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("block");
    // The city and province share a line, the postal code has its own, and no country is printed.
    QTest::newRow("in Canada") << u"BC"_s << u""_s
                               << QStringList{u"JANE DOE"_s, u"12 OAK ST"_s, u"VICTORIA,  BC"_s,
                                              u"V8W 1A1"_s,  u""_s,          u""_s};
    // With province ZZ the postal code takes the province's place after the city, and the country
    // name follows on the next line.
    QTest::newRow("outside North America")
        << u"ZZ"_s << u"France"_s
        << QStringList{u"JANE DOE"_s, u"12 OAK ST"_s, u"VICTORIA,  V8W 1A1"_s, u"France"_s, u""_s, u""_s};
    QTest::newRow("outside, no such country row: a blank country line")
        << u"ZZ"_s << u""_s
        << QStringList{u"JANE DOE"_s, u"12 OAK ST"_s, u"VICTORIA,  V8W 1A1"_s, u""_s, u""_s, u""_s};
}

void TestSlipValues::recipientBlock()
{
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(QStringList, block);
    Record slip(layoutOf(FileLabel::Employee));
    slip.setText(emp::NAME_01, u"JANE DOE");
    slip.setText(emp::ADDR_01, u"12 OAK ST");
    slip.setText(emp::CITY, u"VICTORIA");
    slip.setText(emp::PROV, province);
    slip.setText(emp::PCODE, u"V8W 1A1");
    slip.setNumber(emp::PDL_COUNTRY, 77);
    // Starts at a value other than the 77 stored in the slip, so a lookup that is not made, or is
    // made with another id, fails the last check.
    qint64 asked = 0;
    const AddressLines lines = recipientAddress(slip, [&](qint64 id) {
        asked = id;
        return country;
    });
    QCOMPARE(asList(lines), block);
    // Holds for the BC row too: the country is looked up even when the block does not print it.
    QCOMPARE(asked, 77);
}

void TestSlipValues::payerBlockFoldsToFiveLines_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QStringList>("block");
    // Two name lines, two address lines, the city line and a postal code would make six. Joining
    // the postal code to the city line brings them to five, and the sixth place stays empty.
    QTest::newRow("Canadian payer of six lines: postal code after two blanks")
        << u"ON"_s
        << QStringList{u"ACME LTD"_s, u"PAYROLL"_s, u"1 BAY ST"_s, u"SUITE 9"_s, u"TORONTO,  ON  M5J 2N8"_s,
                       u""_s};
    // Here the country needs a line as well, so the second name line, PAYROLL, is left out and the
    // rest close up to five.
    QTest::newRow("payer outside North America loses line 2")
        << u"ZZ"_s
        << QStringList{u"ACME LTD"_s, u"1 BAY ST"_s, u"SUITE 9"_s, u"TORONTO,  M5J 2N8"_s, u"Japan"_s, u""_s};
}

void TestSlipValues::payerBlockFoldsToFiveLines()
{
    QFETCH(QString, province);
    QFETCH(QStringList, block);
    Record payer(layoutOf(FileLabel::Payer));
    payer.setText(pyr::SLIPNAME_01, u"ACME LTD");
    payer.setText(pyr::SLIPNAME_02, u"PAYROLL");
    payer.setText(pyr::SLIPADDR_01, u"1 BAY ST");
    payer.setText(pyr::SLIPADDR_02, u"SUITE 9");
    payer.setText(pyr::SLIPCITY, u"TORONTO");
    payer.setText(pyr::SLIPPROV, province);
    payer.setText(pyr::SLIPPCODE, u"M5J 2N8");
    // The callback answers Japan whatever the id, so the Ontario row also shows that a Canadian
    // payer's block leaves the country out.
    QCOMPARE(asList(payerSlipAddress(payer, [](qint64) { return u"Japan"_s; })), block);
}

void TestSlipValues::recipientNameSize_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<qreal>("points");
    // The step lies between 41 and 42 characters: 41 still gets 10 points, while 42 and 45 get 9.
    QTest::newRow("41 characters") << 41 << qreal(10);
    QTest::newRow("42 characters") << 42 << qreal(9);
    QTest::newRow("45 characters") << 45 << qreal(9);
}

void TestSlipValues::recipientNameSize()
{
    QFETCH(int, length);
    QFETCH(qreal, points);
    Record slip(layoutOf(FileLabel::Employee));
    slip.setText(emp::NAME_01, QString(length, u'N'));
    QCOMPARE(recipientNamePoints(slip), points);
    // A long name is set smaller, not cut: all its characters must still be in the first line.
    QVERIFY(recipientAddress(slip, noCountry)[0].size() == length);
}

T4E_TEST_GUILESS_MAIN(TestSlipValues)
#include "tst_slipvalues.moc"
