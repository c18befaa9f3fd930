/*
 * Checks pictures, the short format codes such as @n12.2 that turn amounts, whole numbers, text
 * and times into strings of a fixed width, together with report dates and the reading of typed
 * amounts. Picture::parse() either yields a picture or nothing, and format() then fills exactly
 * width() characters, using '#' throughout when the value cannot be shown truthfully.
 * parseAmount() goes the other way, bound by both the decimals of the picture and the DECIMAL
 * column behind it, and describeAmountError() words its refusals. Most slots come in pairs, a
 * _data slot supplying the rows for the slot that checks them.
 */
#include "core/base/picture.h"
#include "support/testmain.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// For tests where the picture is a given and not the thing under test: a bad one stops the whole
// run through qFatal, as going on would dereference an empty optional. Slots with a local variable
// called picture must write ::picture to reach this function.
Picture picture(const QString &text)
{
    const std::optional<Picture> parsed = Picture::parse(text);
    if (!parsed)
        qFatal("not a picture: %s", qPrintable(text));
    return *parsed;
}

QString blanks(int count)
{
    return QString(count, u' ');
}

// The expected result for a value that does not fit or does not suit the picture: the full width
// in '#', so that a cut number is never mistaken for a real one.
QString marks(int count)
{
    return QString(count, u'#');
}

} // namespace

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void parsesPictures_data();
    void parsesPictures();
    void refusesNonPictures_data();
    void refusesNonPictures();
    void formatsAmounts_data();
    void formatsAmounts();
    void formatsIntegers_data();
    void formatsIntegers();
    void blankWhenZero_data();
    void blankWhenZero();
    void formatsText_data();
    void formatsText();
    void formatsTime_data();
    void formatsTime();
    void shortcutsFormatLikeThePicture();
    void reportDate_data();
    void reportDate();
    void parsesAmounts_data();
    void parsesAmounts();
    void readsBackWhatItShows_data();
    void readsBackWhatItShows();
    void namesTheLargestValue_data();
    void namesTheLargestValue();
    void describesEveryErrorInBothLanguages();
};

// The kind travels as int, so the enum needs no meta-type declaration. Width means characters
// shown: the stated number for a numeric or string picture, and the characters between the
// delimiters for a pattern, so ###-###-### is 11.
void TestPicture::parsesPictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<bool>("blank");

    const int numeric = int(Picture::Kind::Numeric);
    const int pattern = int(Picture::Kind::Pattern);
    QTest::newRow("@n12.2") << u"@n12.2"_s << numeric << 12 << 2 << true << false;
    // The leading @ may be left out and the type letter may be in either case. A final B asks for
    // blanks when the value is zero.
    QTest::newRow("without @") << u"n14.2B"_s << numeric << 14 << 2 << true << true;
    // The underscore switches the thousands separators off; without it a numeric picture is
    // grouped.
    QTest::newRow("upper-case, no separators") << u"N_15.2"_s << numeric << 15 << 2 << false << false;
    QTest::newRow("explicit minus") << u"@n-15.2"_s << numeric << 15 << 2 << true << false;
    QTest::newRow("minus and no separators") << u"@n-_9.2B"_s << numeric << 9 << 2 << false << true;
    QTest::newRow("no decimals") << u"@n7"_s << numeric << 7 << 0 << true << false;
    // Three characters hold one digit, the point and one decimal. @n3.2 is refused further down:
    // the point and two decimals already use up the width.
    QTest::newRow("narrowest with decimals") << u"@n3.1"_s << numeric << 3 << 1 << true << false;
    QTest::newRow("SIN") << u"@P###-###-###PB"_s << pattern << 11 << 0 << false << true;
    QTest::newRow("phone") << u"P(###) ###-####PB"_s << pattern << 14 << 0 << false << true;
    // The closing delimiter must be in the same case as the opening one, so the upper-case P of RP
    // is plain text here. Nine digits, RP and four digits make 15.
    QTest::newRow("letter inside, other case")
        << u"p#########RP####p"_s << pattern << 15 << 0 << false << false;
    // With the same letter inside, only the last P closes the pattern; the middle one is shown,
    // which gives a width of 5.
    QTest::newRow("letter inside, same case") << u"@P##P##P"_s << pattern << 5 << 0 << false << false;
    // '<' is a digit position like '#', so "Page " and four positions make 9.
    QTest::newRow("page") << u"@pPage <<<#p"_s << pattern << 9 << 0 << false << false;
    QTest::newRow("@s30") << u"@s30"_s << int(Picture::Kind::String) << 30 << 0 << false << false;
    QTest::newRow("S2") << u"S2"_s << int(Picture::Kind::String) << 2 << 0 << false << false;
    // The 4 selects a time layout and is not a width: hh:mm:ss takes 8 characters.
    QTest::newRow("@T4") << u"@T4"_s << int(Picture::Kind::Time) << 8 << 0 << false << false;
    QTest::newRow("t4") << u"t4"_s << int(Picture::Kind::Time) << 8 << 0 << false << false;
}

void TestPicture::parsesPictures()
{
    QFETCH(QString, text);
    const std::optional<Picture> parsed = Picture::parse(text);
    // QVERIFY leaves the slot on failure, so the optional is dereferenced below only when it holds
    // a picture.
    QVERIFY(parsed);
    QFETCH(int, kind);
    QCOMPARE(int(parsed->kind()), kind);
    // QTEST fetches the named column itself, using the type of the first argument, so the accessor
    // must return exactly the type the column was declared with.
    QTEST(parsed->width(), "width");
    QTEST(parsed->decimals(), "decimals");
    // Grouping is compared for numeric pictures only; the false in the other rows is filler.
    if (parsed->kind() == Picture::Kind::Numeric)
        QTEST(parsed->isGrouped(), "grouped");
    QTEST(parsed->isBlankWhenZero(), "blank");
}

// The whole text has to be a picture: blanks at either end, a missing number, a lower-case b, a
// doubled B or anything after the closing delimiter refuses it. Order counts too, since @n_-12 is
// refused while @n-_9.2B is accepted above. A pattern needs at least one digit position, so P---P
// is no picture.
void TestPicture::refusesNonPictures_data()
{
    QTest::addColumn<QString>("text");
    const QStringList texts{
        u""_s,         u"@"_s,       u"n"_s,      u"@n"_s,    u"@n12."_s,  u"@n.2"_s,    u"@n_-12"_s,
        u"@n12.2BB"_s, u"@n12.2b"_s, u"@n12,2"_s, u"@n3.2"_s, u"@n0"_s,    u"@n99999"_s, u" @n12"_s,
        u"@n12 "_s,    u"@x12"_s,    u"@P###"_s,  u"@PP"_s,   u"@P---P"_s, u"@P##PX"_s,  u"@P##PBB"_s,
        u"@s0"_s,      u"@s"_s,      u"@s12x"_s,  u"@T"_s,    u"@T5"_s,    u"@T44"_s,
    };
    // The quotes in the row name make the empty text and the outer blanks visible in the test log.
    for (const QString &text : texts)
        QTest::newRow(qPrintable(u'"' + text + u'"')) << text;
}

void TestPicture::refusesNonPictures()
{
    QFETCH(QString, text);
    QVERIFY(!Picture::parse(text));
}

// Numbers are set to the right, and the width counts everything shown: digits, commas, point and
// sign. When the commas do not fit they are dropped first; only if the number is still too wide
// does the field turn into '#'.
void TestPicture::formatsAmounts_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain 1.50") << u"N_15.2"_s << qint64(150) << u"           1.50"_s;
    QTest::newRow("plain zero") << u"N_15.2"_s << qint64(0) << u"           0.00"_s;
    QTest::newRow("plain no separators") << u"N_15.2"_s << qint64(123456789) << u"     1234567.89"_s;
    QTest::newRow("plain negative") << u"N_15.2"_s << qint64(-150) << u"          -1.50"_s;
    QTest::newRow("zero") << u"@n12.2"_s << qint64(0) << u"        0.00"_s;
    QTest::newRow("cents only") << u"@n12.2"_s << qint64(5) << u"        0.05"_s;
    QTest::newRow("negative") << u"@n12.2"_s << qint64(-12345) << u"     -123.45"_s;
    // The whole part is 0 and has no sign of its own, so the minus has to come from the amount
    // itself.
    QTest::newRow("negative below one") << u"@n12.2"_s << qint64(-50) << u"       -0.50"_s;
    QTest::newRow("negative grouped") << u"@n12.2"_s << qint64(-12345678) << u" -123,456.78"_s;
    QTest::newRow("negative, explicit minus") << u"@n-15.2"_s << qint64(-123456789) << u"  -1,234,567.89"_s;
    QTest::newRow("positive, explicit minus") << u"@n-15.2"_s << qint64(123456789) << u"   1,234,567.89"_s;
    QTest::newRow("99,999.99") << u"@n12.2"_s << qint64(9999999) << u"   99,999.99"_s;
    QTest::newRow("widest fitting") << u"@n12.2"_s << qint64(999999999) << u"9,999,999.99"_s;
    // 10,000,000.00 needs 13 characters. Without commas it needs 11, which leaves one blank in a
    // field of 12.
    QTest::newRow("separators dropped to fit") << u"@n12.2"_s << qint64(1000000000) << u" 10000000.00"_s;
    // 1000000000.00 takes 13 characters even without commas, against a width of 10.
    QTest::newRow("too wide even without separators") << u"@n10.2"_s << qint64(100000000000) << marks(10);
    QTest::newRow("sign, separators dropped") << u"@n12.2"_s << qint64(-999999999) << u" -9999999.99"_s;
    // 99999999.99 would fill the 11 characters exactly; the minus sign makes it 12, and the sign
    // may not be dropped to make room.
    QTest::newRow("sign makes it too wide") << u"@n11.2"_s << qint64(-9999999999) << marks(11);
    QTest::newRow("sign fits with minus picture")
        << u"@n-15.2"_s << qint64(-999999999) << u"  -9,999,999.99"_s;
    QTest::newRow("999") << u"@n14.2"_s << qint64(99900) << u"        999.00"_s;
    QTest::newRow("1,000") << u"@n14.2"_s << qint64(100000) << u"      1,000.00"_s;
    QTest::newRow("999,999.99") << u"@n14.2"_s << qint64(99999999) << u"    999,999.99"_s;
    QTest::newRow("1,000,000") << u"@n14.2"_s << qint64(100000000) << u"  1,000,000.00"_s;
    QTest::newRow("-1,000") << u"@n14.2"_s << qint64(-100000) << u"     -1,000.00"_s;
    QTest::newRow("short picture, sign fits") << u"@n-5.2"_s << qint64(-999) << u"-9.99"_s;
    // -9.99 fills the five characters. -10.00 needs six and has no commas to give up.
    QTest::newRow("short picture, sign overflows") << u"@n-5.2"_s << qint64(-1000) << marks(5);
    QTest::newRow("whole units") << u"@n14"_s << qint64(123400) << u"         1,234"_s;
    // 1,234.56 in a picture without decimals is not rounded to 1,235 or cut to 1,234: an amount
    // that would lose cents is marked instead.
    QTest::newRow("cents under P=0 not rounded") << u"@n14"_s << qint64(123456) << marks(14);
    QTest::newRow("one cent under P=0") << u"@n14"_s << qint64(-1) << marks(14);
    QTest::newRow("one decimal") << u"@n6.1"_s << qint64(150) << u"   1.5"_s;
    QTest::newRow("one decimal, cents lost") << u"@n6.1"_s << qint64(155) << marks(6);
    // A third decimal is only a padding zero, as an amount is held in cents.
    QTest::newRow("three decimals") << u"@n8.3"_s << qint64(-150) << u"  -1.500"_s;
    // The size of the lowest amount does not fit a positive qint64, so formatting must not depend
    // on negating it in that type.
    QTest::newRow("most negative cents")
        << u"@n30.2"_s << std::numeric_limits<qint64>::min() << u"    -92,233,720,368,547,758.08"_s;
    QTest::newRow("most positive cents")
        << u"@n_30.2"_s << std::numeric_limits<qint64>::max() << u"          92233720368547758.07"_s;
    // A pattern takes the whole units of an amount: 12345678200 cents is 123456782. The next row
    // has 50 cents over, which a pattern has no place for.
    QTest::newRow("pattern, whole units") << u"@P###-###-###PB"_s << qint64(12345678200) << u"123-456-782"_s;
    QTest::newRow("pattern, cents") << u"@P###-###-###PB"_s << qint64(12345678250) << marks(11);
    // An amount given to a text or time picture is a mismatch and yields marks in that picture's
    // width, not an empty string.
    QTest::newRow("text picture") << u"@s5"_s << qint64(100) << marks(5);
    QTest::newRow("time picture") << u"@T4"_s << qint64(100) << marks(8);
}

void TestPicture::formatsAmounts()
{
    QFETCH(QString, picture);
    QFETCH(qint64, cents);
    const Picture parsed = ::picture(picture);
    const QString shown = parsed.format(Money::fromCents(cents));
    QTEST(shown, "expected");
    // Holds for every row, the marked ones included: columns laid out by width() stay aligned
    // whatever the value.
    QCOMPARE(shown.size(), parsed.width());
}

// The qint64 overload takes whole units, not cents: 12 in @n12.2 is 12.00, whereas the Money
// overload would need 1200 cents for that.
void TestPicture::formatsIntegers_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("count") << u"@n7"_s << qint64(42) << u"     42"_s;
    QTest::newRow("count zero") << u"@n7"_s << qint64(0) << u"      0"_s;
    QTest::newRow("count grouped") << u"@n7"_s << qint64(123456) << u"123,456"_s;
    QTest::newRow("count fits without separator") << u"@n7"_s << qint64(1234567) << u"1234567"_s;
    // 1,234 would take five characters, so the comma gives way and the four digits fill the field.
    QTest::newRow("extension of four digits") << u"@n4B"_s << qint64(1234) << u"1234"_s;
    QTest::newRow("serial of thirteen digits") << u"@n13"_s << qint64(1234567890123) << u"1234567890123"_s;
    QTest::newRow("rate") << u"@n3"_s << qint64(100) << u"100"_s;
    QTest::newRow("rate too large") << u"@n3"_s << qint64(1000) << marks(3);
    QTest::newRow("negative kept") << u"@n2"_s << qint64(-5) << u"-5"_s;
    // -10 needs three characters. Showing 10 would fit but change the value, so the field is
    // marked.
    QTest::newRow("negative never loses its sign") << u"@n2"_s << qint64(-10) << marks(2);
    QTest::newRow("serial") << u"@n13"_s << qint64(1234567890) << u"1,234,567,890"_s;
    QTest::newRow("integer with decimals") << u"@n12.2"_s << qint64(12) << u"       12.00"_s;
    QTest::newRow("negative integer with decimals") << u"@n12.2"_s << qint64(-1000) << u"   -1,000.00"_s;
    QTest::newRow("no separators") << u"@n_10"_s << qint64(1234567) << u"   1234567"_s;
    // Nineteen digits and the sign fill the 20 characters exactly, and the digits again exceed the
    // positive range of qint64.
    QTest::newRow("most negative") << u"@n_20"_s << std::numeric_limits<qint64>::min()
                                   << u"-9223372036854775808"_s;

    QTest::newRow("SIN") << u"@P###-###-###PB"_s << qint64(123456782) << u"123-456-782"_s;
    // Digits are placed from the right, and each '#' left over shows a zero: eight digits in nine
    // positions gain one in front.
    QTest::newRow("SIN zero-padded") << u"@P###-###-###PB"_s << qint64(46454286) << u"046-454-286"_s;
    QTest::newRow("SIN too long") << u"@P###-###-###PB"_s << qint64(1234567890) << marks(11);
    // A pattern has no position for a sign, so any loss of the minus is avoided by marking the
    // field.
    QTest::newRow("SIN negative") << u"@P###-###-###PB"_s << qint64(-5) << marks(11);
    QTest::newRow("phone") << u"P(###) ###-####PB"_s << qint64(6045551234) << u"(604) 555-1234"_s;
    QTest::newRow("extension") << u"P####PB"_s << qint64(12) << u"0012"_s;
    QTest::newRow("extension too long") << u"P####PB"_s << qint64(12345) << marks(4);
    // The 13 digits are spread over 5, 4 and 4 positions, while the blanks and RP between them are
    // copied as they stand.
    QTest::newRow("remittance") << u"p##### #### RP####pB"_s << qint64(1234567890123)
                                << u"12345 6789 RP0123"_s;
    // Without the final B a zero is not blanked: every '#' shows 0.
    QTest::newRow("remittance, filing, zero") << u"p#########RP####p"_s << qint64(0) << u"000000000RP0000"_s;
    QTest::newRow("remittance, filing")
        << u"p#########RP####p"_s << qint64(1234567890123) << u"123456789RP0123"_s;
    QTest::newRow("RS account") << u"P########## RS ####PB"_s << qint64(12345678901234)
                                << u"1234567890 RS 1234"_s;
    QTest::newRow("letter inside, same case") << u"@P##P##P"_s << qint64(1234) << u"12P34"_s;
    // '<' blanks a leading zero but keeps its place. 7 in <<<# gives three blanks and the digit,
    // after the blank that belongs to "Page ".
    QTest::newRow("page 7") << u"@pPage <<<#p"_s << qint64(7) << u"Page    7"_s;
    QTest::newRow("page 0") << u"@pPage <<<#p"_s << qint64(0) << u"Page    0"_s;
    QTest::newRow("page 10") << u"@pPage <<<#p"_s << qint64(10) << u"Page   10"_s;
    // Blanking stops at the first digit that is not zero: in 1001 the zeros stand under '<' too,
    // yet they are shown.
    QTest::newRow("page 1001, inner zeros shown") << u"@pPage <<<#p"_s << qint64(1001) << u"Page 1001"_s;
    QTest::newRow("page 1234") << u"@pPage <<<#p"_s << qint64(1234) << u"Page 1234"_s;
    QTest::newRow("page 10000") << u"@pPage <<<#p"_s << qint64(10000) << marks(9);
    // 5 fills the four positions as 0005. The first two zeros are blanked, while the third stands
    // under '#' and stays.
    QTest::newRow("blanked zeros then digits") << u"P<<##P"_s << qint64(5) << u"  05"_s;
    // With nothing but '<' every zero is blanked, so 0 leaves the field empty even without B.
    QTest::newRow("all blanked, zero") << u"P<<<P"_s << qint64(0) << blanks(3);
    QTest::newRow("most positive") << u"p###################p"_s << std::numeric_limits<qint64>::max()
                                   << u"9223372036854775807"_s;
    QTest::newRow("text picture") << u"@s3"_s << qint64(1) << marks(3);
}

void TestPicture::formatsIntegers()
{
    QFETCH(QString, picture);
    QFETCH(qint64, value);
    const Picture parsed = ::picture(picture);
    const QString shown = parsed.format(value);
    QTEST(shown, "expected");
    QCOMPARE(shown.size(), parsed.width());
}

// Each picture ends in B, numeric and pattern alike; the widths differ, and the blanks must fill
// each one.
void TestPicture::blankWhenZero_data()
{
    QTest::addColumn<QString>("picture");
    const QStringList pictures{
        u"@n12.2B"_s,
        u"n14.2B"_s,
        u"@n2B"_s,
        u"@n10.2B"_s,
        u"@n4B"_s,
        u"@n_15.2B"_s,
        u"@n14B"_s,
        u"@P###-###-###PB"_s,
        u"P(###) ###-####PB"_s,
        u"@P####PB"_s,
        u"@p##### #### RP####pB"_s,
        u"P########## RS ####PB"_s,
    };
    for (const QString &text : pictures)
        QTest::newRow(qPrintable(text)) << text;
}

void TestPicture::blankWhenZero()
{
    QFETCH(QString, picture);
    const Picture parsed = ::picture(picture);
    QVERIFY(parsed.isBlankWhenZero());
    // Zero is tried through both overloads, since an amount and a whole number reach the picture
    // by separate calls. The explicit qint64 selects the second.
    QCOMPARE(parsed.format(Money::fromCents(0)), blanks(parsed.width()));
    QCOMPARE(parsed.format(qint64(0)), blanks(parsed.width()));
    // Blank is for zero only: one unit is shown.
    QVERIFY(parsed.format(qint64(1)).contains(u'1'));
}

// Text is set to the left, filled with blanks on the right and cut when too long. Unlike a number,
// cut text is still shown and not marked.
void TestPicture::formatsText_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("padded") << u"@s5"_s << u"abc"_s << u"abc  "_s;
    QTest::newRow("exact") << u"@s5"_s << u"abcde"_s << u"abcde"_s;
    QTest::newRow("cut") << u"@s5"_s << u"abcdefgh"_s << u"abcde"_s;
    QTest::newRow("empty") << u"@s5"_s << QString() << blanks(5);
    QTest::newRow("leading blanks kept") << u"@s4"_s << u"  ab"_s << u"  ab"_s;
    QTest::newRow("accents") << u"@s6"_s << u"Fév été"_s << u"Fév ét"_s;
    // The emoji takes two QChars. A width of 2 leaves room for only half of it after the a, so it
    // is left out whole and a blank fills the place; a width of 3 keeps it.
    QTest::newRow("pair not split") << u"@s2"_s << u"a\U0001F600b"_s << u"a "_s;
    QTest::newRow("pair kept whole") << u"@s3"_s << u"a\U0001F600b"_s << u"a\U0001F600"_s;
    // Text is not converted for a numeric picture, even when it consists of digits.
    QTest::newRow("numeric picture") << u"@n5"_s << u"12"_s << marks(5);
}

void TestPicture::formatsText()
{
    QFETCH(QString, picture);
    QFETCH(QString, text);
    const Picture parsed = ::picture(picture);
    const QString shown = parsed.format(text);
    QTEST(shown, "expected");
    QCOMPARE(shown.size(), parsed.width());
}

void TestPicture::formatsTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");

    QTest::newRow("midnight") << QTime(0, 0, 0) << u"00:00:00"_s;
    QTest::newRow("zero-padded") << QTime(9, 5, 7) << u"09:05:07"_s;
    QTest::newRow("afternoon in 24 hours") << QTime(13, 0, 0) << u"13:00:00"_s;
    // Milliseconds are cut, not rounded, so the last moment of the day does not turn into the next
    // midnight.
    QTest::newRow("milliseconds not shown") << QTime(23, 59, 59, 999) << u"23:59:59"_s;
    // A default QTime is invalid, which must not be confused with midnight: it is marked.
    QTest::newRow("invalid") << QTime() << marks(8);
}

void TestPicture::formatsTime()
{
    QFETCH(QTime, time);
    // No local variable hides the helper here, so it can be called without the leading ::.
    QTEST(picture(u"@T4"_s).format(time), "expected");
}

// formatPicture() parses and formats in one call. Unlike the helper above it must survive a bad
// picture: it returns an empty string, as without a parsed picture there is no width to fill with
// marks.
void TestPicture::shortcutsFormatLikeThePicture()
{
    QCOMPARE(formatPicture(u"@n12.2", Money::fromCents(-12345)), u"     -123.45"_s);
    QCOMPARE(formatPicture(u"@P###-###-###PB", qint64(123456782)), u"123-456-782"_s);
    QCOMPARE(formatPicture(u"@s3", u"abcd"), u"abc"_s);
    QCOMPARE(formatPicture(u"@T4", QTime(8, 30, 0)), u"08:30:00"_s);
    // Not a picture: nothing rather than a wrong value.
    QCOMPARE(formatPicture(u"@q12", qint64(5)), QString());
    // Close to a numeric picture but refused by the parser, as the point and two decimals leave no
    // digit in front.
    QCOMPARE(formatPicture(u"@n3.2", Money::fromCents(5)), QString());
}

void TestPicture::reportDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");

    const QStringList english{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                              u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // The French names vary in length, as Mars, Juin and Août are not cut to three letters. A date
    // column has to allow for the longer ones.
    const QStringList french{u"Jan"_s, u"Fév"_s,  u"Mars"_s, u"Avr"_s, u"Mai"_s, u"Juin"_s,
                             u"Jul"_s, u"Août"_s, u"Sep"_s,  u"Oct"_s, u"Nov"_s, u"Déc"_s};
    for (int month = 1; month <= 12; ++month) {
        // Days 1 to 12 without a leading zero, then two-digit days.
        const int day = month == 12 ? 31 : month == 11 ? 30 : month;
        const QDate date(2009, month, day);
        const QString dayText = QString::number(day);
        QTest::addRow("en %d", month)
            << date << int(Language::English) << dayText + u' ' + english[month - 1] + u" 2009"_s;
        QTest::addRow("fr %d", month)
            << date << int(Language::French) << dayText + u' ' + french[month - 1] + u" 2009"_s;
    }
    QTest::newRow("5 March 2009, French") << QDate(2009, 3, 5) << int(Language::French) << u"5 Mars 2009"_s;
    // An invalid date gives an empty string, with no marks, because a report date has no fixed
    // width.
    QTest::newRow("invalid") << QDate() << int(Language::English) << QString();
}

void TestPicture::reportDate()
{
    QFETCH(QDate, date);
    QFETCH(int, language);
    QTEST(formatReportDate(date, Language(language)), "expected");
}

// Two limits apply to each entry: places comes from the picture on screen, digits and columnPlaces
// from the column that stores the amount. The last columns say which error is expected and, when
// there is none, how many cents.
void TestPicture::parsesAmounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("digits"); // of the column's DECIMAL(digits, columnPlaces)
    QTest::addColumn<int>("columnPlaces");
    QTest::addColumn<bool>("negative"); // the caller takes negative amounts
    QTest::addColumn<bool>("grouping");
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("cents");

    const int ok = int(MoneyError::None);
    const int invalid = int(MoneyError::InvalidCharacter);
    const int misplaced = int(MoneyError::MisplacedSeparator);
    const int places = int(MoneyError::TooManyPlaces);
    const int large = int(MoneyError::TooLarge);
    const int refusedSign = int(MoneyError::Negative);
    // Covers the usual case: a picture with two places over DECIMAL(9,2), negatives and commas
    // allowed. Refused rows leave cents at 0, which is not compared. Rows that vary a limit or an
    // option are written out in full below.
    auto row = [](const char *name, const QString &text, int error, qint64 cents = 0) {
        QTest::newRow(name) << text << 2 << 9 << 2 << true << true << error << cents;
    };

    // An entry left empty counts as zero and is no error.
    row("empty is zero", QString(), ok, 0);
    row("blanks are zero", u"    "_s, ok, 0);
    row("amount", u"1.50"_s, ok, 150);
    row("surrounding blanks", u"  1,234.56 "_s, ok, 123456);
    row("tab and newline", u"\t5\n"_s, ok, 500);
    row("negative", u"-1,234.56"_s, ok, -123456);
    row("no separators", u"1234.56"_s, ok, 123456);
    row("one decimal", u"3.5"_s, ok, 350);
    row("point first", u".05"_s, ok, 5);
    row("point last", u"5."_s, ok, 500);
    row("leading zeros", u"007"_s, ok, 700);
    row("millions", u"1,000,000"_s, ok, 100000000);
    row("widest", u"9,999,999.99"_s, ok, 999999999);
    row("widest negative", u"-9,999,999.99"_s, ok, -999999999);
    // One cent above the widest row: 1000000000 cents against a limit of 999999999.
    row("one cent too large", u"10,000,000.00"_s, large);
    row("below the lowest amount", u"-10000000"_s, int(MoneyError::TooSmall));
    row("too many digits to wrap", u"99999999999999999999999999"_s, large);
    // This is 2^64. Unchecked 64-bit arithmetic would wrap it to 0, and it would then pass as a
    // valid zero, so the limit must be enforced while the digits are being read.
    row("wraps 64 bits to zero", u"18446744073709551616"_s, large);
    row("wraps 64 bits to zero, grouped", u"18,446,744,073,709,551,616.00"_s, large);
    row("letters", u"abc"_s, invalid);
    row("letter after digits", u"12a"_s, invalid);
    row("other script digits", u"\u0661\u0662"_s, invalid);
    row("two points", u"1.2.3"_s, invalid);
    row("two points together", u"1..2"_s, invalid);
    row("plus sign", u"+5"_s, invalid);
    // Blanks are dropped around the entry only; between the sign and the digits they are refused.
    row("blank after sign", u"- 5"_s, invalid);
    row("trailing sign", u"5-"_s, invalid);
    row("two signs", u"--5"_s, invalid);
    row("sign alone", u"-"_s, invalid);
    row("point alone", u"."_s, invalid);
    row("blank inside", u"1 000"_s, invalid);
    // Someone used to a decimal comma may type this for 1.50. It is refused, because dropping the
    // comma would silently store 150.
    row("French decimal comma", u"1,50"_s, misplaced);
    row("group of two", u"12,34,567"_s, misplaced);
    row("leading comma", u",100"_s, misplaced);
    row("trailing comma", u"100,"_s, misplaced);
    // The comma must be followed by three digits, and here the point comes at once.
    row("comma before point", u"100,.50"_s, misplaced);
    row("two commas", u"1,,000"_s, misplaced);
    row("first group of four", u"1000,000"_s, misplaced);
    row("comma in decimals", u"1.5,0"_s, misplaced);
    row("three decimals", u"1.505"_s, places);
    // The third decimal adds nothing to the value, but the count of typed places decides.
    row("three decimals, last zero", u"1.500"_s, places);

    QTest::newRow("99,999.99 in DECIMAL(7,2)")
        << u"99,999.99"_s << 2 << 7 << 2 << true << true << ok << qint64(9999999);
    QTest::newRow("100,000 in DECIMAL(7,2)")
        << u"100,000"_s << 2 << 7 << 2 << true << true << large << qint64(0);
    // The stricter of the two limits wins. Here the picture takes no decimals although the column
    // would hold two; in the next row it is the other way round.
    QTest::newRow("whole picture, decimals")
        << u"1.5"_s << 0 << 9 << 2 << true << true << places << qint64(0);
    QTest::newRow("whole column, decimals")
        << u"1.50"_s << 2 << 13 << 0 << true << true << places << qint64(0);
    // Even .00 is refused for a whole column, since no typed decimals are allowed at all.
    QTest::newRow("whole column, zero decimals")
        << u"1.00"_s << 2 << 13 << 0 << true << true << places << qint64(0);
    // Thirteen digits are the widest for this column, and times 100 they become 123456789012300
    // cents.
    QTest::newRow("whole column") << u"1,234,567,890,123"_s << 2 << 13 << 0 << true << true << ok
                                  << qint64(123456789012300);
    QTest::newRow("whole column, too large")
        << u"10,000,000,000,000"_s << 2 << 13 << 0 << true << true << large << qint64(0);
    QTest::newRow("negative refused") << u"-5"_s << 2 << 9 << 2 << false << true << refusedSign << qint64(0);
    // The refusal follows the typed sign, not the value: -0 is zero but still not accepted.
    QTest::newRow("negative zero refused")
        << u"-0"_s << 2 << 9 << 2 << false << true << refusedSign << qint64(0);
    QTest::newRow("positive when negatives refused")
        << u"5"_s << 2 << 9 << 2 << false << true << ok << qint64(500);
    // With separators off, a comma in the right place is just a character the field does not take.
    QTest::newRow("separator refused") << u"1,000"_s << 2 << 9 << 2 << true << false << invalid << qint64(0);
    QTest::newRow("no separator needed") << u"1000"_s << 2 << 9 << 2 << true << false << ok << qint64(100000);
    // 18 nines as cents stay below the qint64 maximum of 9223372036854775807, so a column this
    // wide still works without overflow.
    QTest::newRow("largest column of cents")
        << u"9,999,999,999,999,999.99"_s << 2 << 18 << 2 << true << true << ok << qint64(999999999999999999);
}

void TestPicture::parsesAmounts()
{
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(int, digits);
    QFETCH(int, columnPlaces);
    QFETCH(bool, negative);
    QFETCH(bool, grouping);
    QFETCH(int, error);
    QFETCH(qint64, cents);

    MoneyParseOptions options;
    options.allowNegative = negative;
    options.allowGrouping = grouping;
    // The width is built from the row, so combinations without a named constant, such as
    // DECIMAL(18,2), can be tried as well.
    const ParsedMoney parsed = parseAmount(text, places, DecimalWidth{digits, columnPlaces}, options);
    QCOMPARE(int(parsed.error), error);
    QCOMPARE(parsed.value.has_value(), error == int(MoneyError::None));
    if (parsed.value)
        QCOMPARE(parsed.value->cents(), cents);
}

// Both pictures are 15 wide, one with commas and one without. The amounts lie around the points
// where the text changes shape: 999.99 and 1,000.00, each sign, and 999,999,999.99 as the top of
// DECIMAL(11,2).
void TestPicture::readsBackWhatItShows_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qint64>("cents");

    const QList<qint64> amounts{0, 1, -1, 99, 100, 99999, 100000, -100001, 12345678, 99999999999};
    for (const QString &picture : {u"@n15.2"_s, u"N_15.2"_s}) {
        for (const qint64 cents : amounts)
            QTest::addRow("%s %lld", qPrintable(picture), cents) << picture << cents;
    }
}

void TestPicture::readsBackWhatItShows()
{
    QFETCH(QString, picture);
    QFETCH(qint64, cents);
    const Picture parsed = ::picture(picture);
    const QString shown = parsed.format(Money::fromCents(cents));
    // What format() writes, with its leading blanks, commas and minus sign, must be accepted by
    // parseAmount() under the default options. If those stopped allowing negatives or commas,
    // fields could no longer be read back.
    const ParsedMoney read = parseAmount(shown, parsed.decimals(), widths::Decimal11_2);
    // The shown text is the failure message, as the row name gives only the picture and the cents.
    QVERIFY2(read.value, qPrintable(shown));
    QCOMPARE(read.value->cents(), cents);
}

// The largest amount is named as it could be typed, with the smaller of the two numbers of places.
void TestPicture::namesTheLargestValue_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("columnPlaces");
    QTest::addColumn<QString>("largest");

    QTest::newRow("DECIMAL(7,2)") << 2 << 7 << 2 << u"99,999.99"_s;
    QTest::newRow("DECIMAL(9,2)") << 2 << 9 << 2 << u"9,999,999.99"_s;
    QTest::newRow("DECIMAL(5,0)") << 0 << 5 << 0 << u"99,999"_s;
    QTest::newRow("DECIMAL(13,0) with two-decimal picture") << 2 << 13 << 0 << u"9,999,999,999,999"_s;
    // The column's top of 9,999,999.99 is cut to whole units. Rounding would name 10,000,000,
    // which the column refuses.
    QTest::newRow("whole picture on DECIMAL(9,2)") << 0 << 9 << 2 << u"9,999,999"_s;
    QTest::newRow("one-decimal picture on DECIMAL(9,2)") << 1 << 9 << 2 << u"9,999,999.9"_s;
}

void TestPicture::namesTheLargestValue()
{
    QFETCH(int, places);
    QFETCH(int, digits);
    QFETCH(int, columnPlaces);
    QFETCH(QString, largest);
    const DecimalWidth limit{digits, columnPlaces};
    const MoneyParseOptions options;
    // The full sentence is compared in both languages, so the wording around the amount is fixed
    // as well.
    QCOMPARE(describeAmountError(MoneyError::TooLarge, places, limit, options, Language::English),
             u"The amount is too large: at most "_s + largest + u'.');
    QCOMPARE(describeAmountError(MoneyError::TooLarge, places, limit, options, Language::French),
             u"Le montant est trop élevé\u00A0: au plus "_s + largest + u'.');
}

void TestPicture::describesEveryErrorInBothLanguages()
{
    const DecimalWidth limit = widths::Decimal9_2;
    const MoneyParseOptions all;
    for (const MoneyError error : {MoneyError::InvalidCharacter, MoneyError::MisplacedSeparator,
                                   MoneyError::TooManyPlaces, MoneyError::TooLarge, MoneyError::Negative}) {
        const QString english = describeAmountError(error, 2, limit, all, Language::English);
        const QString french = describeAmountError(error, 2, limit, all, Language::French);
        QVERIFY2(!english.isEmpty() && !french.isEmpty(), qPrintable(QString::number(int(error))));
        QVERIFY2(english != french, qPrintable(english));
    }
    // No error gives no text, so a caller can show the result as it is.
    QVERIFY(describeAmountError(MoneyError::None, 2, limit, all, Language::English).isEmpty());

    // The list of what a field takes follows what the caller allows.
    QCOMPARE(describeAmountError(MoneyError::InvalidCharacter, 2, limit, all, Language::English),
             u"The amount may contain only digits, a leading minus sign, commas between thousands and one "
             u"decimal point."_s);
    // The braces set both options to false. With no places either, the sign, the commas and the
    // point all drop out of the sentence and only digits remain.
    QCOMPARE(describeAmountError(MoneyError::InvalidCharacter, 0, limit, MoneyParseOptions{false, false},
                                 Language::French),
             u"Le montant ne peut contenir que des chiffres."_s);
    // The decimals named are those the entry takes, not those of the column alone.
    QCOMPARE(describeAmountError(MoneyError::TooManyPlaces, 2, widths::Decimal13_0, all, Language::English),
             u"The amount must be a whole number, without decimals."_s);
}

// The moc output is included last because it needs the complete TestPicture class.
T4E_TEST_APPLESS_MAIN(TestPicture)
#include "tst_picture.moc"
