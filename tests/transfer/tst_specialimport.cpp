/*
 * Tests the import of a fixed-width text file of recipients into a payer, from the reading of a
 * single line to the rows, counters and messages the whole import leaves behind. Two table-driven
 * tests call the line parser and the province lookup alone; the others go through runImport, as a
 * rule on a file from writeFile, and then read the data directory back. init gives each test row
 * new folders and one payer, so no test builds on another. A RecordingPresenter has to exist
 * before the import starts, as it collects the messages without being passed along.
 */
#include "core/records/demodata.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/transfer/specialimport.h"
#include "core/transfer/speciallines.h"
#include "support/datadirectorycheck.h"
#include "support/quietprogress.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// One line of the file in its columns: name 30, address 38, city 20,
// province 6, postal code 12, SIN 15 (three groups of three, each followed
// by a separator), box 17 and box 22 right-aligned in 15 each.
QString specialLine(const QString &name, const QString &province, const QString &postalCode,
                    const QString &sin, const QString &box17, const QString &box22)
{
    // The widths add up to 151, so one more letter makes the refused line of 152. The padding
    // never cuts: a text longer than its column pushes the later columns to the right.
    return name.leftJustified(30) + u"12 Sparks St"_s.leftJustified(38) + u"Ottawa"_s.leftJustified(20) +
           province.leftJustified(6) + postalCode.leftJustified(12) + sin.leftJustified(15) +
           box17.rightJustified(15) + box22.rightJustified(15);
}

// A valid SIN in the file's three groups: "130 692 544".
QString sinColumns(qint64 eightDigits)
{
    // The groups come out right only for a number of nine digits: 13069254 becomes 130692544, then
    // "130 692 544 ". A leading zero would be lost in QString::number and shift them, so such a
    // SIN has to be written as text.
    const QString digits = QString::number(withCheckDigit(eightDigits));
    return digits.left(3) + u' ' + digits.mid(3, 3) + u' ' + digits.mid(6) + u' ';
}

// slipsOf fills this by position, so a field added or moved here must be added or moved there as
// well; neighbours share a type, and a swap would still compile. The defaults of -1 differ from 0,
// which a recipient without a SIN or without a slip to print really has.
struct Slip
{
    QString surname, given, name, province, country, postalCode;
    qint64 provinceId = 0, countryId = 0, sin = -1, printed = -1;
    Money box14, box17, box22;
};

// Walks KeyPayer with the payer's number as the only key value, which keeps other payers' rows
// out. importIntoThePayer indexes the result by line, so it relies on the walk giving the rows in
// the order they were imported.
QList<Slip> slipsOf(RecordStore &store, qint64 payer)
{
    QList<Slip> result;
    RecordFile *slips = store.open(FileLabel::Employee);
    slips->walk(*slips->layout().key(u"KeyPayer"), {payer}, [&](const Record &r) {
        result.append({r.clippedText(emp::SURNAME_1), r.clippedText(emp::GIVEN_1),
                       r.clippedText(emp::NAME_01), r.clippedText(emp::PROV),
                       r.clippedText(emp::COUNTRY_CODE), r.clippedText(emp::PCODE), r.number(emp::PDL_PROV),
                       r.number(emp::PDL_COUNTRY), r.number(emp::SIN_1), r.number(emp::PRINT_T4E),
                       r.amount(emp::T4E_14_TOTALBENEFITSPAID), r.amount(emp::T4E_17_EMPLOYMENTBENEFITS),
                       r.amount(emp::T4E_22_INCOMETAX)});
        return true;
    });
    return result;
}

} // namespace

class TestSpecialImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lineColumns_data();
    void lineColumns();
    void provinceCodes_data();
    void provinceCodes();
    void importIntoThePayer();
    void refusedFileImportsNothing_data();
    void refusedFileImportsNothing();
    void withoutPayerNothingIsImported_data();
    void withoutPayerNothingIsImported();
    void cancelKeepsCountersWithTheRows();
    void stopsWhereTheCountersEnd();

private:
    QString writeFile(const QByteArray &bytes);
    SpecialImportResult runImport(qint64 payer, const QString &path, qint64 cancelAfter = -1,
                                  int perFlush = 0);
    std::unique_ptr<test::StoreFolders> m_folders;
    qint64 m_payer = 0;
};

void TestSpecialImport::init()
{
    m_folders = std::make_unique<test::StoreFolders>();
    // QFile::copy does not overwrite, so this works only because the folders were made just
    // before.
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s})
        QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name,
                            m_folders->locations.programDir + name));
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Importer Ltd");
    QVERIFY(payers->insert(payer));
    // Taken from the record after the insert; the imports and checks find the payer by this
    // number. The local store closes when init returns, before runImport opens its own.
    m_payer = payer.number(pyr::AUTOINC);
}

// Writes the bytes as they are, so the caller decides the encoding and the line ends. The result
// is empty when not all of them could be written. The file closes as the function returns, before
// the import opens it.
QString TestSpecialImport::writeFile(const QByteArray &bytes)
{
    const QString path = m_folders->locations.programDir + u"Vesker.prn"_s;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The store lives only for this call, so whatever a test checks afterwards is read through a newly
// opened one. With the defaults the import runs to its end; a cancelAfter of 200 stops it after
// 200 lines.
SpecialImportResult TestSpecialImport::runImport(qint64 payer, const QString &path, qint64 cancelAfter,
                                                 int perFlush)
{
    RecordStore store(m_folders->provider());
    test::QuietProgress progress(cancelAfter);
    return importSpecialData(store, payer, path, progress, perFlush);
}

void TestSpecialImport::lineColumns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("expected"); // surname|given|province|postal code|SIN|box 17|box 22

    QTest::newRow("Videzari, Derar") << specialLine(u"Videzari, Derar"_s, u"ON"_s, u"K1A 0B1"_s,
                                                    u"046 454 286 "_s, u"1,250.00"_s, u"125.00"_s)
                                     << true << u"Videzari|Derar|ON|K1A 0B1|46454286|1250.00|125.00"_s;
    // Hyphens serve as separators too, lower case is raised, and the postal code gets its blank:
    // k1a0b1 becomes K1A 0B1.
    QTest::newRow("no blank after the comma")
        << specialLine(u"Roy,Paul"_s, u"on"_s, u"k1a0b1"_s, u"130-692-544-"_s, u"10"_s, u"0"_s) << true
        << u"Roy|Paul|ON|K1A 0B1|130692544|10.00|0.00"_s;
    QTest::newRow("no comma: the whole field is the surname")
        << specialLine(u"Madonna"_s, u"BC"_s, u""_s, u""_s, u""_s, u""_s) << true
        << u"Madonna||BC||0|0.00|0.00"_s;
    // PQ stays PQ at this stage; turning it into QC is the work of currentProvinceCode.
    QTest::newRow("six-character province column, first two kept")
        << specialLine(u"A, B"_s, u"pqxxxx"_s, u"h2x 1y4"_s, u""_s, u"1"_s, u"2"_s) << true
        << u"A|B|PQ|H2X 1Y4|0|1.00|2.00"_s;
    // An unreadable SIN leaves the line usable, with no value in its SIN. An unreadable amount, as
    // in the rows further down, refuses the whole line.
    QTest::newRow("SIN group with a letter")
        << specialLine(u"A, B"_s, u"BC"_s, u""_s, u"12A 456 789 "_s, u"1"_s, u"2"_s) << true
        << u"A|B|BC||invalid|1.00|2.00"_s;
    QTest::newRow("short line, read as padded") << u"Short, Line"_s << true << u"Short|Line|||0|0.00|0.00"_s;
    QTest::newRow("box 17 not a number")
        << specialLine(u"A, B"_s, u"BC"_s, u""_s, u""_s, u"12x.00"_s, u"2"_s) << false << QString();
    QTest::newRow("box 22 with three decimals")
        << specialLine(u"A, B"_s, u"BC"_s, u""_s, u""_s, u"1"_s, u"2.005"_s) << false << QString();
    QTest::newRow("negative box 17") << specialLine(u"A, B"_s, u"BC"_s, u""_s, u""_s, u"-5.00"_s, u"2"_s)
                                     << false << QString();
    // These 13 characters fit the column of 15, so the value is refused, not the width.
    QTest::newRow("box 17 larger than the box")
        << specialLine(u"A, B"_s, u"BC"_s, u""_s, u""_s, u"10,000,000.00"_s, u"2"_s) << false << QString();
}

void TestSpecialImport::lineColumns()
{
    QFETCH(QString, line);
    QFETCH(bool, read);
    QFETCH(QString, expected);
    const ParsedSpecialLine parsed = parseSpecialLine(line);
    QCOMPARE(parsed.line.has_value(), read);
    if (!read) {
        QVERIFY(!parsed.problem.english.isEmpty() && !parsed.problem.french.isEmpty());
        return;
    }
    const SpecialLine &l = *parsed.line;
    // A blank SIN reads as 0 and an unreadable one has no value; the word keeps the two apart in
    // the joined text.
    const QString sin = l.sin ? QString::number(*l.sin) : u"invalid"_s;
    QCOMPARE(QStringList({l.surname, l.givenName, l.province, l.postalCode, sin,
                          l.employmentBenefits.toPlainString(), l.incomeTax.toPlainString()})
                 .join(u'|'),
             expected);
}

void TestSpecialImport::provinceCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("current");
    QTest::newRow("PQ") << u"PQ"_s << u"QC"_s;
    QTest::newRow("LB") << u"LB"_s << u"NL"_s;
    QTest::newRow("NF") << u"NF"_s << u"NL"_s;
    QTest::newRow("ON") << u"ON"_s << u"ON"_s;
    // An unknown code comes back unchanged; replacing it with BC is left to the import.
    QTest::newRow("XX") << u"XX"_s << u"XX"_s;
}

void TestSpecialImport::provinceCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, current);
    QCOMPARE(currentProvinceCode(code), current);
}

// A file of every kind of line into the payer: what each recipient becomes,
// the messages (one per bad SIN, one notice per kind of odd line) and the
// counters, which equal the rows.
void TestSpecialImport::importIntoThePayer()
{
    const QStringList lines = {
        specialLine(u"Videzari, Derar"_s, u"pq"_s, u"k1a0b1"_s, sinColumns(13069254), u"1,250.00"_s,
                    u"125.00"_s),
        specialLine(u"Zero, Amounts"_s, u"LB"_s, u"K1A 0B1"_s, u"000 000 000 "_s, u"0.00"_s, u"0.00"_s),
        specialLine(u"Unknown, Province"_s, u"XX"_s, u""_s, u"123 456 789 "_s, u"10.00"_s, u""_s),
        specialLine(u"Bad, Amount"_s, u"ON"_s, u""_s, u""_s, u"ten"_s, u"1.00"_s),
        u""_s, // a blank line holds no recipient
        specialLine(u"Cher"_s, u"ON"_s, u""_s, u"987 654 321 "_s, u""_s, u"5.00"_s),
        specialLine(u"Côté, René"_s, u"QC"_s, u"H2X 1Y4"_s, u""_s, u"1.00"_s, u""_s), // Windows-1252 letters
    };
    // For ô and é Latin-1 and Windows-1252 have the same bytes, so toLatin1 writes what the import
    // expects.
    const QString path = writeFile((lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
    test::RecordingPresenter presenter;
    const SpecialImportResult result = runImport(m_payer, path);
    QCOMPARE(result.end, JobEnd::Finished);
    QCOMPARE(result.imported, 5);
    QCOMPARE(result.linesSkipped, QList<qint64>{4});
    QCOMPARE(result.linesWithoutComma, QList<qint64>{6});
    QCOMPARE(result.linesWithInvalidSin, (QList<qint64>{3, 6}));

    QStringList titles;
    for (const MessageRequest &message : presenter.shown)
        titles << message.title;
    QCOMPARE(titles, (QStringList{u"SIN and GST validation"_s, u"SIN and GST validation"_s,
                                  u"Import Special Data"_s, u"Import Special Data"_s}));
    QVERIFY(presenter.shown[2].text.endsWith(u"|4"_s));
    QVERIFY(presenter.shown[3].text.endsWith(u"|6"_s));

    RecordStore store(m_folders->provider());
    const QList<Slip> slips = slipsOf(store, m_payer);
    QCOMPARE(slips.size(), 5);
    const Slip &derar = slips[0];
    QCOMPARE(derar.surname + u'|' + derar.given + u'|' + derar.name, u"Videzari|Derar|Videzari, Derar"_s);
    // The file has no column for box 14; it takes the amount of box 17.
    QCOMPARE(derar.box14, Money::fromCents(125000));
    QCOMPARE(derar.box17, Money::fromCents(125000));
    QCOMPARE(derar.box22, Money::fromCents(12500));
    QCOMPARE(derar.printed, 1);
    QCOMPARE(derar.sin, withCheckDigit(13069254));
    QCOMPARE(derar.province + u' ' + derar.country + u' ' + derar.postalCode, u"QC CAN K1A 0B1"_s);
    QCOMPARE(derar.provinceId, 190);
    QCOMPARE(derar.countryId, 4);

    const Slip &zero = slips[1];
    QCOMPARE(zero.province, u"NL"_s);
    // 183 is the number of BC, the fallback for an unknown code below, so LB must have led to a
    // province of its own.
    QVERIFY(zero.provinceId != 183 && zero.provinceId > 0);
    QCOMPARE(zero.printed, 0);
    QCOMPARE(zero.sin, 0);
    QCOMPARE(zero.postalCode, u"K1A 0B1"_s);

    const Slip &unknown = slips[2];
    QCOMPARE(unknown.province + u' ' + unknown.country, u"BC CAN"_s);
    QCOMPARE(unknown.provinceId, 183);
    QCOMPARE(unknown.countryId, 4);
    QCOMPARE(unknown.sin, 0);

    const Slip &cher = slips[3];
    QCOMPARE(cher.surname + u'|' + cher.given + u'|' + cher.name, u"Cher||Cher"_s);
    QCOMPARE(cher.printed, 1); // box 22 above zero
    QCOMPARE(slips[4].name, u"Côté, René"_s);

    RecordFile *payers = store.open(FileLabel::Payer);
    const std::optional<Record> payer = payers->fetchNumber(m_payer);
    QCOMPARE(payer->number(pyr::NUMBERONFILE), 5);
    // One less than the rows: the recipient with 0.00 in both boxes is on file but has no slip to
    // print.
    QCOMPARE(payer->number(pyr::NUMBERSLIPST4E), 4);
    const test::DataDirectoryState state = test::checkDataDirectory(m_folders->dir.filePath(u"data"_s));
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
}

void TestSpecialImport::refusedFileImportsNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file
    QTest::addColumn<QString>("named");    // what the message names

    // Where this faultless line stands before a bad one, it must be kept out too: a fault further
    // down refuses the whole file.
    const QByteArray good = specialLine(u"Good, Line"_s, u"ON"_s, u""_s, u""_s, u"1.00"_s, u""_s).toLatin1();
    QTest::newRow("no file") << QByteArray() << u"cannot be read"_s;
    // Byte 0x81 has no character in Windows-1252. Columns count from 1: B, a, d, then the byte in
    // column 4.
    QTest::newRow("byte without a character") << (good + "\nBad\x81 name\n") << u"line 2, column 4"_s;
    QTest::newRow("tab in a line") << (good + "\n" + good + "\nA\tB\n") << u"line 3, column 2"_s;
    QTest::newRow("line of 152 characters") << (good + "X\n") << u"Line 1"_s;
    QTest::newRow("blank lines only") << QByteArray("\r\n   \r\n\r\n") << u"holds no line to import"_s;
    QTest::newRow("end-of-file mark alone") << QByteArray("\x1a") << u"holds no line to import"_s;
    // C3 and A9 are both characters in Windows-1252, so this é would pass as two wrong letters if
    // UTF-8 were not recognised by itself.
    QTest::newRow("UTF-8 text") << (good + "\nRen\xc3\xa9, Jo\n")
                                << u"UTF-8 text, not Windows-1252: its first letter outside ASCII (line 2)"_s;
}

void TestSpecialImport::refusedFileImportsNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    // Empty bytes stand for a missing file, so writeFile, which would create an empty one, is not
    // called.
    const QString path =
        bytes.isEmpty() ? m_folders->locations.programDir + u"Vesker.prn"_s : writeFile(bytes);
    test::RecordingPresenter presenter;
    const SpecialImportResult result = runImport(m_payer, path);
    QVERIFY(result.fileRefused);
    QCOMPARE(result.imported, 0);
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY2(presenter.shown.first().text.contains(named), qPrintable(presenter.shown.first().text));
    QVERIFY(presenter.shown.first().text.contains(u"Nothing was imported"_s));
    RecordStore store(m_folders->provider());
    QVERIFY(slipsOf(store, m_payer).isEmpty());
}

void TestSpecialImport::withoutPayerNothingIsImported_data()
{
    QTest::addColumn<qint64>("payer");
    QTest::newRow("no current payer") << qint64(0);
    QTest::newRow("payer not on file") << qint64(77);
}

void TestSpecialImport::withoutPayerNothingIsImported()
{
    QFETCH(qint64, payer);
    const QString path = writeFile(specialLine(u"A, B"_s, u"ON"_s, u""_s, u""_s, u"1"_s, u"1"_s).toLatin1());
    test::RecordingPresenter presenter;
    const SpecialImportResult result = runImport(payer, path);
    QVERIFY(result.payerMissing);
    QCOMPARE(result.imported, 0);
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown.first().title, u"Payer Required"_s);
    const test::DataDirectoryState state = test::checkDataDirectory(m_folders->dir.filePath(u"data"_s));
    // Counted over the whole data directory, as there is no payer whose recipients could be
    // walked.
    QCOMPARE(state.slips, 0);
}

// Cancelled after 200 of 250 lines, with a commit every 30: the lines up to
// the cancel stay, the payer's counters with them.
void TestSpecialImport::cancelKeepsCountersWithTheRows()
{
    QStringList lines;
    // Odd numbers carry 1.00 and even ones a blank box 17, so 100 of the 200 lines kept have a
    // slip to print and the payer's two counters must end at different values.
    for (int i = 0; i < 250; ++i)
        lines << specialLine(u"Line, %1"_s.arg(i), u"ON"_s, u""_s, u""_s, i % 2 ? u"1.00"_s : u""_s, u""_s);
    const QString path = writeFile(lines.join(u'\n').toLatin1());
    const SpecialImportResult result = runImport(m_payer, path, 200, 30);
    QCOMPARE(result.end, JobEnd::Cancelled);
    QCOMPARE(result.imported, 200);
    const test::DataDirectoryState state = test::checkDataDirectory(m_folders->dir.filePath(u"data"_s));
    QVERIFY2(state.faults.isEmpty(), qPrintable(state.faults.join(u'\n')));
    // 200 is no multiple of 30: six full commits hold 180 lines, and the last 20 must be written
    // on the cancel as well.
    QCOMPARE(state.slips, 200);
}

// The payer's counters are 16-bit numbers: a payer that counts 32,760
// recipients takes 7 more, and the lines after them are named, not
// imported with counters that no longer tell the truth.
void TestSpecialImport::stopsWhereTheCountersEnd()
{
    {
        RecordStore store(m_folders->provider());
        RecordFile *payers = store.open(FileLabel::Payer);
        QVERIFY(payers->addToNumbers(m_payer, {{pyr::NUMBERONFILE, 32'760}, {pyr::NUMBERSLIPST4E, 32'760}}));
    }
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << specialLine(u"Line, %1"_s.arg(i), u"ON"_s, u""_s, u""_s, u"1.00"_s, u""_s);
    const QString path = writeFile(lines.join(u'\n').toLatin1());
    test::RecordingPresenter presenter;
    const SpecialImportResult result = runImport(m_payer, path);
    QCOMPARE(result.imported, 7);
    QCOMPARE(result.firstLineOverLimit, 8);
    QCOMPARE(presenter.shown.size(), 1);
    QVERIFY2(presenter.shown.first().text.contains(u"at most 32767 recipients: the lines from line 8 on"_s),
             qPrintable(presenter.shown.first().text));
    RecordStore store(m_folders->provider());
    QCOMPARE(store.open(FileLabel::Payer)->fetchNumber(m_payer)->number(pyr::NUMBERONFILE), 32'767);
    // The rows are counted by themselves: the counter was raised beforehand without any rows and
    // now says 32,767 for these 7.
    QCOMPARE(slipsOf(store, m_payer).size(), 7);
}

T4E_TEST_MAIN(TestSpecialImport)
#include "tst_specialimport.moc"
