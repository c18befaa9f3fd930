/*
 * Runs the command line's store check on data made anew for each test and compares its exit code,
 * findings and summary with exact text. `init` fills a temporary folder through the `demo`
 * command; a test may then damage files in it, which has to happen after `init` and before the
 * check. Findings are expected on standard output and the summary on standard error. The check is
 * expected to exit with 0 for no problem, 1 for problems found, 2 for a wrong command line and 3
 * for a file it cannot read.
 */
#include "support/clirunner.h"
#include "support/plantedfaults.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// t4e-cli store check on the demonstration data, with faults planted
// around the store.
class TestCliStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so faults
    // planted for one row do not reach the next.
    void init();
    void demoDataChecksClean();
    void faultsAreListedInTheChosenLanguage_data();
    void faultsAreListedInTheChosenLanguage();
    void repairMendsCountersAndSaysWhatItLeft();
    void damagedFiles_data();
    void damagedFiles();
    void usageErrors_data();
    void usageErrors();

private:
    // The folders are worked out from the same root at each call, so several runs within one test
    // work on the same files.
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    QString file(const QString &name) const { return m_work + u'/' + name; }
    void plantOrphanAndCounter();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_work;
};

void TestCliStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_work = m_dir->filePath(u"work"_s);
    // When this comparison fails, Qt Test does not run the test function, so no test starts on
    // half-made data.
    QCOMPARE(cli({u"demo"_s}).exitCode, 0);
}

// Two planted values give four findings. Recipient 3 moves from payer 1 to payer 77, which does
// not exist: that is the orphan, and it leaves payer 1 with 4 slips against two counters of 5.
// Payer 2's NUMBERONFILE goes from 5 to 9.
void TestCliStore::plantOrphanAndCounter()
{
    QVERIFY(t4e::test::plantSql(file(u"T4EC080.TPS"_s),
                                u"UPDATE Employee SET PAYERAUTOINC = 77 WHERE AUTOINC = 3"_s));
    QVERIFY(t4e::test::plantSql(file(u"T4EP080.TPS"_s),
                                u"UPDATE Payer SET NUMBERONFILE = 9 WHERE AUTOINC = 2"_s));
}

void TestCliStore::demoDataChecksClean()
{
    const CliRun check = cli({u"store"_s, u"check"_s});
    QCOMPARE(check.exitCode, 0);
    QCOMPARE(check.out, QString());
    QCOMPARE(check.err, u"t4e-cli: Store check: 6 files checked: no problem found.\n"_s);

    // The filing's selection and the files init makes are clean too.
    QCOMPARE(cli({u"init"_s}).exitCode, 0);
    QCOMPARE(cli({u"file"_s, u"--payers"_s, u"all"_s}).exitCode, 0);
    // The files added by the two commands above take the count from 6 to 10. With nothing to mend,
    // `--repair` leaves the exit code at 0.
    const CliRun afterFiling = cli({u"--lang"_s, u"fr"_s, u"store"_s, u"check"_s, u"--repair"_s});
    QCOMPARE(afterFiling.exitCode, 0);
    QCOMPARE(afterFiling.out, QString());
    QCOMPARE(afterFiling.err,
             u"t4e-cli: Vérification des fichiers: 10 fichiers vérifiés : aucun problème.\n"_s);
}

void TestCliStore::faultsAreListedInTheChosenLanguage_data()
{
    QTest::addColumn<QString>("language");
    // %C and %P stand for the recipient and payer file paths, which are known only once `init` has
    // made the temporary folder.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("summary");
    QTest::newRow("English") << u"en"_s
                             << QStringList{
                                    u"%C: recipient 3 \"Singh, Luc N\": its payer 77 does not exist in %P"_s,
                                    u"%P: payer 1 \"Roy 1 Ltd\": NUMBERONFILE is 5, but 4 recipients are on file"_s,
                                    u"%P: payer 1 \"Roy 1 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed"_s,
                                    u"%P: payer 2 \"Singh 2 Ltd\": NUMBERONFILE is 9, but 5 recipients are on file"_s,
                                }
                             << u"t4e-cli: Store check: 6 files checked: 4 problems found.\n"_s;
    QTest::newRow("French")
        << u"fr"_s
        << QStringList{
               u"%C: bénéficiaire 3 « Singh, Luc N » : son payeur 77 n'existe pas dans %P"_s,
               u"%P: payeur 1 « Roy 1 Ltd » : NUMBERONFILE vaut 5, mais 4 bénéficiaires sont au dossier"_s,
               u"%P: payeur 1 « Roy 1 Ltd » : NUMBERSLIPST4E vaut 5, mais 4 feuillets sont à imprimer"_s,
               u"%P: payeur 2 « Singh 2 Ltd » : NUMBERONFILE vaut 9, mais 5 bénéficiaires sont au dossier"_s,
           }
        << u"t4e-cli: Vérification des fichiers: 6 fichiers vérifiés : 4 problèmes trouvés.\n"_s;
}

void TestCliStore::faultsAreListedInTheChosenLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    QFETCH(QString, summary);
    plantOrphanAndCounter();
    const CliRun check = cli({u"--lang"_s, language, u"store"_s, u"check"_s});
    QCOMPARE(check.exitCode, 1);
    // The whole output is compared, so the order counts too: recipients before payers, payers by
    // number. `join` puts line ends only between the lines, hence the last one added by hand.
    QCOMPARE(
        check.out,
        lines.join(u'\n').replace(u"%C"_s, file(u"T4EC080.TPS"_s)).replace(u"%P"_s, file(u"T4EP080.TPS"_s)) +
            u'\n');
    QCOMPARE(check.err, summary);
}

void TestCliStore::repairMendsCountersAndSaysWhatItLeft()
{
    plantOrphanAndCounter();
    const QString payers = file(u"T4EP080.TPS"_s);
    const QString orphan = file(u"T4EC080.TPS"_s) +
                           u": recipient 3 \"Singh, Luc N\": its payer 77 does not exist in "_s + payers;
    const CliRun repair = cli({u"store"_s, u"check"_s, u"--repair"_s});
    QCOMPARE(repair.exitCode, 1); // the orphan is still there
    QCOMPARE(
        repair.out,
        orphan + u" — left as it is: a slip without its payer is not deleted\n"_s + payers +
            u": payer 1 \"Roy 1 Ltd\": NUMBERONFILE is 5, but 4 recipients are on file — repaired\n"_s +
            payers +
            u": payer 1 \"Roy 1 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed — repaired\n"_s +
            payers +
            u": payer 2 \"Singh 2 Ltd\": NUMBERONFILE is 9, but 5 recipients are on file — repaired\n"_s);
    QCOMPARE(repair.err,
             u"t4e-cli: Store check: 6 files checked: 4 problems found, 3 repaired, 1 left as found.\n"_s);

    // A second check without `--repair` shows that the counters were really written: of the four
    // findings only the orphan comes back.
    const CliRun again = cli({u"store"_s, u"check"_s});
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(again.out, orphan + u'\n');
    const CliRun listed = cli({u"payer"_s, u"list"_s});
    QVERIFY2(listed.out.contains(u"1\tD00001\tRoy 1 Ltd\t4\t4\n"_s), qPrintable(listed.out));
    QVERIFY2(listed.out.contains(u"2\tD00002\tSingh 2 Ltd\t5\t5\n"_s), qPrintable(listed.out));
}

// The two rows differ in how far the check gets: with a broken index page it can still report the
// damage as a finding (1), with a broken header it cannot read the file at all (3).
void TestCliStore::damagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("index"); // the page overwritten: an index's first, else the file's header
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("key page of the payer file")
        << u"T4EP080.TPS"_s << u"Payer:KeySumName"_s << 1
        << u"%F: damaged: On tree page 3 cell 2: Extends off end of page"_s;
    QTest::newRow("header of the recipient file")
        << u"T4EC080.TPS"_s << QString() << 3
        << u"%F: the file cannot be read: file is not a database (26)"_s;
}

void TestCliStore::damagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, index);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const QString path = file(name);
    // SQLite recognises its files by a text at the very start of page 1, so overwriting that makes
    // it refuse the file with code 26. In the other case the last 64 bytes of the index's root
    // page are overwritten, at offset 4032 of 4096: SQLite fills a page with entries from its end,
    // so entries are hit while the page's own header stays whole.
    if (index.isEmpty())
        QVERIFY(t4e::test::overwritePage(path, 1, 0, "not an SQLite file"_ba));
    else
        QVERIFY(
            t4e::test::overwritePage(path, t4e::test::rootPage(path, index), 4096 - 64, QByteArray(64, 'Z')));
    // Read after the damage is planted and before the check runs, so that the comparison at the
    // end shows what the check itself changed.
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    const CliRun check = cli({u"store"_s, u"check"_s, u"--repair"_s});
    QCOMPARE(check.exitCode, exitCode);
    QCOMPARE(check.out.section(u'\n', 0, 0),
             QString(firstLine).replace(u"%F"_s, path) +
                 u" — left as it is: the check does not change a damaged file"_s);
    QVERIFY2(check.err.contains(u"not checked: "_s + path + u" is damaged or cannot be read"_s),
             qPrintable(check.err));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestCliStore::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no subcommand") << QStringList{u"store"_s};
    QTest::newRow("unknown option") << QStringList{u"store"_s, u"check"_s, u"--force"_s};
    // Repairing is an option of `check`, not a subcommand of its own.
    QTest::newRow("unknown subcommand") << QStringList{u"store"_s, u"repair"_s};
}

void TestCliStore::usageErrors()
{
    QFETCH(QStringList, arguments);
    const CliRun run = cli(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err, u"t4e-cli: store check [--repair]\n"_s);

    const CliRun help = cli({u"--help"_s});
    QVERIFY(help.out.contains(u"store check [--repair]"_s));
}

// The class is declared in a .cpp file, so moc's output for it has to be included here, after the
// declaration.
T4E_TEST_GUILESS_MAIN(TestCliStore)
#include "tst_clistore.moc"
