/*
 * Checks how a province code decides the country of an address, by calling the record functions on
 * the shipped lookup file with no form in between. Qt Test runs init and cleanup around each data
 * row, so a row starts with an empty message list and a lookup file opened anew. The derivation
 * and mismatch tests take their cases from _data functions, the others work through fixed
 * examples. Messages are read back from the recording presenter.
 */
#include "core/records/addresscodes.h"
#include "core/records/lookupcodes.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Province and country rules over the shipped lookup file.
class TestAddressCodes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deriveCountry_data();
    void deriveCountry();
    void provinceCountryCheck_data();
    void provinceCountryCheck();
    void refreshCountry();
    void lookupLists();

private:
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<RecordStore> m_store;
    // Comes from m_store and is not deleted here. After cleanup has reset the store it must not be
    // used until init opens the file again.
    RecordFile *m_lookup = nullptr;
};

void TestAddressCodes::init()
{
    m_presenter = std::make_unique<test::RecordingPresenter>();
    StoreLocations locations;
    locations.programDir = QStringLiteral(T4E_SHIPPED_PATH) + u'/';
    locations.lookupFileName = u"English.TPS"_s;
    // The locations are captured by copy, so the callable stays valid after init has returned and
    // its local is gone.
    m_store = std::make_unique<RecordStore>([locations] { return locations; });
    m_lookup = m_store->open(FileLabel::Lookup);
    QVERIFY(m_lookup);
}

void TestAddressCodes::cleanup()
{
    m_store.reset();
    m_presenter.reset();
}

void TestAddressCodes::deriveCountry_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<qint64>("countryId");
    QTest::addColumn<bool>("editable");
    QTest::newRow("Ontario") << u"ON"_s << u"CAN"_s << lookupid::Canada << false;
    QTest::newRow("Nunavut") << u"NU"_s << u"CAN"_s << lookupid::Canada << false;
    QTest::newRow("lower case") << u"qc"_s << u"CAN"_s << lookupid::Canada << false;
    QTest::newRow("New York") << u"NY"_s << u"USA"_s << lookupid::UnitedStates << false;
    QTest::newRow("any other code") << u"XX"_s << u"USA"_s << lookupid::UnitedStates << false;
    // An empty country means that none is derived. The 0 is then not compared, since the id is
    // checked only when there is a country.
    QTest::newRow("outside") << u"ZZ"_s << QString() << qint64(0) << true;
}

void TestAddressCodes::deriveCountry()
{
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(qint64, countryId);
    QFETCH(bool, editable);
    const DerivedCountry derived = deriveCountryFromProvince(*m_lookup, province);
    QCOMPARE(derived.editable, editable);
    QCOMPARE(derived.country.has_value(), !country.isEmpty());
    if (derived.country) {
        QCOMPARE(derived.country->clippedText(loo::ABBREVIATION), country);
        QCOMPARE(derived.country->number(loo::AUTOINC), countryId);
    }
}

void TestAddressCodes::provinceCountryCheck_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ZZ with Canada") << u"ZZ"_s << u"CAN"_s << false;
    // Even with its trailing blank the code must count as the USA, or ZZ would be accepted here.
    QTest::newRow("ZZ with the USA") << u"ZZ"_s << u"USA "_s << false;
    QTest::newRow("ZZ with France") << u"ZZ"_s << u"FRA"_s << true;
    QTest::newRow("BC with Canada") << u"BC"_s << u"CAN"_s << true;
}

void TestAddressCodes::provinceCountryCheck()
{
    QFETCH(QString, province);
    QFETCH(QString, country);
    QFETCH(bool, accepted);
    QCOMPARE(checkProvinceCountry(province, country, Language::English), accepted);
    // The order of the two calls fixes the indexes below: shown[0] is the English message,
    // shown[1] the French one.
    QCOMPARE(checkProvinceCountry(province, country, Language::French), accepted);
    if (accepted) {
        QVERIFY(m_presenter->shown.isEmpty());
        return;
    }
    QCOMPARE(m_presenter->shown.size(), 2);
    QCOMPARE(m_presenter->shown[0].title, u"ERROR requiring correction"_s);
    QCOMPARE(m_presenter->shown[0].text, u"Mismatched province and country"_s);
    QCOMPARE(m_presenter->shown[1].title, u"ERREUR - Correction requise"_s);
    QCOMPARE(m_presenter->shown[1].text, u"Le province n'existe pas dans ce pays."_s);
    QCOMPARE(m_presenter->shown[1].icon, MessageIcon::Question);
}

void TestAddressCodes::refreshCountry()
{
    Record recipient(layoutOf(FileLabel::Employee));
    recipient.setText(emp::COUNTRY_CODE, u"XXX");
    recipient.setNumber(emp::PDL_COUNTRY, lookupid::UnitedStates);
    // The id wins over the code: XXX gives way to the abbreviation of the row that the id names.
    refreshCountryCode(recipient, *m_lookup, emp::COUNTRY_CODE, emp::PDL_COUNTRY);
    QCOMPARE(recipient.clippedText(emp::COUNTRY_CODE), u"USA"_s);

    recipient.setNumber(emp::PDL_COUNTRY, 99999); // names no row
    // With no row for 99999 there is nothing to copy from, so code and id both fall back to Canada
    // and no message is shown.
    refreshCountryCode(recipient, *m_lookup, emp::COUNTRY_CODE, emp::PDL_COUNTRY);
    QCOMPARE(recipient.clippedText(emp::COUNTRY_CODE), u"CAN"_s);
    QCOMPARE(recipient.number(emp::PDL_COUNTRY), lookupid::Canada);
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestAddressCodes::lookupLists()
{
    QCOMPARE(buildLookupList(*m_lookup, topic::Language), u"English|French"_s);
    QCOMPARE(buildLookupList(*m_lookup, topic::SummaryType), u"Original|Additional|Amended"_s);
    // A topic without rows gives an empty list, not an error.
    QCOMPARE(buildLookupList(*m_lookup, 999), QString());
    QVERIFY(findLookupCode(*m_lookup, topic::ProvinceOrState, u"zz"));
}

T4E_TEST_GUILESS_MAIN(TestAddressCodes)
#include "tst_addresscodes.moc"
