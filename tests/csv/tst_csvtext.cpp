/*
 * Checks the reading and writing of CSV text and the matching of columns to fields, all on values
 * in memory without a record store. parseCsv turns bytes into records and an encoding, or into a
 * refusal, and csvRecord writes fields in a form that parseCsv reads back. guessColumns gives a
 * header its first map, applyMapFile changes that map from a user's text, and mapFileText writes
 * it out again. Each test runs once for each row of the function with its name and _data.
 */
#include "core/csv/csvcolumns.h"
#include "core/csv/csvtext.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// The records as one text: fields joined by "|", records by "/".
QString flattened(const CsvText &text)
{
    QStringList records;
    // The line a record starts on goes in front of it, as in "2:Roy, Paul|Hull", so a wrong line
    // count fails the test as much as a wrong field does.
    for (const CsvRecord &record : text.records)
        records << QString::number(record.line) + u':' + record.fields.join(u'|');
    return records.join(u" / "_s);
}

} // namespace

class TestCsvText : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void refusals_data();
    void refusals();
    void writtenFieldsReadBack_data();
    void writtenFieldsReadBack();
    void guessedFields_data();
    void guessedFields();
    void mapFile_data();
    void mapFile();
};

void TestCsvText::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("LF") << QByteArray("a,b\n1,2\n") << u"1:a|b / 2:1|2"_s << u"UTF-8"_s;
    // The last record counts although no line end follows it.
    QTest::newRow("CR LF, no line end at the end")
        << QByteArray("a,b\r\n1,2") << u"1:a|b / 2:1|2"_s << u"UTF-8"_s;
    QTest::newRow("quoted comma") << QByteArray("name,city\n\"Roy, Paul\",Hull\n")
                                  << u"1:name|city / 2:Roy, Paul|Hull"_s << u"UTF-8"_s;
    QTest::newRow("doubled quotes") << QByteArray("a\n\"5\"\" disk\"\n") << u"1:a / 2:5\" disk"_s
                                    << u"UTF-8"_s;
    QTest::newRow("line breaks inside quotes, the next record's line counted")
        << QByteArray("memo,x\r\n\"one\r\ntwo\nthree\",y\r\nlast,z\r\n")
        << u"1:memo|x / 2:one\r\ntwo\nthree|y / 5:last|z"_s << u"UTF-8"_s;
    // The mark must not stay in front of the first header, where it would keep "Surname" from
    // being recognized.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFSurname\nCôté\n") << u"1:Surname / 2:Côté"_s
                                     << u"UTF-8"_s;
    // The literal is split before "al" because a hex escape takes in every hex digit that follows:
    // unsplit, the "a" would become part of the escape for "é".
    QTest::newRow("Windows-1252 accents") << QByteArray("Surname,City\nC\xF4t\xE9,Montr\xE9"
                                                        "al\n")
                                          << u"1:Surname|City / 2:Côté|Montréal"_s << u"Windows-1252"_s;
    QTest::newRow("blank lines left out, empty fields kept")
        << QByteArray("a,b,c\n\n,,\n\r\n\"\"\n") << u"1:a|b|c / 3:|| / 5:"_s << u"UTF-8"_s;
}

void TestCsvText::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, records);
    QFETCH(QString, encoding);
    const CsvText text = parseCsv(bytes);
    // QVERIFY2 may work out its message even when the check passes, so the condition keeps an
    // unset refusal from being dereferenced.
    QVERIFY2(!text.refusal, qPrintable(text.refusal ? text.refusal->english : QString()));
    QCOMPARE(flattened(text), records);
    QCOMPARE(encodingName(text.encoding), encoding);
}

void TestCsvText::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("quote never closed")
        << QByteArray("a\nb\n\"open,\nstill\n") << u"Line 3: a quote opens a field that no quote closes."_s;
    QTest::newRow("text after the closing quote")
        << QByteArray("a\n\"x\"y\n") << u"Line 2: text after the closing quote of a field."_s;
    // The byte 0x81 cannot stand alone in UTF-8 and has no character in Windows-1252, so neither
    // encoding can read the file.
    QTest::newRow("a byte Windows-1252 has no character for")
        << QByteArray("a\nb\nc\x81\n") << u"Line 3 holds a byte that is no character"_s;
}

void TestCsvText::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const CsvText text = parseCsv(bytes);
    QVERIFY(text.refusal);
    QVERIFY2(text.refusal->english.startsWith(message), qPrintable(text.refusal->english));
    // The tests compare the English wording only; of the French they ask that there is some.
    QVERIFY(!text.refusal->french.isEmpty());
}

void TestCsvText::writtenFieldsReadBack_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << QStringList{u"a"_s, u"10.00"_s} << u"a,10.00\r\n"_s;
    // A field is quoted when it holds a comma, a quote or a line break, or starts with a blank.
    // The empty last field is written as nothing, which leaves the comma at the end of the record.
    QTest::newRow("comma, quote, line break, blanks at the ends")
        << QStringList{u"Roy, Paul"_s, u"5\" disk"_s, u"one\ntwo"_s, u" lead"_s, u""_s}
        << u"\"Roy, Paul\",\"5\"\" disk\",\"one\ntwo\",\" lead\",\r\n"_s;
}

void TestCsvText::writtenFieldsReadBack()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, written);
    QCOMPARE(csvRecord(fields), written);
    const CsvText text = parseCsv(written.toUtf8());
    // The line break inside the third field must not split the record in two.
    QCOMPARE(text.records.size(), 1);
    QCOMPARE(text.records.front().fields, fields);
}

void TestCsvText::guessedFields_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("field"); // empty: not read

    const int slips = int(CsvKind::Slips);
    const int payers = int(CsvKind::Payers);
    QTest::newRow("field name") << slips << u"SURNAME_1"_s << u"SURNAME_1"_s;
    // Neither the file prefix nor the case of the letters matters.
    QTest::newRow("qualified, lower case") << slips << u"emp:t4e_22_incometax"_s << u"T4E_22_INCOMETAX"_s;
    QTest::newRow("Box 15") << slips << u"Box 15"_s << u"T4E_15_REGULARBENEFITS"_s;
    QTest::newRow("BOX07") << slips << u"BOX07"_s << u"T4E_07_REPAYMENTRATE"_s;
    // "Case" is the French word for a box on the slip, so it is read like "Box".
    QTest::newRow("Case 17") << slips << u"Case 17"_s << u"T4E_17_EMPLOYMENTBENEFITS"_s;
    QTest::newRow("number and title") << slips << u"26 Overpayment repaid"_s << u"T4E_26_OVERPAYMENTREPAID"_s;
    QTest::newRow("English title") << slips << u"Tax-exempt benefits"_s << u"T4E_18_TAXEXEMPTBENEFITS"_s;
    QTest::newRow("French title, accents") << slips << u"Impôt du Québec"_s << u"T4E_23_INCOMETAXQUE"_s;
    QTest::newRow("French title without accents")
        << slips << u"impot des non residents"_s << u"T4E_24_NONRESIDENTTAX"_s;
    QTest::newRow("prompt") << slips << u"Given name"_s << u"GIVEN_1"_s;
    QTest::newRow("French prompt") << slips << u"Prénom"_s << u"GIVEN_1"_s;
    QTest::newRow("payer number") << slips << u"PAYERAUTOINC"_s << u"PAYERAUTOINC"_s;
    // Box 14 is a total worked out from other boxes, so a column for it gets no field. The name,
    // the slip's own number and the lookup id are left out in the same way.
    QTest::newRow("derived box 14 is not read") << slips << u"Box 14"_s << QString();
    QTest::newRow("derived name is not read") << slips << u"NAME_01"_s << QString();
    QTest::newRow("slip number is not read") << slips << u"AUTOINC"_s << QString();
    QTest::newRow("lookup id is not read") << slips << u"PDL_PROV"_s << QString();
    QTest::newRow("no such box") << slips << u"Box 16"_s << QString();
    QTest::newRow("unknown") << slips << u"Department"_s << QString();
    // The same header has no field for slips: only a payer may bring its own number.
    QTest::newRow("payer's own number") << payers << u"AUTOINC"_s << u"AUTOINC"_s;
    QTest::newRow("payer counter is not read") << payers << u"NUMBERONFILE"_s << QString();
    QTest::newRow("payer prompt") << payers << u"Remittance number"_s << u"BUSNUMPD7A"_s;
    QTest::newRow("a box is no payer field") << payers << u"Box 15"_s << QString();
}

void TestCsvText::guessedFields()
{
    QFETCH(int, kind);
    QFETCH(QString, header);
    QFETCH(QString, field);
    const int guessed = guessField(CsvKind(kind), header);
    // A negative index means that no field was found, and it is turned into an empty name here
    // without asking csvFieldName for it.
    QCOMPARE(guessed >= 0 ? csvFieldName(CsvKind(kind), guessed) : QString(), field);
}

// The expected fields follow the header in mapFile: Surname, First name, Notes, Box 15. A map file
// has one line for each column to change, with the column's header and then its field; columns it
// does not name keep their guess.
void TestCsvText::mapFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fields"); // the map's fields in column order, "-" for none
    QTest::addColumn<QString>("refusal");

    QTest::newRow("no change") << QByteArray() << u"SURNAME_1 GIVEN_1 - T4E_15_REGULARBENEFITS"_s
                               << QString();
    // SURNAME_1 was only guessed for the first column, so the user's line wins and that column is
    // left without a field.
    QTest::newRow("one column changed, the field it took freed")
        << QByteArray("Notes,surname_1\n") << u"- GIVEN_1 SURNAME_1 T4E_15_REGULARBENEFITS"_s << QString();
    // An empty field after the header means that the column is not read.
    QTest::newRow("a column left out")
        << QByteArray("\"Box 15\",\r\n") << u"SURNAME_1 GIVEN_1 - -"_s << QString();
    QTest::newRow("unknown column") << QByteArray("Nickname,GIVEN_1\n") << QString()
                                    << u"Line 1 of the column map: the file has no column \"Nickname\"."_s;
    // The first line could be applied, but the second is refused. mapFile then expects the map
    // without either change.
    QTest::newRow("field no import fills")
        << QByteArray("Notes,SURNAME_1\n\"First name\",NAME_01\n") << QString()
        << u"Line 2 of the column map: NAME_01 is not a field an import can fill."_s;
    // Here the user's own lines ask for the same field twice, so there is no mere guess to give
    // way and the map is refused.
    QTest::newRow("one field, two columns") << QByteArray("Notes,GIVEN_1\n\"First name\",GIVEN_1\n")
                                            << QString() << u"The column map gives GIVEN_1 two columns."_s;
}

void TestCsvText::mapFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, fields);
    QFETCH(QString, refusal);
    const QStringList header = {u"Surname"_s, u"First name"_s, u"Notes"_s, u"Box 15"_s};
    ColumnMap map = guessColumns(CsvKind::Slips, header);
    // Kept to show that a refused map file changes nothing, not even by the lines before the
    // faulty one.
    const ColumnMap before = map;
    const auto refused = applyMapFile(CsvKind::Slips, header, file, map);
    QCOMPARE(refused ? refused->english : QString(), refusal);
    if (refused) {
        QCOMPARE(map.fields, before.fields);
        return;
    }
    QStringList names;
    for (int field : map.fields)
        names << (field >= 0 ? csvFieldName(CsvKind::Slips, field) : u"-"_s);
    QCOMPARE(names.join(u' '), fields);
    // The map written out reads back as itself.
    ColumnMap reread = guessColumns(CsvKind::Slips, header);
    // The second map starts from the guess, so the written text must also name the columns that
    // are not read. Otherwise Box 15, dropped in one of the rows, would come back with its guessed
    // field.
    QVERIFY(!applyMapFile(CsvKind::Slips, header, mapFileText(CsvKind::Slips, header, map).toUtf8(), reread));
    QCOMPARE(reread.fields, map.fields);
}

T4E_TEST_MAIN(TestCsvText)
#include "tst_csvtext.moc"
