/*
 * Runs the operator and transmitter commands of the command line program in an empty temporary
 * folder and compares exit codes, output and error text. Operators form a list of numbered
 * records; the transmitter is a single record that "set" creates on first use and changes
 * afterwards. What one run stored is read back by a later "list" or "show", so the order of the
 * runs within a test matters. The refusal tests read back as well, to prove that a refused command
 * stored nothing.
 */
#include "support/clirunner.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// Operators and the transmitter kept from the command line, through the
// rules of their forms.
class TestCliMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void operators();
    void operatorValuesAreChecked_data();
    void operatorValuesAreChecked();
    void transmitterFirstSetAndChange();
    void transmitterProvinceAndCountry();
    void transmitterRefusals_data();
    void transmitterRefusals();

private:
    // Every call works on the folders below m_dir, so records carry over from run to run until
    // init() replaces the folder.
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliMaintenance::init()
{
    // No demo data is added: the tests count on an empty store, where the first operator gets
    // number 1 and "transmitter show" fails.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCliMaintenance::operators()
{
    // Field names are accepted in small or capital letters, as the first two show. The output is
    // nothing but the new record's number.
    CliRun added = cli({u"operator"_s, u"add"_s, u"Marie"_s, u"contactgivenname=Duvu"_s,
                        u"CONTACTSURNAME=Vur"_s, u"CONTACTPHONE=6045551234"_s, u"CERTIFYTITLE=Owner"_s});
    QCOMPARE(added.exitCode, 0);
    QCOMPARE(added.out, u"1\n"_s);

    // The user name is a unique key, so the second Marie is refused although her other fields
    // differ.
    const CliRun twice = cli({u"operator"_s, u"add"_s, u"Marie"_s});
    QCOMPARE(twice.exitCode, 1);
    QCOMPARE(twice.err,
             u"t4e-cli: Duplicate Key Error: Adding this record creates a duplicate entry for the key: "
             u"USR:KeyUserName\n"_s);

    QCOMPARE(cli({u"operator"_s, u"add"_s, u"Aaron"_s}).out, u"2\n"_s);
    const CliRun list = cli({u"operator"_s, u"list"_s});
    QCOMPARE(list.exitCode, 0);
    // The order is by name, not by number: Aaron (2) stands before Marie (1). Given name and
    // surname are joined by a space, which remains for Aaron, who has neither; 6045551234 is shown
    // as (604) 555-1234.
    QCOMPARE(list.out, u"2\tAaron\t \t\t\n1\tMarie\tDuvu Vur\t(604) 555-1234\tOwner\n"_s);

    // The refused duplicate left no record behind: the next number follows.
    QCOMPARE(cli({u"operator"_s, u"add"_s, u"Zoé"_s}).out, u"3\n"_s);
}

void TestCliMaintenance::operatorValuesAreChecked_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 1 stands for a value the field refuses, 2 for a field that cannot be set at all.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // 100 is the first value above the range.
    QTest::newRow("tax office 100")
        << QStringList{u"TAXOFFICE=100"_s} << 1
        << u"t4e-cli: Range Error: The value of USR:TaxOffice must be in range 0 .. 99.\n"_s;
    QTest::newRow("letters in a telephone")
        << QStringList{u"CONTACTPHONE=604-555"_s} << 1
        << u"t4e-cli: USR:CONTACTPHONE takes a whole number from 0 to 99999999999\n"_s;
    // Bartholomew has 11 characters, three more than the field takes; it is refused, not cut
    // short.
    QTest::newRow("name too long for its field")
        << QStringList{u"CONTACTGIVENNAME=Bartholomew"_s} << 1
        << u"t4e-cli: USR:CONTACTGIVENNAME takes at most 8 characters\n"_s;
    // Neither letter can be stored; the message names the first one, and positions count from 1.
    QTest::newRow("character outside Windows-1252")
        << QStringList{u"CONTACTSURNAME=Ли"_s} << 1
        << u"t4e-cli: USR:CONTACTSURNAME: The character “Л” (U+041B) at position 1 cannot be stored: "
           u"Windows-1252 does not hold it.\n"_s;
    QTest::newRow("unknown field") << QStringList{u"SHOESIZE=9"_s} << 2
                                   << u"t4e-cli: Users has no field SHOESIZE\n"_s;
    QTest::newRow("the number is the program's")
        << QStringList{u"AUTOINC=9"_s} << 2 << u"t4e-cli: AUTOINC is numbered by the program\n"_s;
}

void TestCliMaintenance::operatorValuesAreChecked()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // An operator with just a name is valid, so the refusal comes from the row's own assignment.
    const CliRun refused = cli(QStringList{u"operator"_s, u"add"_s, u"Paul"_s} + arguments);
    QCOMPARE(refused.exitCode, exitCode);
    QCOMPARE(refused.err, message);
    // The whole record is dropped, not only the refused field: Paul is not in the list either.
    QCOMPARE(cli({u"operator"_s, u"list"_s}).out, QString());
}

void TestCliMaintenance::transmitterFirstSetAndChange()
{
    const CliRun none = cli({u"transmitter"_s, u"show"_s});
    QCOMPARE(none.exitCode, 1);

    // Creates the record. The fields not named here receive starting values, which the checks
    // below pin down.
    QCOMPARE(cli({u"transmitter"_s, u"set"_s, u"NAME01=Acme Payroll"_s, u"FEDDATATYPE=2"_s}).exitCode, 0);
    CliRun shown = cli({u"transmitter"_s, u"show"_s});
    QCOMPARE(shown.field(u"AUTOINC"_s), u"1"_s);
    QCOMPARE(shown.field(u"NAME01"_s), u"Acme Payroll"_s);
    QCOMPARE(shown.field(u"FEDDATATYPE"_s), u"1"_s); // always original
    QCOMPARE(shown.field(u"SERIAL_R1_LASER"_s), u"94700001"_s);
    QCOMPARE(shown.field(u"SERIAL_R1_MFILE"_s), u"0"_s);
    QCOMPARE(shown.field(u"TECHSEX"_s), u"M"_s);
    // A new transmitter takes the preferred province, and its country.
    QCOMPARE(shown.field(u"PROV"_s), u"BC"_s);
    QCOMPARE(shown.field(u"PDL_PROV"_s), u"183"_s);
    QCOMPARE(shown.field(u"PDL_COUNTRY"_s), u"4"_s);

    // Changed in place: still one record, serials of ten million and more kept.
    QCOMPARE(cli({u"transmitter"_s, u"set"_s, u"SERIAL_R1_LASER=12345678"_s, u"SERIAL_R1_MFILE=5"_s,
                  u"FEDTRANSMITTERTYPE=2"_s})
                 .exitCode,
             0);
    shown = cli({u"transmitter"_s, u"show"_s});
    QCOMPARE(shown.field(u"AUTOINC"_s), u"1"_s);
    // The second "set" does not name this field, so it must keep the value of the first.
    QCOMPARE(shown.field(u"NAME01"_s), u"Acme Payroll"_s);
    QCOMPARE(shown.field(u"SERIAL_R1_LASER"_s), u"12345678"_s);
    // The 5 given above raises no error but is not stored, just as the FEDDATATYPE of the first
    // call was not.
    QCOMPARE(shown.field(u"SERIAL_R1_MFILE"_s), u"0"_s);
    QCOMPARE(shown.field(u"FEDTRANSMITTERTYPE"_s), u"2"_s);
}

void TestCliMaintenance::transmitterProvinceAndCountry()
{
    // The code is stored in capitals however it was typed, and the country follows from it: NY
    // gives 1 where BC gave 4.
    QCOMPARE(cli({u"transmitter"_s, u"set"_s, u"PROV=ny"_s}).exitCode, 0);
    CliRun shown = cli({u"transmitter"_s, u"show"_s});
    QCOMPARE(shown.field(u"PROV"_s), u"NY"_s);
    QCOMPARE(shown.field(u"PDL_COUNTRY"_s), u"1"_s);

    // Outside North America the country is the user's; no completion check.
    QCOMPARE(cli({u"transmitter"_s, u"set"_s, u"PROV=ZZ"_s, u"COUNTRY=fra"_s}).exitCode, 0);
    shown = cli({u"transmitter"_s, u"show"_s});
    QCOMPARE(shown.field(u"PROV"_s), u"ZZ"_s);
    // This only rules out the countries that NY and BC lead to; the number for FRA itself is not
    // fixed here.
    QVERIFY(shown.field(u"PDL_COUNTRY"_s) != u"1"_s && shown.field(u"PDL_COUNTRY"_s) != u"4"_s);
    // PROV can be left out because the record still holds ZZ from the call before; on a record
    // with another province the country could not be chosen. CAN leads to the same 4 as BC.
    QCOMPARE(cli({u"transmitter"_s, u"set"_s, u"COUNTRY=CAN"_s}).exitCode, 0);
    QCOMPARE(cli({u"transmitter"_s, u"show"_s}).field(u"PDL_COUNTRY"_s), u"4"_s);
}

void TestCliMaintenance::transmitterRefusals_data()
{
    // There is no exit code column because every row expects 1.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Case matters here: M is the stored form and m is refused, although a province may be typed
    // in small letters.
    QTest::newRow("salutation") << QStringList{u"TECHSEX=m"_s}
                                << u"t4e-cli: Value Error: The value of TRA:TechSex must be in the list : "
                                   u"'Male','Female'.\n"_s;
    QTest::newRow("unknown province")
        << QStringList{u"PROV=QQ"_s}
        << u"t4e-cli: The province code \"QQ\" is not in the list of provinces and states.\n"_s;
    // The message is about the pair: ON already fixes the country, so a second choice is turned
    // down rather than ignored.
    QTest::newRow("country without ZZ")
        << QStringList{u"PROV=ON"_s, u"COUNTRY=FRA"_s}
        << u"t4e-cli: The country follows from the province; it is chosen only with province ZZ.\n"_s;
    // The change test stores 2 in this field; 7 lies outside the four choices.
    QTest::newRow("not a choice of the list")
        << QStringList{u"FEDTRANSMITTERTYPE=7"_s}
        << u"t4e-cli: TRA:FEDTRANSMITTERTYPE takes one of 1, 2, 3, 4\n"_s;
}

void TestCliMaintenance::transmitterRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliRun refused = cli(QStringList{u"transmitter"_s, u"set"_s} + arguments);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, message);
    // "show" fails as it does before any "set", so the refused call did not create the record.
    QCOMPARE(cli({u"transmitter"_s, u"show"_s}).exitCode, 1); // nothing was stored
}

T4E_TEST_GUILESS_MAIN(TestCliMaintenance)
#include "tst_climaint.moc"
