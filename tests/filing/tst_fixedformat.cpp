#include "core/filing/filingrecords.h"
#include "core/store/collation.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/sqlitedb.h"
#include "support/samplerecords.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The records of the fixed-format filing file, byte for byte.
class TestFixedFormat : public QObject
{
    Q_OBJECT

private slots:
    void slipFields_data();
    void slipFields();
    void slipNumbers();
    void otherInformationSlots_data();
    void otherInformationSlots();
    void refusedValues_data();
    void refusedValues();
    void refusedTexts_data();
    void refusedTexts();
    void summaryRecord();
    void summaryContact_data();
    void summaryContact();
    void summaryTotalTooLarge();
    void transmitterRecord();
    void summaryCounts_data();
    void summaryCounts();
    void postalCodes_data();
    void postalCodes();
    void slipFromStoredRow_data();
    void slipFromStoredRow();
    void summaryFromStoredRow_data();
    void summaryFromStoredRow();
};

namespace {

Record recipient()
{
    Record slip(layoutOf(FileLabel::Employee));
    test::fillSampleRecipient(slip, u"Tremblay"_s, u"Anne"_s);
    slip.setNumber(emp::AUTOINC, 12);
    slip.setText(emp::NAME_01, u"Tremblay, Anne"_s);
    slip.setText(emp::INITIAL_1, u"M"_s);
    slip.setText(emp::ADDR_01, u"12 rue Principale"_s);
    slip.setText(emp::CITY, u"Montréal"_s);
    slip.setText(emp::PROV, u"QC"_s);
    slip.setText(emp::PCODE, u"H2X 1Y4"_s);
    slip.setText(emp::USER_ID, u"E-001"_s);
    slip.setNumber(emp::PRINT_T4E, 1);
    return slip;
}

Record payer()
{
    Record payer(layoutOf(FileLabel::Payer));
    test::fillSamplePayer(payer, u"Acme & Fils"_s);
    payer.setNumber(pyr::AUTOINC, 3);
    payer.setText(pyr::USER_ID, u"ACME"_s);
    payer.setText(pyr::SLIPCITY, u"Buffalo"_s);
    payer.setText(pyr::SLIPPROV, u"NY"_s);
    payer.setText(pyr::SLIPCOUNTRY_CODE, u"USA"_s);
    payer.setText(pyr::SLIPPCODE, u"142 03"_s);
    payer.setNumber(pyr::BUSNUMPD7A, 1234567890002LL);
    payer.setNumber(pyr::CONTACTPHONE, 4165550123LL);
    return payer;
}

QByteArray field(const QByteArray &record, FixedField f)
{
    return f.in(record).toByteArray();
}

} // namespace

void TestFixedFormat::slipFields_data()
{
    QTest::addColumn<int>("emptyField");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("surname of 25 cut to 20") << int(emp::SURNAME_1) << u"Abcdefghijklmnopqrstuvwxy"_s
                                             << slip::SURNAME_1.pos << QByteArray("Abcdefghijklmnopqrst");
    QTest::newRow("given name of 20 cut to 12")
        << int(emp::GIVEN_1) << u"Marie-Christine-Anne"_s << slip::GIVEN_1.pos << QByteArray("Marie-Christ");
    QTest::newRow("city padded to 28 in Windows-1252") << int(emp::CITY) << u"Québec"_s << slip::CITY.pos
                                                       << QByteArray("Qu\xe9"
                                                                     "bec                      ");
    QTest::newRow("country cut to 3")
        << int(emp::COUNTRY_CODE) << u"CANA"_s << slip::COUNTRY_CODE.pos << QByteArray("CAN");
    QTest::newRow("user id padded to 20")
        << int(emp::USER_ID) << u"E-001"_s << slip::USER_ID.pos << QByteArray("E-001               ");
}

void TestFixedFormat::slipFields()
{
    QFETCH(int, emptyField);
    QFETCH(QString, value);
    QFETCH(int, pos);
    QFETCH(QByteArray, expected);
    Record slip = recipient();
    slip.setText(emptyField, value);
    const FixedRecord record = slipRecord(slip, 1234567890002LL, Language::English);
    QVERIFY(!record.rejected());
    QCOMPARE(record.bytes().size(), kFilingRecordSize);
    QCOMPARE(record.bytes().mid(pos - 1, expected.size()), expected);
}

void TestFixedFormat::slipNumbers()
{
    Record slip = recipient();
    slip.setNumber(emp::T4E_07_REPAYMENTRATE, 30);
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(12345));
    slip.setAmount(emp::T4E_23_INCOMETAXQUE, Money::fromCents(50));
    slip.setAmount(emp::T4E_21_TUITIONNONTAXABLE, Money::fromCents(9999999)); // the largest box 21
    const FixedRecord record = slipRecord(slip, 1234567890002LL, Language::English);
    QVERIFY(!record.rejected());
    const QByteArray &bytes = record.bytes();
    QCOMPARE(field(bytes, slip::SIN_1), QByteArray("046454286"));
    QCOMPARE(field(bytes, slip::REMITTANCENUMBER), QByteArray("123456789RP0002"));
    QCOMPARE(bytes.mid(183, 4), QByteArray("0030"));
    QCOMPARE(field(bytes, slip::T4E_14_TOTALBENEFITSPAID), QByteArray("000012345"));
    QCOMPARE(field(bytes, slip::T4E_15_REGULARBENEFITS), QByteArray("000000000"));
    QCOMPARE(bytes.mid(205, 9), QByteArray(9, ' '));
    QCOMPARE(bytes.mid(223, 18), QByteArray(18, ' '));
    QCOMPARE(field(bytes, slip::T4E_23_INCOMETAXQUE), QByteArray("000000050"));
    QCOMPARE(field(bytes, slip::AMENDMENTCODE), QByteArray("00"));
    QCOMPARE(field(bytes, slip::T4E_21_TUITIONNONTAXABLE), QByteArray("009999999"));
    QCOMPARE(bytes.mid(345), QByteArray(87, ' '));
    // A business number of nothing but zeros keeps its form.
    QCOMPARE(field(slipRecord(slip, 0, Language::English).bytes(), slip::REMITTANCENUMBER),
             QByteArray("000000000RP0000"));
}

void TestFixedFormat::otherInformationSlots_data()
{
    QTest::addColumn<QList<int>>("boxes"); // boxes given 1.50 each
    QTest::addColumn<QByteArray>("slotsBytes");

    const QByteArray amount("000000150");
    const QByteArray empty("00000000000");
    QTest::newRow("all seven: box 36 left out")
        << QList<int>{18, 24, 26, 27, 30, 33, 36}
        << "18" + amount + "24" + amount + "26" + amount + "27" + amount + "30" + amount + "33" + amount;
    QTest::newRow("box 36 alone in slot 1")
        << QList<int>{36} << "36" + amount + empty + empty + empty + empty + empty;
    QTest::newRow("no other information") << QList<int>{} << empty + empty + empty + empty + empty + empty;
    QTest::newRow("box order, not entry order")
        << QList<int>{33, 18} << "18" + amount + "33" + amount + empty + empty + empty + empty;
}

void TestFixedFormat::otherInformationSlots()
{
    QFETCH(QList<int>, boxes);
    QFETCH(QByteArray, slotsBytes);
    const std::map<int, emp::Field> fields = {
        {18, emp::T4E_18_TAXEXEMPTBENEFITS}, {24, emp::T4E_24_NONRESIDENTTAX},
        {26, emp::T4E_26_OVERPAYMENTREPAID}, {27, emp::T4E_27_REVERSAL_INCOMETAX},
        {30, emp::T4E_30_TOTALREPAYMENT},    {33, emp::T4E_33_CONSOLIDATEDREVENUE},
        {36, emp::T4E_36_QUEPARENTAL},
    };
    Record slip = recipient();
    for (int box : boxes)
        slip.setAmount(fields.at(box), Money::fromCents(150));
    const FixedRecord record = slipRecord(slip, 0, Language::English);
    QVERIFY(!record.rejected());
    QCOMPARE(record.bytes().mid(slip::noteCode(0).pos - 1, 66), slotsBytes);
}

void TestFixedFormat::refusedValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("negative box 15") << int(emp::T4E_15_REGULARBENEFITS) << qint64(-100) << u"box 15"_s
                                     << u"box 15 (-1.00) is negative"_s;
    QTest::newRow("negative box 36 has no slot to hide in")
        << int(emp::T4E_36_QUEPARENTAL) << qint64(-5) << u"box 36"_s << u"box 36 (-0.05) is negative"_s;
    QTest::newRow("SIN of ten digits") << int(emp::SIN_1) << qint64(1046454286) << u"SIN"_s
                                       << u"SIN (1046454286) has more digits than the 9"_s;
}

void TestFixedFormat::refusedValues()
{
    QFETCH(int, field);
    QFETCH(qint64, cents);
    QFETCH(QString, name);
    QFETCH(QString, message);
    Record slip = recipient();
    if (layoutOf(FileLabel::Employee).fields[std::size_t(field)].isAmount())
        slip.setAmount(field, Money::fromCents(cents));
    else
        slip.setNumber(field, cents);
    const FixedRecord record = slipRecord(slip, 0, Language::English);
    QVERIFY(record.rejected());
    QCOMPARE(record.rejected()->field, name);
    const QString text =
        describeRejectedValue(*record.rejected(), u"The slip of recipient 12"_s, Language::English);
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY(text.contains(u"No file was written"_s));
    const QString french =
        describeRejectedValue(*record.rejected(), u"Le feuillet du bénéficiaire 12"_s, Language::French);
    QVERIFY(french.contains(u"Aucun fichier"_s));
}

// Text the authority's schema cannot take: stored before the forms refused
// it, or by another program. The filing stops rather than write it.
void TestFixedFormat::refusedTexts_data()
{
    QTest::addColumn<bool>("ofPayer"); // else of the recipient
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    QTest::newRow("blank surname") << false << int(emp::SURNAME_1) << u"   "_s
                                   << u"SURNAME_1 is blank, and the return must carry it"_s
                                   << u"SURNAME_1 est vide, et la déclaration doit le porter"_s;
    QTest::newRow("blank payer name")
        << true << int(pyr::SLIPNAME_01) << QString()
        << u"SLIPNAME_01 is blank, and the return must carry it"_s << u"SLIPNAME_01 est vide"_s;
    QTest::newRow("an ampersand for an initial")
        << false << int(emp::INITIAL_1) << u"&"_s << u"INITIAL_1 (&) is not a letter"_s
        << u"INITIAL_1 (&) n'est pas une lettre"_s;
    QTest::newRow("a control character in a name")
        << false << int(emp::GIVEN_1) << u"An\u0001ne"_s
        << u"GIVEN_1 (An[U+0001]ne) holds a control character"_s << u"contient un caractère de commande"_s;
    QTest::newRow("a line break in the payer's address")
        << true << int(pyr::SLIPADDR_01) << u"1 Main\nSt"_s << u"holds a control character"_s
        << u"contient un caractère de commande"_s;
}

void TestFixedFormat::refusedTexts()
{
    QFETCH(bool, ofPayer);
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, english);
    QFETCH(QString, french);
    Record slip = recipient();
    Record owner = payer();
    (ofPayer ? owner : slip).setText(field, text);
    SummaryTotals totals;
    totals.add(slip);
    const FixedRecord record = ofPayer ? t4e::summaryRecord(owner, {}, totals, Language::English)
                                       : slipRecord(slip, 0, Language::English);
    QVERIFY(record.rejected());
    const QString inEnglish = describeRejectedValue(*record.rejected(), u"Here"_s, Language::English);
    QVERIFY2(inEnglish.contains(english), qPrintable(inEnglish));
    QVERIFY(inEnglish.contains(u"No file was written"_s) || inEnglish.contains(u"fill it in"_s));
    const QString inFrench = describeRejectedValue(*record.rejected(), u"Ici"_s, Language::French);
    QVERIFY2(inFrench.contains(french), qPrintable(inFrench));
}

void TestFixedFormat::summaryRecord()
{
    SummaryTotals totals;
    Record slip = recipient();
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(999999999)); // the largest box 14
    slip.setAmount(emp::T4E_24_NONRESIDENTTAX, Money::fromCents(2500));
    totals.add(slip);
    totals.add(slip);
    const FixedRecord record = t4e::summaryRecord(payer(), {}, totals, Language::English);
    QVERIFY(!record.rejected());
    const QByteArray &bytes = record.bytes();
    QCOMPARE(bytes.size(), kSummaryWorkRecordSize);
    QCOMPARE(field(bytes, sums::RCTTYPE), QByteArray("391"));
    QCOMPARE(field(bytes, sums::REMITTANCENUMBER), QByteArray("123456789RP0002"));
    QCOMPARE(field(bytes, sums::SLIPNAME_01), QByteArray("Acme & Fils                   "));
    QCOMPARE(field(bytes, sums::SLIPCITY), QByteArray("Buffalo                     "));
    // The payer's code is closed up even in the United States.
    QCOMPARE(field(bytes, sums::SLIPPCODE), QByteArray("14203     "));
    QCOMPARE(field(bytes, sums::NUMBERSLIPS), QByteArray("0000002"));
    QCOMPARE(field(bytes, sums::T4E_14_TOTALBENEFITSPAID), QByteArray("0001999999998"));
    QCOMPARE(field(bytes, sums::T4E_24_NONRESIDENTTAX), QByteArray("0000000005000"));
    QCOMPARE(field(bytes, sums::T4E_15_REGULARBENEFITS), QByteArray("0000000000000"));
    QCOMPARE(field(bytes, sums::FILLER_01), QByteArray(13, '0'));
    QCOMPARE(field(bytes, sums::FILLER_03), QByteArray(39, '0'));
    QCOMPARE(bytes.mid(424, 8), QByteArray(8, ' '));
    QCOMPARE(bytes.mid(432, 89), QByteArray(89, ' '));
    QCOMPARE(field(bytes, sums::TILVOPAYERUSER_ID), QByteArray("ACME    "));
    QCOMPARE(field(bytes, sums::TILVORCTDISKNUMBER), QByteArray("001"));
}

void TestFixedFormat::summaryContact_data()
{
    QTest::addColumn<int>("contactDefault");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("phone");
    QTest::newRow("payer's own") << 0 << QByteArray("Paul Roy              ") << QByteArray("4165550123");
    QTest::newRow("the operator's") << 1
                                    << QByteArray("Jean-S\xe9"
                                                  "b Beauchamp-C\xf4t")
                                    << QByteArray("6135559876");
}

void TestFixedFormat::summaryContact()
{
    QFETCH(int, contactDefault);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, phone);
    Record user(layoutOf(FileLabel::Users));
    user.setText(usr::CONTACTSURNAME, u"Beauchamp-Côté"_s);
    user.setNumber(usr::CONTACTPHONE, 6135559876LL);
    // A given name of 8 and a surname of 14 characters: 23 with the blank, cut to 22.
    user.setText(usr::CONTACTGIVENNAME, u"Jean-Séb"_s);
    const OperatorContact contact = operatorContact(user);
    QCOMPARE(contact.name, u"Jean-Séb Beauchamp-Côt"_s);
    Record p = payer();
    p.setNumber(pyr::CONTACTDEFAULT, contactDefault);
    SummaryTotals totals;
    totals.add(recipient());
    const FixedRecord record = t4e::summaryRecord(p, contact, totals, Language::English);
    QCOMPARE(field(record.bytes(), sums::ACCTGNAME), name);
    QCOMPARE(field(record.bytes(), sums::ACCTGPHONE), phone);
}

void TestFixedFormat::summaryTotalTooLarge()
{
    // Thirteen digits hold 99,999,999,999.99: eleven thousand slips of the
    // largest box 14 go past it.
    SummaryTotals totals;
    totals.box14 = Money::fromCents(9'999'999'999'999LL);
    totals.slips = 1;
    QVERIFY(!t4e::summaryRecord(payer(), {}, totals, Language::English).rejected());
    totals.box14 += Money::fromCents(1);
    const FixedRecord record = t4e::summaryRecord(payer(), {}, totals, Language::French);
    QVERIFY(record.rejected());
    QCOMPARE(record.rejected()->field, u"total de la case 14"_s);
    QCOMPARE(record.rejected()->problem, FixedValueProblem::TooManyDigits);
}

void TestFixedFormat::transmitterRecord()
{
    Record transmitter(layoutOf(FileLabel::Transmitter));
    transmitter.setNumber(tra::FEDMMNUMBER, 4321);
    transmitter.setText(tra::FEDTRANSMITTERTYPE, u"3"_s);
    transmitter.setText(tra::NAME01, u"Services Écho"_s);
    transmitter.setText(tra::POSTCODE, u"K1A 0B1"_s);
    transmitter.setText(tra::TECHNAME, u"Ann Lee"_s);
    transmitter.setNumber(tra::TECHPHONE, 6135550000LL);
    transmitter.setText(tra::LANGUAGEISFRENCH, u"1"_s);
    const FixedRecord record = t4e::transmitterRecord(transmitter, u"ON", {}, Language::English);
    QVERIFY(!record.rejected());
    const QByteArray &bytes = record.bytes();
    QCOMPARE(bytes.size(), kFilingRecordSize);
    QCOMPARE(bytes.left(19), QByteArray("915OMM0043213      "));
    QCOMPARE(field(bytes, rct::NAME01), QByteArray("Services \xc9"
                                                   "cho                 "));
    QCOMPARE(field(bytes, rct::PROV), QByteArray("ON"));
    QCOMPARE(field(bytes, rct::COUNTRY_CODE), QByteArray("CAN")); // no country record
    QCOMPARE(field(bytes, rct::POSTCODE), QByteArray("K1A0B1    "));
    QCOMPARE(field(bytes, rct::TECHPHONE), QByteArray("6135550000"));
    QCOMPARE(field(bytes, rct::LANGCODE), QByteArray("F"));
    QCOMPARE(bytes.mid(215), QByteArray(217, ' '));
    QCOMPARE(summaryCountField(2, Language::English).bytes(), QByteArray("000002"));

    // A missing province record gives "ZZ"; a telephone of 11 digits is refused.
    transmitter.setNumber(tra::TECHPHONE, 16135550000LL);
    const FixedRecord refused = t4e::transmitterRecord(transmitter, {}, u"USA", Language::English);
    QCOMPARE(field(refused.bytes(), rct::PROV), QByteArray("ZZ"));
    QVERIFY(refused.rejected());
    QCOMPARE(refused.rejected()->problem, FixedValueProblem::TooManyDigits);
}

void TestFixedFormat::summaryCounts_data()
{
    QTest::addColumn<qint64>("summaries");
    QTest::addColumn<QByteArray>("expected"); // empty: refused
    QTest::newRow("none") << qint64(0) << QByteArray("000000");
    QTest::newRow("two") << qint64(2) << QByteArray("000002");
    QTest::newRow("six digits") << qint64(999999) << QByteArray("999999");
    QTest::newRow("seven digits refused") << qint64(1000000) << QByteArray();
}

// The count patched over six bytes of the transmitter record written
// first: a seventh digit would overwrite the transmitter's name.
void TestFixedFormat::summaryCounts()
{
    QFETCH(qint64, summaries);
    QFETCH(QByteArray, expected);
    const FixedRecord count = summaryCountField(summaries, Language::English);
    QCOMPARE(count.bytes().size(), rct::SUMMARYCOUNT.width);
    if (!expected.isEmpty()) {
        QVERIFY(!count.rejected());
        QCOMPARE(count.bytes(), expected);
        return;
    }
    QVERIFY(count.rejected());
    QCOMPARE(count.rejected()->problem, FixedValueProblem::TooManyDigits);
    QCOMPARE(count.rejected()->field, u"number of summaries"_s);
    QCOMPARE(count.rejected()->digits, 6);
}

void TestFixedFormat::postalCodes_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("Canada closes up") << u"CAN"_s << u"V8W 1A1"_s << QByteArray("V8W1A1    ");
    QTest::newRow("United States keeps its blank") << u"USA"_s << u"142 03"_s << QByteArray("142 03    ");
    QTest::newRow("a blank elsewhere stays") << u"CAN"_s << u"V8W1 A1"_s << QByteArray("V8W1 A1   ");
}

void TestFixedFormat::postalCodes()
{
    QFETCH(QString, country);
    QFETCH(QString, code);
    QFETCH(QByteArray, expected);
    Record slip = recipient();
    slip.setText(emp::COUNTRY_CODE, country);
    slip.setText(emp::PCODE, code);
    QCOMPARE(field(slipRecord(slip, 0, Language::English).bytes(), slip::PCODE), expected);
}

// The filing builds its slips from the stored bytes of each row, the check
// before filing from records: the same text stored gives the same bytes, or
// the same refusal, either way.
namespace {

// A record file of `label` in `dir` holding `record` (its row set), with
// `field` then stored as `text` by a statement of its own, past the forms'
// checks, as another program may have stored it.
struct StoredFile
{
    std::shared_ptr<SqliteDb> db;
    std::unique_ptr<RecordFile> file;
};

StoredFile storeWith(const QTemporaryDir &dir, FileLabel label, Record &record, int field,
                     const QString &text)
{
    StoredFile stored;
    const QString path = dir.filePath(layoutOf(label).table.toString());
    QString error;
    int code = 0;
    stored.db = SqliteDb::open(path, SqliteDb::Mode::Create, &error, &code);
    if (!stored.db)
        return {};
    collation::registerCollations(stored.db->handle());
    bool madeByOther = false;
    if (!schema::create(*stored.db, layoutOf(label), &madeByOther, &error))
        return {};
    stored.file = std::make_unique<RecordFile>(layoutOf(label), path, stored.db);
    if (!stored.file->insert(record))
        return {};
    SqlStatement *write = stored.db->prepare(u"UPDATE %1 SET %2 = ? WHERE rowid = ?"_s.arg(
        stored.file->qualifiedTable(), schema::columnName(layoutOf(label), field)));
    if (!write)
        return {};
    write->bind(1, text);
    write->bind(2, record.rowId());
    const bool written = write->step() == SqlStatement::Step::Done;
    write->reset();
    return written ? std::move(stored) : StoredFile{};
}

// The same refusal, or the same bytes.
void compareBuilt(const FixedRecord &fromRow, const FixedRecord &fromRecord)
{
    QCOMPARE(fromRow.rejected().has_value(), fromRecord.rejected().has_value());
    if (fromRow.rejected()) {
        QCOMPARE(fromRow.rejected()->field, fromRecord.rejected()->field);
        QCOMPARE(fromRow.rejected()->value, fromRecord.rejected()->value);
        QCOMPARE(fromRow.rejected()->problem, fromRecord.rejected()->problem);
    } else {
        QCOMPARE(fromRow.bytes(), fromRecord.bytes());
    }
}

} // namespace

void TestFixedFormat::slipFromStoredRow_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << int(emp::SURNAME_1) << u"Tremblay"_s;
    QTest::newRow("accented, cut to the slip's width") << int(emp::SURNAME_1) << u"Bérubé-Lévesque-Gagnon"_s;
    QTest::newRow("longer than the slip's field") << int(emp::GIVEN_1) << u"Marie-Christine-Anne"_s;
    QTest::newRow("leading blanks kept") << int(emp::ADDR_01) << u"  12 rue Principale"_s;
    QTest::newRow("blank surname") << int(emp::SURNAME_1) << u"   "_s;
    QTest::newRow("empty surname") << int(emp::SURNAME_1) << QString();
    QTest::newRow("surname of no-break spaces") << int(emp::SURNAME_1) << u"\u00a0\u00a0"_s;
    QTest::newRow("surname of a tab") << int(emp::SURNAME_1) << u"\t"_s;
    QTest::newRow("tab in the given name") << int(emp::GIVEN_1) << u"An\tne"_s;
    QTest::newRow("DEL in the city") << int(emp::CITY) << u"Laval\u007f"_s;
    QTest::newRow("C1 control in the city") << int(emp::CITY) << u"Laval\u0085"_s;
    QTest::newRow("outside Windows-1252") << int(emp::CITY) << u"\u0141\u00f3d\u017a"_s;
    QTest::newRow("a control character past the slip's width")
        << int(emp::GIVEN_1) << u"Marie-Christine\u0001"_s;
    QTest::newRow("Windows-1252 beyond Latin-1") << int(emp::ADDR_02) << u"\u20ac\u0153uvre"_s;
    QTest::newRow("initial, accented") << int(emp::INITIAL_1) << u"\u00c9"_s;
    QTest::newRow("initial, not a letter") << int(emp::INITIAL_1) << u"&"_s;
    QTest::newRow("province") << int(emp::PROV) << u"Q"_s;
    QTest::newRow("user id of blanks") << int(emp::USER_ID) << u"    "_s;
}

void TestFixedFormat::slipFromStoredRow()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QTemporaryDir dir;
    Record slip = recipient();
    const StoredFile stored = storeWith(dir, FileLabel::Employee, slip, field, text);
    QVERIFY(stored.file);
    int rows = 0;
    QVERIFY(stored.file->walkRows(*stored.file->layout().key(u"KeyPayer"), {slip.number(emp::PAYERAUTOINC)},
                                  [&](const RecordRow &row) {
                                      ++rows;
                                      const Record record = *stored.file->fetchNumber(row.rowId());
                                      compareBuilt(slipRecord(row, 1234567890002LL, Language::English),
                                                   slipRecord(record, 1234567890002LL, Language::English));
                                      SummaryTotals rowTotals, recordTotals;
                                      rowTotals.add(row);
                                      recordTotals.add(record);
                                      [&] {
                                          QCOMPARE(rowTotals.box14, recordTotals.box14);
                                          QCOMPARE(rowTotals.slips, recordTotals.slips);
                                      }();
                                      return !QTest::currentTestFailed();
                                  }));
    QCOMPARE(rows, 1);
}

// The payer's summary, likewise from its stored bytes or from its record.
void TestFixedFormat::summaryFromStoredRow_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << int(pyr::SLIPNAME_01) << u"Acme Ltd"_s;
    QTest::newRow("blank name") << int(pyr::SLIPNAME_01) << u"  "_s;
    QTest::newRow("name of no-break spaces") << int(pyr::SLIPNAME_01) << u"\u00a0"_s;
    QTest::newRow("accented city, cut")
        << int(pyr::SLIPCITY) << u"Saint-Jérôme-de-Terrebonne-Ouest-et-Nord"_s;
    QTest::newRow("line break in the address") << int(pyr::SLIPADDR_01) << u"1 Main\nSt"_s;
    QTest::newRow("outside Windows-1252") << int(pyr::SLIPNAME_02) << u"\u0141\u00f3d\u017a"_s;
    QTest::newRow("user id longer than its slot") << int(pyr::USER_ID) << u"ACME-TORONTO"_s;
}

void TestFixedFormat::summaryFromStoredRow()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QTemporaryDir dir;
    Record owner = payer();
    const StoredFile stored = storeWith(dir, FileLabel::Payer, owner, field, text);
    QVERIFY(stored.file);
    SummaryTotals totals;
    totals.add(recipient());
    const OperatorContact contact{u"Marie Gagnon"_s, 4165550199LL};
    int rows = 0;
    QVERIFY(stored.file->walkRows(*stored.file->layout().autoKey(), {}, [&](const RecordRow &row) {
        ++rows;
        const Record record = *stored.file->fetchNumber(row.rowId());
        compareBuilt(t4e::summaryRecord(row, contact, totals, Language::French),
                     t4e::summaryRecord(record, contact, totals, Language::French));
        return !QTest::currentTestFailed();
    }));
    QCOMPARE(rows, 1);
}

T4E_TEST_APPLESS_MAIN(TestFixedFormat)
#include "tst_fixedformat.moc"
