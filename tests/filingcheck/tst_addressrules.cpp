/*
 * Runs postalCodeFault() over a table of addresses, each row with a country, a province, a code
 * and the one fault expected for them. Most of the faulty rows are wrong in a single respect, so
 * that a row fails for the rule it names.
 */
#include "core/filingcheck/addressrules.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Test data columns are held in QVariant, which needs the enumeration declared as a metatype.
Q_DECLARE_METATYPE(t4e::PostalCodeFault)

// The postal code of an address against its country and province.
class TestAddressRules : public QObject
{
    Q_OBJECT

private slots:
    void postalCode_data();
    void postalCode();
};

void TestAddressRules::postalCode_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("code");
    QTest::addColumn<PostalCodeFault>("fault");

    QTest::newRow("Ottawa, with its blank") << u"CAN"_s << u"ON"_s << u"K1A 0B1"_s << PostalCodeFault::None;
    QTest::newRow("closed up, small letters") << u"CAN"_s << u"ON"_s << u"k1a0b1"_s << PostalCodeFault::None;
    QTest::newRow("five characters") << u"CAN"_s << u"ON"_s << u"K1A0B"_s << PostalCodeFault::NotCanadian;
    QTest::newRow("digit and letter swapped")
        << u"CAN"_s << u"ON"_s << u"1KA 0B1"_s << PostalCodeFault::NotCanadian;
    // The form is right, so what is left to judge is the first letter: V does not belong to
    // Ontario.
    QTest::newRow("a Vancouver code in Ontario")
        << u"CAN"_s << u"ON"_s << u"V6B 1A1"_s << PostalCodeFault::OtherProvince;
    QTest::newRow("Quebec takes G, H and J") << u"CAN"_s << u"QC"_s << u"J4K 1A1"_s << PostalCodeFault::None;
    QTest::newRow("Nunavut shares X") << u"CAN"_s << u"NU"_s << u"X0A 0H0"_s << PostalCodeFault::None;
    // The code is a good Canadian one, so the fault can only come from the province.
    QTest::newRow("a state in Canada")
        << u"CAN"_s << u"WA"_s << u"V6B 1A1"_s << PostalCodeFault::ProvinceNotCanadian;
    QTest::newRow("no code is not a wrong one") << u"CAN"_s << u"BC"_s << u""_s << PostalCodeFault::None;
    QTest::newRow("ZIP") << u"USA"_s << u"WA"_s << u"98101"_s << PostalCodeFault::None;
    QTest::newRow("ZIP+4") << u"USA"_s << u"WA"_s << u"98101-1234"_s << PostalCodeFault::None;
    // A Canadian code may hold a blank or not, but a blank inside a ZIP is a fault.
    QTest::newRow("ZIP with a blank") << u"USA"_s << u"OR"_s << u"972 01"_s << PostalCodeFault::NotZip;
    QTest::newRow("a province in the United States")
        << u"USA"_s << u"BC"_s << u"98101"_s << PostalCodeFault::StateNotUs;
    // Neither the unknown province nor the five digits matter once the country is not CAN or USA.
    QTest::newRow("another country is not checked")
        << u"DEU"_s << u"ZZ"_s << u"10115"_s << PostalCodeFault::None;
}

void TestAddressRules::postalCode()
{
    QFETCH(QString, country);
    QFETCH(QString, province);
    QFETCH(QString, code);
    QFETCH(PostalCodeFault, fault);
    // Compared as integers, so a failure prints the numbers of the two enumerators.
    QCOMPARE(int(postalCodeFault(country, province, code)), int(fault));
}

T4E_TEST_GUILESS_MAIN(TestAddressRules)
#include "tst_addressrules.moc"
