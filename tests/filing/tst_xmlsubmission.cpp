/*
 * Builds fixed-format filing records in memory, writes them to a file, runs writeXmlSubmission()
 * on it and examines the XML that comes out. The records come from the filing builders, and some
 * tests then overwrite bytes of a finished record to reach a particular content. They are laid
 * down in file order: the header, then for each payer its slips followed by its summary. convert()
 * is the common path; it returns the lines and also leaves the raw bytes in m_xml, so m_xml is
 * read only after a call to it. All conversions share one temporary directory and the same two
 * file names.
 */
#include "core/filing/filingrecords.h"
#include "core/filing/xmlsubmission.h"
#include "filingfixture.h"
#include "support/recordingpresenter.h"
#include "support/samplerecords.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The XML submission written from the fixed-format file.
class TestXmlSubmission : public QObject
{
    Q_OBJECT

private slots:
    void escaping_data();
    void escaping();
    void amounts_data();
    void amounts();
    void oneReturn();
    void blankNames();
    void slipWithoutAmounts();
    void otherAmountsLastPairWins();
    void twoPayersTwoReturns();
    void nothingToFile();
    void cancelStillClosesTheSubmission();
    void businessNumbers_data();
    void businessNumbers();
    void missingInputIsAReadError_data();
    void missingInputIsAReadError();

private:
    // Writes the records as the fixed-format file, converts it and returns
    // the XML file's lines (without their CR LF).
    QStringList convert(const QList<QByteArray> &records, qint64 cancelAfter = -1);
    // The XML of the last conversion that was written, with its line ends; a failed conversion
    // leaves the earlier bytes here.
    QByteArray m_xml;
    QTemporaryDir m_dir;
};

namespace {

// The name is part of the input: its eight digits 48213377 come back in the XML as the submission
// reference.
const QString kFileName = u"T4E-2008-48213377-042.xml"_s;

Record transmitter()
{
    Record t(layoutOf(FileLabel::Transmitter));
    test::fillSampleTransmitter(t, u"Demo Payroll Services"_s);
    return t;
}

// The header states how many summaries follow, so each test passes the number it puts in the file.
// The six digits are written over the finished record; field positions count from 1 and replace()
// from 0, hence the minus one, and a value of another length would shift all fields after it.
QByteArray header(qint64 summaries, const Record &t = transmitter())
{
    QByteArray bytes = transmitterRecord(t, u"BC", u"CAN", Language::English).bytes();
    return bytes.replace(rct::SUMMARYCOUNT.pos - 1, 6,
                         summaryCountField(summaries, Language::English).bytes());
}

Record recipient(const QString &surname)
{
    Record slip(layoutOf(FileLabel::Employee));
    test::fillSampleRecipient(slip, surname, u"Anne"_s);
    // Both boxes get 123.45, so a slip has amounts unless a test takes them away.
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(12345));
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(12345));
    return slip;
}

Record payer(const QString &name)
{
    Record p(layoutOf(FileLabel::Payer));
    test::fillSamplePayer(p, name);
    return p;
}

// The totals are added up from the slips given here, not from the file, so a test that looks at
// the summary must pass the same slips it puts before it. The empty braces leave the operator's
// contact blank, and first() cuts the bytes to the size of one filing record.
QByteArray summary(const Record &p, const QList<Record> &slips)
{
    SummaryTotals totals;
    for (const Record &slip : slips)
        totals.add(slip);
    return summaryRecord(p, {}, totals, Language::English).bytes().first(kFilingRecordSize);
}

// The business number is one integer whose last four digits follow the RP: 1234567890001 is
// written as 123456789RP0001.
QByteArray slipOf(const Record &recipient, qint64 businessNumber = 1234567890001LL)
{
    return slipRecord(recipient, businessNumber, Language::English).bytes();
}

} // namespace

// An empty list means that the fixed file could not be opened or that the XML was not written. The
// default of cancelAfter lets the pass run to its end.
QStringList TestXmlSubmission::convert(const QList<QByteArray> &records, qint64 cancelAfter)
{
    const QString fixedPath = m_dir.filePath(u"TERCTTAX.001"_s);
    QFile fixed(fixedPath);
    if (!fixed.open(QIODevice::WriteOnly))
        return {};
    for (const QByteArray &record : records)
        fixed.write(record);
    // Closing flushes the records to disk before the converter opens the same path.
    fixed.close();
    test::QuietProgress progress(cancelAfter);
    const XmlResult result =
        writeXmlSubmission(fixedPath, m_dir.filePath(kFileName), Language::English, progress);
    if (!result.written)
        return {};
    m_xml = test::fileBytes(m_dir.filePath(kFileName));
    // Latin-1 turns each byte into one character, so the length of a line here is its length in
    // bytes.
    QStringList lines = QString::fromLatin1(m_xml).split(u"\r\n"_s);
    // A file that ends in CR LF leaves an empty piece after the last split; it is dropped so that
    // the last line is the closing tag.
    if (lines.value(lines.size() - 1).isEmpty())
        lines.removeLast();
    return lines;
}

void TestXmlSubmission::escaping_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ampersand, less and greater")
        << QByteArray("A&B <C> D") << QByteArray("A&amp;B &lt;C&gt; D");
    // The input's own ampersand is escaped and the rest of its text stays. If ampersands were
    // replaced after the angle brackets, the ones just inserted would be escaped a second time.
    QTest::newRow("an inserted ampersand is not escaped again")
        << QByteArray("&lt;") << QByteArray("&amp;lt;");
    QTest::newRow("quotes") << QByteArray("\"O'Neil\"") << QByteArray("&quot;O&apos;Neil&quot;");
    QTest::newRow("Windows-1252 bytes as they stand") << QByteArray("Caf\xe9") << QByteArray("Caf\xe9");
}

void TestXmlSubmission::escaping()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(xml::escaped(value), expected);
}

void TestXmlSubmission::amounts_data()
{
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<QByteArray>("expected");
    // The last two digits are the cents and the leading zeros go, but one digit stays before the
    // point: 000000005 gives 0.05.
    QTest::newRow("1.50") << QByteArray("000000150") << QByteArray("1.50");
    QTest::newRow("below one unit keeps its zero") << QByteArray("000000005") << QByteArray("0.05");
    QTest::newRow("zero is left out") << QByteArray("000000000") << QByteArray();
    QTest::newRow("largest slip amount") << QByteArray("999999999") << QByteArray("9999999.99");
    QTest::newRow("largest total") << QByteArray("9999999999999") << QByteArray("99999999999.99");
    QTest::newRow("whole units keep their cents") << QByteArray("000100000") << QByteArray("1000.00");
    QTest::newRow("zero cents of a unit above ten") << QByteArray("000001001") << QByteArray("10.01");
    // A blank among the digits gives an empty text, the same result as a zero amount.
    QTest::newRow("not digits") << QByteArray("0000001 0") << QByteArray();
}

void TestXmlSubmission::amounts()
{
    QFETCH(QByteArray, digits);
    QFETCH(QByteArray, expected);
    QCOMPARE(xml::amountText(digits), expected);
}

void TestXmlSubmission::oneReturn()
{
    Record slip = recipient(u"Tremblay"_s);
    // The values are picked for their written form: the rate 30 must become 030, five cents 0.05,
    // and the payer's name holds characters that need escaping.
    slip.setNumber(emp::T4E_07_REPAYMENTRATE, 30);
    slip.setAmount(emp::T4E_24_NONRESIDENTTAX, Money::fromCents(5));
    Record p = payer(u"Smith & <Sons>"_s);
    const QStringList lines = convert({header(1), slipOf(slip), summary(p, {slip})});
    // An empty complaint means that the file on disk validates. The line checks after it also hold
    // the indentation and the exact texts.
    QCOMPARE(test::schemaComplaint(m_dir.filePath(kFileName)), QString());
    QCOMPARE(lines.value(0), u"<?xml version=\"1.0\" encoding=\"Windows-1252\"?>"_s);
    QCOMPARE(lines.value(1), u"<Submission xmlns:xsi=\"http:"
                             "//www.w3.org/2001/XMLSchema-instance\""_s);
    QCOMPARE(lines.value(2), u"xsi:noNamespaceSchemaLocation=\"layout-topologie.xsd\">"_s);
    QCOMPARE(lines.value(3), u"   <T619>"_s);
    // The submission reference is characters 10 to 17 of the file name.
    QCOMPARE(lines.value(4), u"      <sbmt_ref_id>48213377</sbmt_ref_id>"_s);
    QVERIFY(lines.contains(u"      <trnmtr_nbr>MM123456</trnmtr_nbr>"_s));
    QVERIFY(lines.contains(u"      <summ_cnt>000001</summ_cnt>"_s));
    QVERIFY(lines.contains(u"         <cntc_area_cd>250</cntc_area_cd>"_s));
    QVERIFY(lines.contains(u"         <cntc_phn_nbr>555-1234</cntc_phn_nbr>"_s));
    QVERIFY(lines.contains(u"               <ben_pay_amt>123.45</ben_pay_amt>"_s));
    QVERIFY(lines.contains(u"            <rpay_rt>030</rpay_rt>"_s));
    QVERIFY(lines.contains(u"               <nr_tx_ddct_amt>0.05</nr_tx_ddct_amt>"_s));
    QVERIFY(lines.contains(u"               <tot_nr_tx_ddct_amt>0.05</tot_nr_tx_ddct_amt>"_s));
    QVERIFY(lines.contains(u"               <l1_nm>Smith &amp; &lt;Sons&gt;</l1_nm>"_s));
    QVERIFY(lines.contains(u"            <bn>123456789RP0001</bn>"_s));
    QVERIFY(lines.contains(u"            <slp_cnt>0000001</slp_cnt>"_s));
    QVERIFY(!m_xml.contains("amd_rcd"));
    const QStringList closing{u"            </T4E_TAMT>"_s, u"         </T4ESummary>"_s, u"      </T4E>"_s,
                              u"   </Return>"_s, u"</Submission>"_s};
    // The totals close just before the summary does, which shows that they are its last part and
    // that the summary ends the return.
    QCOMPARE(lines.mid(lines.size() - 5), closing);
    // The filter looks for the opening tag only; the closing tag has a slash after its bracket and
    // does not match.
    QCOMPARE(lines.filter(u"<Return>"_s).size(), 1);
    // Fixed-format fields are padded with blanks, and none of that padding may reach the end of a
    // line.
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(u' ') && line.size() <= 250, qPrintable(line));
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(m_xml.count("\r\n"), m_xml.count('\n'));
    QVERIFY(m_xml.endsWith("</Submission>\r\n"));
}

void TestXmlSubmission::blankNames()
{
    Record t = transmitter();
    // One name is empty and the other all blanks, and they are treated differently by place: the
    // first name line keeps an empty element, the second is left out.
    t.setText(tra::NAME01, {});
    t.setText(tra::NAME02, QString(30, u' '));
    Record slip = recipient(u"Roy"_s);
    // Only the slip gets the business number 0; the summary has the sample payer's own number. So
    // the zero form is expected once and 123456789RP0001 comes from the summary.
    const QStringList lines = convert({header(1, t), slipOf(slip, 0), summary(payer(u"Acme"_s), {slip})});
    QVERIFY(lines.contains(u"         <l1_nm></l1_nm>"_s));
    QVERIFY(!m_xml.contains("<l2_nm>"));
    // A zero business number is written in its zero form in slip and summary.
    QCOMPARE(lines.filter(u"<bn>000000000RP0000</bn>"_s).size(), 1);
    QVERIFY(lines.contains(u"            <bn>123456789RP0001</bn>"_s));
    // Unlike oneReturn(), this test sets no repayment rate, and the element is then left out, not
    // written as 000.
    QVERIFY(!m_xml.contains("<rpay_rt>"));
}

// With every amount at zero the elements that group amounts go as well, in the slip and in the
// summary.
void TestXmlSubmission::slipWithoutAmounts()
{
    Record slip = recipient(u"Roy"_s);
    slip.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money());
    slip.setAmount(emp::T4E_15_REGULARBENEFITS, Money());
    convert({header(1), slipOf(slip), summary(payer(u"Acme"_s), {slip})});
    // Shows that the slip itself was written, so the missing groups below are not simply a missing
    // slip.
    QVERIFY(m_xml.contains("<T4ESlip>"));
    QVERIFY(!m_xml.contains("T4E_AMT"));
    QVERIFY(!m_xml.contains("OTH_INFO"));
    QVERIFY(!m_xml.contains("T4E_TAMT"));
}

void TestXmlSubmission::otherAmountsLastPairWins()
{
    QByteArray record = slipOf(recipient(u"Roy"_s));
    // Eleven bytes hold a two-digit code and a nine-digit amount in cents: 18 with 1.00, then in a
    // later pair 18 again with 2.50, and 35 with 3.00. The later pair replaces the earlier one, so
    // code 18 gives 2.50 and not the sum 3.50.
    record.replace(slip::noteCode(0).pos - 1, 11, "18000000100");
    record.replace(slip::noteCode(3).pos - 1, 11, "18000000250");
    record.replace(slip::noteCode(4).pos - 1, 11, "35000000300");
    // The summary is made from no slips, because only the slip's own elements are examined here.
    const QStringList lines = convert({header(1), record, summary(payer(u"Acme"_s), {})});
    QVERIFY(lines.contains(u"               <tx_xmpt_ben_amt>2.50</tx_xmpt_ben_amt>"_s));
    QVERIFY(lines.contains(u"               <qmpb_amt>3.00</qmpb_amt>"_s));
    QCOMPARE(lines.filter(u"tx_xmpt_ben_amt"_s).size(), 1);
}

void TestXmlSubmission::twoPayersTwoReturns()
{
    const Record a = recipient(u"Roy"_s), b = recipient(u"Lee"_s);
    const QStringList lines =
        convert({header(2), slipOf(a), summary(payer(u"One"_s), {a}), QByteArray(432, 'x'), slipOf(b),
                 slipOf(a), summary(payer(u"Two"_s), {b, a})});
    QCOMPARE(test::schemaComplaint(m_dir.filePath(kFileName)), QString());
    QCOMPARE(lines.filter(u"   <Return>"_s).size(), 2);
    QCOMPARE(lines.filter(u"   </Return>"_s).size(), 2);
    QCOMPARE(lines.filter(u"<T4ESlip>"_s).size(), 3);
    QVERIFY(lines.contains(u"      <summ_cnt>000002</summ_cnt>"_s));
    QVERIFY(lines.contains(u"            <slp_cnt>0000002</slp_cnt>"_s));
}

void TestXmlSubmission::nothingToFile()
{
    const QStringList lines = convert({header(0)});
    QVERIFY(lines.contains(u"      <summ_cnt>000000</summ_cnt>"_s));
    // The closing submission line follows the transmitter's part directly, with no return between
    // them.
    QCOMPARE(lines.value(lines.size() - 2), u"   </T619>"_s);
    QCOMPARE(lines.last(), u"</Submission>"_s);
    QVERIFY(!m_xml.contains("Return"));
}

void TestXmlSubmission::cancelStillClosesTheSubmission()
{
    const Record a = recipient(u"Roy"_s);
    // The pass is cancelled with one of the two slips written. The return is left open and has no
    // summary, but the submission line is still closed, and convert() returning lines shows that
    // the result counts as written.
    const QStringList lines = convert({header(1), slipOf(a), slipOf(a), summary(payer(u"One"_s), {a, a})}, 2);
    QCOMPARE(lines.filter(u"<T4ESlip>"_s).size(), 1);
    QVERIFY(!m_xml.contains("</Return>"));
    QCOMPARE(lines.last(), u"</Submission>"_s);
}

void TestXmlSubmission::businessNumbers_data()
{
    QTest::addColumn<QByteArray>("remittance");
    QTest::addColumn<QString>("bn");
    QTest::newRow("as written") << QByteArray("123456789RP0001") << u"123456789RP0001"_s;
    QTest::newRow("zero") << QByteArray("000000000RP0000") << u"000000000RP0000"_s;
    // Blanks read as the number 0, so they take the zero form too.
    QTest::newRow("blank") << QByteArray(15, ' ') << u"000000000RP0000"_s;
}

// The business number of slip and summary: the remittance number as it
// stands, or its zero form when its digits read as 0.
void TestXmlSubmission::businessNumbers()
{
    QFETCH(QByteArray, remittance);
    QFETCH(QString, bn);
    const Record slip = recipient(u"Roy"_s);
    // The builders take the business number as an integer and cannot give a blank one, so the
    // fifteen bytes are overwritten in the finished slip, and likewise in the summary.
    QByteArray slipBytes = slipOf(slip);
    slipBytes.replace(slip::REMITTANCENUMBER.pos - 1, 15, remittance);
    QByteArray summaryBytes = summary(payer(u"Acme"_s), {slip});
    summaryBytes.replace(sums::REMITTANCENUMBER.pos - 1, 15, remittance);
    const QStringList lines = convert({header(1), slipBytes, summaryBytes});
    // Exactly two such lines may exist, one from the slip and one from the summary, both in the
    // same form.
    QCOMPARE(lines.filter(u"<bn>"_s), QStringList(2, u"            <bn>%1</bn>"_s.arg(bn)));
}

void TestXmlSubmission::missingInputIsAReadError_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << Language::English << u"could not be read"_s;
    QTest::newRow("French") << Language::French << u"n'a pas pu être lu :"_s;
}

// Without the fixed-format file there is nothing to convert: the user is
// told that it could not be read (not that something could not be written),
// and no XML file is left behind.
void TestXmlSubmission::missingInputIsAReadError()
{
    QFETCH(Language, language);
    QFETCH(QString, message);
    // Catches the message the converter shows. It is not passed to the converter, so it has to
    // exist before the call.
    test::RecordingPresenter presenter;
    test::QuietProgress progress;
    // Earlier conversions leave a TERCTTAX.001 in the directory itself, so the path goes through a
    // folder that does not exist.
    const QString fixedPath = m_dir.filePath(u"absent/TERCTTAX.001"_s);
    const XmlResult result = writeXmlSubmission(fixedPath, m_dir.filePath(kFileName), language, progress);
    QVERIFY(!result.written);
    QCOMPARE(presenter.shown.size(), 1);
    const QString text = presenter.shown.first().text;
    QVERIFY2(text.contains(message) && text.contains(fixedPath), qPrintable(text));
    // In a full run earlier tests have already written this very name, so the check also requires
    // that an old XML file is gone after the failure.
    QVERIFY(!QFile::exists(m_dir.filePath(kFileName)));
}

T4E_TEST_APPLESS_MAIN(TestXmlSubmission)
#include "tst_xmlsubmission.moc"
