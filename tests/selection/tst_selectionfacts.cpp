/*
 * Checks how a recipient's name and address fields become the lines of the address block, by
 * filling a slip record in memory and comparing the five resulting lines as a whole.
 */
#include "core/selection/selectionfacts.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The address block beside the recipient selection.
class TestSelectionFacts : public QObject
{
    Q_OBJECT

private slots:
    void recipientAddress_data();
    void recipientAddress();
};

void TestSelectionFacts::recipientAddress_data()
{
    QTest::addColumn<QStringList>("fields"); // name 1, name 2, address 1, address 2, city, province, postal
    QTest::addColumn<QStringList>("lines");
    // Blank fields take no line, the lines below move up, and the list is filled to five with
    // empty ones. City, province and postal code share one line, two spaces apart.
    QTest::newRow("in Canada") << QStringList{u"Adams, Ann"_s, {},      u"1 Bay St"_s, {},
                                              u"Toronto"_s,    u"ON"_s, u"M5J 2N8"_s}
                               << QStringList{
                                      u"Adams, Ann"_s, u"1 Bay St"_s, u"Toronto  ON  M5J 2N8"_s, {}, {}};
    // The province "ZZ" marks an address abroad: neither it nor the postal code is shown, and the
    // country is.
    QTest::newRow("abroad: the country below the city")
        << QStringList{u"Adams, Ann"_s, {}, u"2 quai Voltaire"_s, {}, u"Lyon"_s, u"ZZ"_s, u"69002"_s}
        << QStringList{u"Adams, Ann"_s, u"2 quai Voltaire"_s, u"Lyon"_s, u"France"_s, {}};
    QTest::newRow("abroad, four lines: the country after the city")
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Lyon"_s, u"ZZ"_s, u"69002"_s}
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"Lyon  France"_s};
    // A missing city still keeps its line, so the country comes fourth after a gap.
    QTest::newRow("abroad without a city") << QStringList{u"A"_s, {}, u"C"_s, {}, {}, u"ZZ"_s, {}}
                                           << QStringList{u"A"_s, u"C"_s, {}, u"France"_s, {}};
}

void TestSelectionFacts::recipientAddress()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, lines);
    Record slip(layoutOf(FileLabel::Employee));
    // Same order as the "fields" column, because fields[i] is stored in order[i]. A change to one
    // needs the other and the loop's limit of 7 changed too.
    const int order[] = {emp::NAME_01, emp::NAME_02, emp::ADDR_01, emp::ADDR_02,
                         emp::CITY,    emp::PROV,    emp::PCODE};
    for (int i = 0; i < 7; ++i)
        slip.setText(order[i], fields[i]);
    QCOMPARE(recipientAddressLines(slip, u"France"_s), lines);
}

T4E_TEST_APPLESS_MAIN(TestSelectionFacts)
#include "tst_selectionfacts.moc"
