/*
 * Writes small CSV files, imports them into a store set up anew for each test, and reads the
 * records back. init comes first: it copies the program's data files, sets the shared preferences
 * and adds the payer m_payer. Most tests then go through writeFile and run, and compare the
 * returned report with what surnames and counters find. Those helpers open a RecordStore of their
 * own on the same folders, so they show what a later store sees, not what the importing one holds
 * in memory.
 */
#include "core/base/cp1252.h"
#include "core/csv/csvimport.h"
#include "core/records/demodata.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/datadirectorycheck.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Twelve columns, and the column numbers expected in the tests count along them from 1: SIN is 3,
// Province 4, Box 15 is 5, Box 18 is 6 and Address 12. A change of order here changes those
// numbers and the commas in the rows below.
const QByteArray kSlipHeader =
    "Surname,Given name,SIN,Province,Box 15,Box 18,Box 24,Box 26,Box 27,Box 33,Box 36,Address\r\n";

// Fills all twelve columns: the seven commas after 100.00 leave the six boxes from Box 18 to Box
// 36 empty and put the address last. A SIN of 0 is accepted, so only the surname tells one good
// row from another.
QByteArray goodRow(const char *surname)
{
    return QByteArray(surname) + ",Ann,0,ON,100.00,,,,,,,1 Main St\r\n";
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void badRowsAreRefusedAlone_data();
    void badRowsAreRefusedAlone();
    void windows1252WithAccents();
    void slipsFindTheirPayers();
    void dryRunWritesNothing();
    void payersKeepFreeNumbers();
    void missingRequiredColumnRefusesTheFile();

private:
    QString writeFile(const QByteArray &bytes);
    CsvImportReport run(CsvKind kind, const QString &path, qint64 payer, bool dryRun = false);
    // Surnames of the payer's slips in order of entry, and its two counters.
    QStringList surnames(qint64 payer);
    std::pair<qint64, qint64> counters(qint64 payer);
    qint64 addPayer(const QString &name);

    std::unique_ptr<test::StoreFolders> m_folders;
    qint64 m_payer = 0;
};

// Builds new folders for each test and each data row, so payer numbers and counters start over. A
// QVERIFY that fails here keeps the test function from running.
void TestCsvImport::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s})
        QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name,
                            m_folders->locations.programDir + name));
    // Some expected results come from these values: windows1252WithAccents gets the province BC
    // from here, and payersKeepFreeNumbers expects the id 4 for the country CAN.
    SharedGlobals::instance().update([](Globals &g) {
        g.defaultProv = u"BC"_s;
        g.defaultProvPDL = 183;
        g.defaultCountry = u"CAN"_s;
        g.defaultCountryPDL = 4;
        g.languageIsFrench = false;
    });
    m_payer = addPayer(u"Importer Ltd"_s);
    QVERIFY(m_payer > 0);
}

// Returns the number of the new payer, which is read from the record after insert has filled it
// in, or 0 when the insert fails. As 0 also means "no payer chosen" to run, init checks the result
// before a test uses it.
qint64 TestCsvImport::addPayer(const QString &name)
{
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    // Set after the starting values, so that they cannot overwrite the name.
    payer.setText(pyr::SLIPNAME_01, name);
    return payers->insert(payer) ? payer.number(pyr::AUTOINC) : 0;
}

// Uses the same import.csv each time, so a second call in one test replaces the first file.
// Returns an empty path when the file cannot be opened or written in full.
QString TestCsvImport::writeFile(const QByteArray &bytes)
{
    const QString path = m_folders->dir.filePath(u"import.csv"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Imports with the columns as guessed from the header. With a payer of 0 each row has to name its
// payer in the file. The store is gone again when this returns, before surnames or counters open
// theirs.
CsvImportReport TestCsvImport::run(CsvKind kind, const QString &path, qint64 payer, bool dryRun)
{
    RecordStore store(m_folders->provider());
    test::QuietProgress progress;
    const CsvImportFile file = readCsvImportFile(kind, path);
    return importCsv(store, file, file.guessed, payer, dryRun, progress);
}

QStringList TestCsvImport::surnames(qint64 payer)
{
    RecordStore store(m_folders->provider());
    RecordFile *slips = store.open(FileLabel::Employee);
    QStringList names;
    // The callback returns true to go on to the payer's next slip; returning false would end the
    // walk after the first.
    slips->walk(*slips->layout().key(u"KeyPayer"), {payer}, [&names](const Record &slip) {
        names << slip.clippedText(emp::SURNAME_1);
        return true;
    });
    return names;
}

// Gives the slips on file first and the slips to print second. A payer that is not found gives -1
// and -1, which cannot be mistaken for a payer without slips, 0 and 0.
std::pair<qint64, qint64> TestCsvImport::counters(qint64 payer)
{
    RecordStore store(m_folders->provider());
    const std::optional<Record> record = store.open(FileLabel::Payer)->fetchNumber(payer);
    return record ? std::pair{record->number(pyr::NUMBERONFILE), record->number(pyr::NUMBERSLIPST4E)}
                  : std::pair<qint64, qint64>{-1, -1};
}

void TestCsvImport::badRowsAreRefusedAlone_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("column"); // from 1
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("message"); // the start of the message's text
    QTest::addColumn<qint64>("nextLine"); // the line the good row after it is on

    // The digits of 123456789 add up to 47 under the Luhn check that social insurance numbers use,
    // and 47 is not a multiple of 10.
    QTest::newRow("SIN failing its check") << QByteArray("Bad,Ann,123456789,ON,100.00,,,,,,,x\r\n") << 3
                                           << u"SIN"_s << u"This number is not valid."_s << qint64(4);
    QTest::newRow("seven shared boxes") << QByteArray("Bad,Ann,0,ON,,1.00,1.00,1.00,1.00,1.00,1.00,x\r\n")
                                        << 6 << u"Box 18"_s << u"A maximum of six, please."_s << qint64(4);
    QTest::newRow("amount with three decimals")
        << QByteArray("Bad,Ann,0,ON,10.005,,,,,,,x\r\n") << 5 << u"Box 15"_s
        << u"EMP:T4E_15_REGULARBENEFITS: "_s << qint64(4);
    QTest::newRow("unknown province") << QByteArray("Bad,Ann,0,QQ,100.00,,,,,,,x\r\n") << 4 << u"Province"_s
                                      << u"The province code \"QQ\" is not in the list"_s << qint64(4);
    QTest::newRow("row without its surname") << QByteArray(",Ann,0,ON,100.00,,,,,,,x\r\n") << 1
                                             << u"Surname"_s << u"SURNAME_1 is blank"_s << qint64(4);
    // Four fields reach as far as Province, so the refusal names column 5, the first one the row
    // lacks.
    QTest::newRow("row missing its last columns")
        << QByteArray("Bad,Ann,0,ON\r\n") << 5 << u"Box 15"_s
        << u"The line has 4 fields where the header has 12."_s << qint64(4);
    QTest::newRow("quoted line break in a one-line field")
        << QByteArray("Bad,Ann,0,ON,100.00,,,,,,,\"12 Main\nSt\"\r\n") << 12 << u"Address"_s
        << u"EMP:ADDR_01: "_s << qint64(5);
}

// A bad row between two good ones: it alone is left out, with its line,
// column and the form's message; the payer counts the good ones.
void TestCsvImport::badRowsAreRefusedAlone()
{
    QFETCH(QByteArray, row);
    QFETCH(int, column);
    QFETCH(QString, header);
    QFETCH(QString, message);
    QFETCH(qint64, nextLine);
    const QString path = writeFile(kSlipHeader + goodRow("First") + row + goodRow("Last"));
    // Has to exist before the import runs, so that a message shown by a form's rule would be
    // recorded here.
    test::RecordingPresenter presenter;
    const CsvImportReport report = run(CsvKind::Slips, path, m_payer);
    QCOMPARE(report.end, JobEnd::Finished);
    QCOMPARE(report.rowsRead, 3);
    QCOMPARE(report.imported, 2);
    QCOMPARE(report.refused, 1);
    QCOMPARE(report.refusals.size(), 1);
    const CsvRowRefusal &refusal = report.refusals.front();
    QCOMPARE(refusal.line, 3);
    QCOMPARE(refusal.column, column);
    QCOMPARE(refusal.header, header);
    QVERIFY2(refusal.text.startsWith(message), qPrintable(refusal.text));
    // Both languages give the same line, column and header; French also puts a space before the
    // colon.
    QVERIFY(describeRefusal(refusal, Language::English)
                .startsWith(u"Line 3, column %1 (%2): "_s.arg(column).arg(header)));
    QVERIFY(describeRefusal(refusal, Language::French)
                .startsWith(u"Ligne 3, colonne %1 (%2) : "_s.arg(column).arg(header)));
    QCOMPARE(surnames(m_payer), (QStringList{u"First"_s, u"Last"_s}));
    QCOMPARE(counters(m_payer), (std::pair<qint64, qint64>{2, 2}));
    QVERIFY(presenter.shown.isEmpty()); // the refusals are in the report, not in message boxes
    // The good row after a refused one keeps its own line number.
    const CsvImportFile file = readCsvImportFile(CsvKind::Slips, path);
    QCOMPARE(file.rows.last().line, nextLine);
}

void TestCsvImport::windows1252WithAccents()
{
    const QString text = u"Surname,Given name,City,Box 17\r\nCôté,Hélène,Montréal,12.50\r\n"_s;
    // In Windows-1252 the "ô" is a single byte followed by a plain "t", which is not valid UTF-8.
    // That is what makes the reader settle on the other encoding.
    const QString path = writeFile(*cp1252::encode(text));
    const CsvImportFile file = readCsvImportFile(CsvKind::Slips, path);
    QCOMPARE(file.encoding, CsvEncoding::Windows1252);
    RecordStore store(m_folders->provider());
    test::QuietProgress progress;
    const CsvImportReport report = importCsv(store, file, file.guessed, m_payer, false, progress);
    QCOMPARE(report.imported, 1);
    RecordFile *slips = store.open(FileLabel::Employee);
    std::optional<Record> slip;
    // Stops at the first slip, the only one this file can have added.
    slips->walk(*slips->layout().key(u"KeyPayer"), {m_payer}, [&slip](const Record &r) {
        slip = r;
        return false;
    });
    QVERIFY(slip);
    // The file has no column for this field: it is put together from the surname and the given
    // name.
    QCOMPARE(slip->clippedText(emp::NAME_01), u"Côté, Hélène"_s);
    QCOMPARE(slip->clippedText(emp::CITY), u"Montréal"_s);
    // Box 17 is the only amount in the file, so the total worked out from the boxes equals it.
    QCOMPARE(slip->amount(emp::T4E_14_TOTALBENEFITSPAID).toPlainString(), u"12.50"_s);
    QCOMPARE(slip->number(emp::PRINT_T4E), 1);
    // No province given: the preferences'.
    QCOMPARE(slip->clippedText(emp::PROV), u"BC"_s);
    // The same text in UTF-8 reads the same.
    QCOMPARE(readCsvImportFile(CsvKind::Slips, writeFile(text.toUtf8())).rows.front().fields,
             file.rows.front().fields);
}

// Without a payer chosen each row names its payer; each payer's slips and
// counters are written together.
void TestCsvImport::slipsFindTheirPayers()
{
    const qint64 second = addPayer(u"Second Ltd"_s);
    const QString path = writeFile("PAYERAUTOINC,SURNAME_1,T4E_24_NONRESIDENTTAX\n" +
                                   QByteArray::number(second) + ",A,5.00\n" + QByteArray::number(m_payer) +
                                   ",B,0\n99,C,1.00\n" + QByteArray::number(second) + ",D,0\n");
    const CsvImportReport report = run(CsvKind::Slips, path, 0);
    QCOMPARE(report.imported, 3);
    // Payer 99 is not counted, since none of its rows was imported.
    QCOMPARE(report.payers, 2);
    QCOMPARE(report.refusals.size(), 1);
    QCOMPARE(report.refusals.front().line, 4);
    QCOMPARE(report.refusals.front().text, u"There is no payer 99."_s);
    QCOMPARE(surnames(second), (QStringList{u"A"_s, u"D"_s}));
    QCOMPARE(surnames(m_payer), QStringList{u"B"_s});
    // Box 24 alone prints no slip.
    QCOMPARE(counters(second), (std::pair<qint64, qint64>{2, 0}));
    QVERIFY(test::checkDataDirectory(m_folders->dir.filePath(u"data"_s)).faults.isEmpty());
}

void TestCsvImport::dryRunWritesNothing()
{
    const QString path = writeFile(kSlipHeader + goodRow("First") +
                                   "Bad,Ann,123456789,ON,100.00,,,,,,,x\r\n" + goodRow("Last"));
    // The bad row is there so that the dry run has something to refuse as well as something to
    // count.
    const CsvImportReport dry = run(CsvKind::Slips, path, m_payer, true);
    QVERIFY(dry.dryRun);
    QCOMPARE(dry.imported, 2);
    QCOMPARE(dry.refused, 1);
    QVERIFY(surnames(m_payer).isEmpty());
    QCOMPARE(counters(m_payer), (std::pair<qint64, qint64>{0, 0}));
    QCOMPARE(summaryText(dry, Language::English),
             u"Rows read: 3, to import: 2, refused: 1. Nothing was written."_s);
    // The import itself does what the dry run said.
    const CsvImportReport real = run(CsvKind::Slips, path, m_payer);
    // Works on the same file and payer as the dry run, which can only match if that run left the
    // store as it was.
    QCOMPARE(real.imported, dry.imported);
    QCOMPARE(real.refusals.front().text, dry.refusals.front().text);
    QCOMPARE(summaryText(real, Language::French), u"Lignes lues : 3, importées : 2, refusées : 1."_s);
}

// Payers may bring their own number or leave it blank. Alpha takes 7, Beta is refused because 7 is
// then in use, Gamma because its number is that of the payer from init, and Delta because of its
// remittance number, which starts with the failing 123456789. Epsilon has no number and gets 8.
void TestCsvImport::payersKeepFreeNumbers()
{
    const QString path = writeFile("AUTOINC,SLIPNAME_01,SLIPPROV,SLIPCOUNTRY_CODE,BUSNUMPD7A\n"
                                   "7,Alpha,ON,CAN,0\n"
                                   "7,Beta,ON,,0\n" +
                                   QByteArray::number(m_payer) +
                                   ",Gamma,QC,,0\n"
                                   ",Delta,NY,,1234567890001\n"
                                   ",Epsilon,ZZ,FRA,0\n");
    const CsvImportReport report = run(CsvKind::Payers, path, 0);
    QCOMPARE(report.imported, 2);
    QCOMPARE(report.refused, 3);
    QCOMPARE(report.refusals[0].line, 3); // number 7 taken by the line before
    QCOMPARE(report.refusals[0].header, u"AUTOINC"_s);
    QCOMPARE(report.refusals[1].line, 4); // the payer already on file
    QCOMPARE(report.refusals[2].line, 5);
    QCOMPARE(report.refusals[2].title, u"SIN and GST validation"_s);
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    const std::optional<Record> alpha = payers->fetchNumber(7);
    QVERIFY(alpha);
    QCOMPARE(alpha->clippedText(pyr::SLIPNAME_01), u"Alpha"_s);
    QCOMPARE(alpha->number(pyr::PDL_SLIPCOUNTRY), 4);
    // The payer from init, Alpha and Epsilon; the three refused rows added nothing.
    QCOMPARE(payers->count(), 3);
    const std::optional<Record> epsilon = payers->fetchNumber(8); // numbered after the highest
    QVERIFY(epsilon);
    QCOMPARE(epsilon->clippedText(pyr::SLIPCOUNTRY_CODE), u"FRA"_s);
}

// A missing required column sets the report's refusal for the whole file instead of refusing row
// after row. Which columns are required depends on the payer: SURNAME_1 in both cases, and
// PAYERAUTOINC as well when no payer was chosen.
void TestCsvImport::missingRequiredColumnRefusesTheFile()
{
    const QString path = writeFile("Given name,Box 15\nAnn,10.00\n");
    const CsvImportReport withPayer = run(CsvKind::Slips, path, m_payer);
    QVERIFY(withPayer.refusal);
    QCOMPARE(withPayer.refusal->english,
             u"No column of the file goes into SURNAME_1, which every row needs."_s);
    const CsvImportReport withoutPayer = run(CsvKind::Slips, writeFile("SURNAME_1,Box 15\nRoy,10.00\n"), 0);
    QVERIFY(withoutPayer.refusal);
    QVERIFY(withoutPayer.refusal->english.contains(u"PAYERAUTOINC"_s));
    QVERIFY(surnames(m_payer).isEmpty());
}

// The class is declared in a .cpp file, so the output of moc has to be included after it.
T4E_TEST_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
