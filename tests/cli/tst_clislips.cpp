/*
 * Creates, changes and deletes payers and slips through separate runs of the command-line program,
 * then reads them back with its show, list and totals commands. Each test starts from an empty
 * folder and adds the payers it needs, so nothing is shared between tests but the helpers. Besides
 * the derived fields and refusal messages, the tests follow two counters the program stores with
 * each payer, which have to stay in step with the payer's slips. The last test seeds several
 * folders with demo data and compares everything they print.
 */
#include "core/records/identifiers.h"
#include "support/clirunner.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// Payers, slips and their totals kept from the command line, through the
// rules of the payer and slip forms.
class TestCliSlips : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newPayerDefaultsAndPreferences();
    void payerRefusals_data();
    void payerRefusals();
    void slipDerivations();
    void slipRefusals_data();
    void slipRefusals();
    void countersFollowEveryChange();
    void totalsRecountTheCounters();
    void deletingAPayerTakesItsSlips();
    void demoDataIsReproducibleAndValid();

private:
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    // Gives the id that the program prints for the new record, or an empty string when the call
    // was refused; callers pass the id on to later commands.
    QString addPayer(const QStringList &fields = {u"SLIPNAME_01=Acme Ltd"_s})
    {
        const CliRun added = cli(QStringList{u"payer"_s, u"add"_s} + fields);
        return added.exitCode == 0 ? added.out.trimmed() : QString();
    }
    QString addSlip(const QString &payer, const QStringList &fields)
    {
        const CliRun added = cli(QStringList{u"recipient"_s, u"add"_s, u"--payer"_s, payer} + fields);
        return added.exitCode == 0 ? added.out.trimmed() : QString();
    }
    // The payer's two counters, "onfile/slips".
    QString counters(const QString &payer)
    {
        // Looks for the line whose first cell is the payer's id and joins its fourth and fifth
        // cells, giving for instance "3/2". An unlisted payer gives a text that equals no pair of
        // numbers, so the comparison fails visibly.
        for (const QString &line : cli({u"payer"_s, u"list"_s}).out.split(u'\n')) {
            const QStringList cells = line.split(u'\t');
            if (cells.value(0) == payer)
                return cells.value(3) + u'/' + cells.value(4);
        }
        return u"<missing>"_s;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliSlips::init()
{
    // Only the folder is made; unlike the demo-based tests, this leaves the payer list empty,
    // which payerRefusals() relies on.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestCliSlips::newPayerDefaultsAndPreferences()
{
    const QString first = addPayer();
    CliRun shown = cli({u"payer"_s, u"show"_s, first});
    QCOMPARE(shown.field(u"YEAR"_s), u"2008"_s);
    QCOMPARE(shown.field(u"SLIPPROV"_s), u"BC"_s);
    QCOMPARE(shown.field(u"PDL_SLIPPROV"_s), u"183"_s);
    QCOMPARE(shown.field(u"SLIPCOUNTRY_CODE"_s), u"CAN"_s);
    QCOMPARE(shown.field(u"FILINGMETHOD"_s), u"1"_s);
    QCOMPARE(shown.field(u"T1013_CONSENT"_s), u"2"_s);

    // A preferred province of the United States: the country follows it.
    QFile settings(m_dir->filePath(u"config/Tilvo.ini"_s));
    // Append mode adds the section after whatever the settings file already holds, where plain
    // writing would truncate it.
    QVERIFY(settings.open(QIODevice::Append));
    settings.write("[Global]\nDefaultProv=NY\nDefaultProvPDL=77\n");
    // Closing writes out the buffer; the program started next is another process and reads the
    // file from disk.
    settings.close();
    // The preferences apply to a payer added after the change. Only the province was set, so USA
    // in place of CAN shows that the country was derived from it.
    shown = cli({u"payer"_s, u"show"_s, addPayer()});
    QCOMPARE(shown.field(u"SLIPPROV"_s), u"NY"_s);
    QCOMPARE(shown.field(u"PDL_SLIPPROV"_s), u"77"_s);
    QCOMPARE(shown.field(u"SLIPCOUNTRY_CODE"_s), u"USA"_s);
    QCOMPARE(shown.field(u"PDL_SLIPCOUNTRY"_s), u"1"_s);
}

void TestCliSlips::payerRefusals_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    // Differs only in the ninth digit from the number payerRefusals() expects to be accepted:
    // 123456781 here, 123456782 there.
    QTest::newRow("business number fails its check")
        << QStringList{u"BUSNUMPD7A=1234567810001"_s}
        << u"t4e-cli: SIN and GST validation: This number is not valid. Use zero if you can't correct it.\n"_s;
    // The same province with FRA is accepted in payerRefusals(), even in lower case, so it is the
    // pairing with Canada that is refused.
    QTest::newRow("outside North America with Canada")
        << QStringList{u"SLIPPROV=ZZ"_s, u"SLIPCOUNTRY_CODE=CAN"_s}
        << u"t4e-cli: ERROR requiring correction: Mismatched province and country\n"_s;
    // One cent above the largest amount the message names.
    QTest::newRow("amount beyond its field")
        << QStringList{u"REMITTANCE_T4=1000000000.00"_s}
        << u"t4e-cli: PYR:REMITTANCE_T4: The amount is too large: at most 999,999,999.99.\n"_s;
}

void TestCliSlips::payerRefusals()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    const CliRun refused = cli(QStringList{u"payer"_s, u"add"_s} + fields);
    QCOMPARE(refused.exitCode, 1);
    // The entire error output is compared, so the expected texts include the prefix and the final
    // line end, and any extra line fails the test.
    QCOMPARE(refused.err, message);
    QCOMPARE(cli({u"payer"_s, u"list"_s}).out, QString()); // the reserved payer is gone
    // A valid business number and a foreign country are taken.
    QVERIFY(
        !addPayer({u"BUSNUMPD7A=1234567820001"_s, u"SLIPPROV=zz"_s, u"SLIPCOUNTRY_CODE=FRA"_s}).isEmpty());
}

void TestCliSlips::slipDerivations()
{
    const QString payer = addPayer();
    const QString slip =
        addSlip(payer, {u"SURNAME_1=Videzari"_s, u"GIVEN_1=Derar"_s, u"INITIAL_1=J"_s, u"BOX15=10.00"_s,
                        u"BOX36=2.50"_s, u"BOX26=100.00"_s, u"BOX27=50.00"_s});
    QVERIFY(!slip.isEmpty());
    const CliRun shown = cli({u"recipient"_s, u"show"_s, slip});
    QCOMPARE(shown.field(u"NAME_01"_s), u"Videzari, Derar J"_s);
    QCOMPARE(shown.field(u"NAME_02"_s), QString());
    // Box 30 is the sum of boxes 26 and 27, 100.00 + 50.00. Box 14 below is 10.00 + 2.50 from
    // boxes 15 and 36; the repayment amounts do not enter it.
    QCOMPARE(shown.field(u"T4E_30_TOTALREPAYMENT"_s), u"150.00"_s);
    QCOMPARE(shown.field(u"T4E_14_TOTALBENEFITSPAID"_s), u"12.50"_s);
    QCOMPARE(shown.field(u"PRINT_T4E"_s), u"1"_s);
    QCOMPARE(shown.field(u"PAYERAUTOINC"_s), payer);
}

void TestCliSlips::slipRefusals_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    // Six boxes are given, which alone would be allowed. Boxes 26 and 27 also fill box 30 with 1 +
    // 1, and that derived box is the seventh.
    QTest::newRow("seven shared boxes, box 30 from 26 and 27")
        << QStringList{u"BOX18=1"_s, u"BOX24=1"_s, u"BOX26=1"_s, u"BOX27=1"_s, u"BOX33=1"_s, u"BOX36=1"_s}
        << u"t4e-cli: ERROR requiring correction: A maximum of six, please.\n"_s;
    // By the check-digit rule for SINs, the Luhn sum, the first eight digits give 38, so the ninth
    // would have to be 2; with 9 the sum is 47, no multiple of 10.
    QTest::newRow("SIN check digit")
        << QStringList{u"SIN_1=123456789"_s}
        << u"t4e-cli: SIN and GST validation: This number is not valid. Use zero if "
           u"you can't correct it.\n"_s;
    QTest::newRow("repayment rate 101")
        << QStringList{u"BOX7=101"_s}
        << u"t4e-cli: Range Error: The value of EMP:T4E_07_RepaymentRate must be in range 0 .. 100.\n"_s;
    // Seven digits, two of them after the point, leave five before it: 99,999.99 is the limit and
    // this is one cent more.
    QTest::newRow("box 15 beyond DECIMAL(7,2)")
        << QStringList{u"BOX15=100000.00"_s}
        << u"t4e-cli: EMP:T4E_15_REGULARBENEFITS: The amount is too large: at most 99,999.99.\n"_s;
    // The refusal concerns the sum and not an entry: 9,999,999.99 + 0.01 makes 10,000,000.00, one
    // digit too many for box 30.
    QTest::newRow("box 30 beyond DECIMAL(9,2)")
        << QStringList{u"BOX26=9999999.99"_s, u"BOX27=0.01"_s}
        << u"t4e-cli: Box 30 would be 10,000,000.00, more than the largest amount it holds "
           u"(9,999,999.99).\n"_s;
}

void TestCliSlips::slipRefusals()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    const QString payer = addPayer();
    const CliRun refused = cli(QStringList{u"recipient"_s, u"add"_s, u"--payer"_s, payer} + fields);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, message);
    // A refused slip must leave neither a record nor a trace in the payer's counters, which the
    // next line checks.
    QCOMPARE(cli({u"recipient"_s, u"list"_s, u"--payer"_s, payer}).out, QString());
    QCOMPARE(counters(payer), u"0/0"_s);
}

void TestCliSlips::countersFollowEveryChange()
{
    const QString payer = addPayer();
    const QString slip = addSlip(payer, {u"BOX24=5.00"_s});
    // Box 24 alone does not make a slip one to print, so it counts as on file but not as a slip:
    // "1/0".
    QCOMPARE(cli({u"recipient"_s, u"show"_s, slip}).field(u"PRINT_T4E"_s), u"0"_s);
    QCOMPARE(counters(payer), u"1/0"_s);

    // An amount in box 22 turns PRINT_T4E to 1 and raises the second counter; the first stays, as
    // no record was added.
    QCOMPARE(cli({u"recipient"_s, u"set"_s, slip, u"BOX22=1.00"_s}).exitCode, 0);
    QCOMPARE(cli({u"recipient"_s, u"show"_s, slip}).field(u"PRINT_T4E"_s), u"1"_s);
    QCOMPARE(counters(payer), u"1/1"_s);

    // Taking the amount back must lower the counter again, so a change is followed in both
    // directions.
    QCOMPARE(cli({u"recipient"_s, u"set"_s, slip, u"BOX22=0"_s}).exitCode, 0);
    QCOMPARE(counters(payer), u"1/0"_s);

    // A refused change changes no counter.
    QCOMPARE(cli({u"recipient"_s, u"set"_s, slip, u"BOX7=500"_s}).exitCode, 1);
    QCOMPARE(counters(payer), u"1/0"_s);

    QCOMPARE(cli({u"recipient"_s, u"delete"_s, slip}).exitCode, 0);
    QCOMPARE(counters(payer), u"0/0"_s);
}

void TestCliSlips::totalsRecountTheCounters()
{
    const QString payer = addPayer();
    addSlip(payer, {u"BOX15=100.00"_s, u"BOX22=10.00"_s});
    addSlip(payer, {u"BOX17=50.00"_s});
    // A slip without amounts: it is the third on file but not counted among the slips, hence 3 and
    // 2 below. The benefits total is 100.00 + 50.00 from boxes 15 and 17.
    addSlip(payer, {});
    const CliRun totals = cli({u"totals"_s, u"--payer"_s, payer});
    QCOMPARE(totals.exitCode, 0);
    QCOMPARE(totals.field(u"ONFILE"_s), u"3"_s);
    QCOMPARE(totals.field(u"SLIPS"_s), u"2"_s);
    QCOMPARE(totals.field(u"T4E_14_TOTALBENEFITSPAID"_s), u"150.00"_s);
    QCOMPARE(totals.field(u"T4E_22_INCOMETAX"_s), u"10.00"_s);
    QCOMPARE(counters(payer), u"3/2"_s);
}

void TestCliSlips::deletingAPayerTakesItsSlips()
{
    const QString payer = addPayer();
    const QString kept = addPayer({u"SLIPNAME_01=Other"_s});
    const QString slip = addSlip(payer, {u"BOX15=1.00"_s});
    // A slip of the other payer, which has to survive: the deletion must go by owner and not clear
    // all slips.
    const QString other = addSlip(kept, {u"BOX15=1.00"_s});
    QCOMPARE(cli({u"payer"_s, u"delete"_s, payer}).exitCode, 0);
    QCOMPARE(cli({u"recipient"_s, u"show"_s, slip}).exitCode, 1);
    QCOMPARE(cli({u"recipient"_s, u"show"_s, other}).exitCode, 0);
}

void TestCliSlips::demoDataIsReproducibleAndValid()
{
    // Seeds a folder of its own and collects all that can be read from it: the command's output,
    // each recipient and the payer list. Separate folders make the ids start at 1 every time; 3
    // payers with 40 recipients give 1 to 120.
    const auto demo = [this](const QString &folder, const QString &seed) {
        const t4e::test::CliFolders at{m_dir->filePath(folder), m_dir->filePath(folder), {}};
        const CliRun made =
            at.run({u"demo"_s, u"--payers"_s, u"3"_s, u"--recipients"_s, u"40"_s, u"--seed"_s, seed});
        QString everything = made.out;
        for (int id = 1; id <= 120; ++id)
            everything += at.run({u"recipient"_s, u"show"_s, QString::number(id)}).out;
        everything += at.run({u"payer"_s, u"list"_s}).out;
        return everything;
    };
    // The same seed in another folder must give identical text, so nothing the commands print may
    // depend on the folder's path. A different seed must change it.
    const QString first = demo(u"a"_s, u"11"_s);
    QCOMPARE(demo(u"b"_s, u"11"_s), first);
    QVERIFY(demo(u"c"_s, u"12"_s) != first);

    // Every SIN passes its check; the stored counters are what the totals count.
    int sins = 0;
    for (const QString &line : first.split(u'\n')) {
        if (line.startsWith(u"SIN_1=")) {
            // Skips the six characters of "SIN_1=" to reach the number.
            QVERIFY2(t4e::isValidSin(line.mid(6).toLongLong()), qPrintable(line));
            ++sins;
        }
    }
    // Also shows that the seeding worked: two failed runs could have printed equal texts, but not
    // 120 SIN lines.
    QCOMPARE(sins, 120);
    const t4e::test::CliFolders seeded{m_dir->filePath(u"a"_s), m_dir->filePath(u"a"_s), {}};
    // Read before the totals command runs, so these are the counters as the demo command stored
    // them and not as a recount might leave them.
    const QString listed = seeded.run({u"payer"_s, u"list"_s}).out;
    const CliRun totals = seeded.run({u"totals"_s, u"--payer"_s, u"1"_s});
    QVERIFY(listed.startsWith(u"1\tD00001\t"_s));
    // The first line belongs to payer 1, as just checked, the payer whose totals were asked for.
    // From the fourth cell on it must hold exactly the two counters, so a column added at the end
    // of the list would break this comparison.
    QCOMPARE(listed.split(u'\n').first().split(u'\t').mid(3),
             (QStringList{totals.field(u"ONFILE"_s), totals.field(u"SLIPS"_s)}));
}

T4E_TEST_GUILESS_MAIN(TestCliSlips)
#include "tst_clislips.moc"
