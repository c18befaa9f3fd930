/*
 * Checks amounts of money held as a 64-bit count of cents: reading them from typed text, testing
 * them against a DECIMAL(digits, places) column, writing them as plain text, doing arithmetic on
 * them and wording the messages for refused input. A slot ending in _data fills a table, and Qt
 * Test then runs the slot of the same name without that ending once per row. The two are tied by
 * column names and types alone, so a column renamed or retyped in one must change in the other.
 * The slots share no state and need no particular order.
 */
#include "core/base/money.h"
#include "support/testmain.h"

#include <QTest>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace t4e;

// Cells of a test table are typed through Qt's meta-type system. These two types serve as columns
// in the tables below, so they are made known to it here, at global scope as the macro needs.
Q_DECLARE_METATYPE(t4e::DecimalWidth)
Q_DECLARE_METATYPE(t4e::MoneyError)

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void negativeRefusedWhenNotAllowed();
    void groupingRefusedWhenNotAllowed();
    void fits_data();
    void fits();
    void widthLimits();
    void plainString_data();
    void plainString();
    void arithmeticIsExactAndRefusesOverflow();
    void describeNamesTheLimitInBothLanguages();
};

// A refused row carries 0 in the cents column as filler: parse() compares cents only when a value
// came back.
void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<DecimalWidth>("width");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<MoneyError>("error");

    using namespace widths;
    const auto ok = MoneyError::None;
    // A cell must have exactly the type of its column, so cents are wrapped in qint64; a bare int
    // literal would fail the type check at run time.
    QTest::newRow("blank is zero") << u"   "_s << Decimal9_2 << qint64(0) << ok;
    QTest::newRow("whole") << u"12"_s << Decimal9_2 << qint64(1200) << ok;
    QTest::newRow("one decimal") << u"1.5"_s << Decimal9_2 << qint64(150) << ok;
    QTest::newRow("two decimals") << u"1.50"_s << Decimal9_2 << qint64(150) << ok;
    // Decimals are counted as typed, not by value: 1.500 equals 1.50 but is still refused in a
    // column with two places.
    QTest::newRow("third decimal, even zero")
        << u"1.500"_s << Decimal9_2 << qint64(0) << MoneyError::TooManyPlaces;
    QTest::newRow("point only fraction") << u".05"_s << Decimal9_2 << qint64(5) << ok;
    QTest::newRow("trailing point") << u"7."_s << Decimal9_2 << qint64(700) << ok;
    QTest::newRow("blanks around") << u"  42.10 "_s << Decimal9_2 << qint64(4210) << ok;
    QTest::newRow("negative") << u"-3.25"_s << Decimal9_2 << qint64(-325) << ok;
    QTest::newRow("grouped") << u"1,234,567.89"_s << Decimal9_2 << qint64(123456789) << ok;
    // Nine digits stand before the point, but the value is 99999.99, or 9999999 cents, which is
    // the top of DECIMAL(7,2).
    QTest::newRow("leading zeros take no digit") << u"000099999.99"_s << Decimal7_2 << qint64(9999999) << ok;
    QTest::newRow("largest 7,2") << u"99,999.99"_s << Decimal7_2 << qint64(9999999) << ok;
    QTest::newRow("one cent over 7,2") << u"100000.00"_s << Decimal7_2 << qint64(0) << MoneyError::TooLarge;
    QTest::newRow("largest 9,2") << u"9999999.99"_s << Decimal9_2 << qint64(999999999) << ok;
    QTest::newRow("over 9,2") << u"10,000,000"_s << Decimal9_2 << qint64(0) << MoneyError::TooLarge;
    // Cents are the unit even for a column without decimals: thirteen nines times 100 give
    // 999999999999900.
    QTest::newRow("largest 13,0") << u"9999999999999"_s << Decimal13_0 << qint64(999999999999900) << ok;
    QTest::newRow("decimals in 13,0") << u"12.5"_s << Decimal13_0 << qint64(0) << MoneyError::TooManyPlaces;
    QTest::newRow("three decimals") << u"1.005"_s << Decimal9_2 << qint64(0) << MoneyError::TooManyPlaces;
    QTest::newRow("letters") << u"12a"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    QTest::newRow("two points") << u"1.2.3"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    QTest::newRow("inner blank") << u"1 234"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    QTest::newRow("sign only") << u"-"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    QTest::newRow("plus sign") << u"+5"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    QTest::newRow("trailing minus") << u"5-"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    // U+0661 is a digit in Unicode, so a general "is digit" test would accept it. The parser must
    // take 0 to 9 only.
    QTest::newRow("arabic-indic digit")
        << u"\u0661"_s << Decimal9_2 << qint64(0) << MoneyError::InvalidCharacter;
    // A comma has to be followed by whole groups of three. 1,23 is refused rather than read as 123
    // or as 1.23.
    QTest::newRow("group of two") << u"1,23"_s << Decimal9_2 << qint64(0) << MoneyError::MisplacedSeparator;
    QTest::newRow("group of four") << u"1,2345"_s << Decimal9_2 << qint64(0)
                                   << MoneyError::MisplacedSeparator;
    QTest::newRow("leading comma") << u",123"_s << Decimal9_2 << qint64(0) << MoneyError::MisplacedSeparator;
    QTest::newRow("head of four") << u"1234,567"_s << Decimal9_2 << qint64(0)
                                  << MoneyError::MisplacedSeparator;
    QTest::newRow("comma in decimals")
        << u"1.2,5"_s << Decimal9_2 << qint64(0) << MoneyError::MisplacedSeparator;
    // The largest qint64 has nineteen digits, so this text must be caught before it wraps into
    // some smaller, acceptable amount.
    QTest::newRow("twenty digits") << u"99999999999999999999"_s << Decimal15_0 << qint64(0)
                                   << MoneyError::TooLarge;
    QTest::newRow("smallest 7,2") << u"-99,999.99"_s << Decimal7_2 << qint64(-9999999) << ok;
    // The limits are symmetric, but the error tells the side: 10000000 cents over the top is
    // TooLarge, the same amount below zero is TooSmall.
    QTest::newRow("one cent under 7,2") << u"-100000.00"_s << Decimal7_2 << qint64(0) << MoneyError::TooSmall;
    QTest::newRow("twenty digits, negative")
        << u"-99999999999999999999"_s << Decimal15_0 << qint64(0) << MoneyError::TooSmall;
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(DecimalWidth, width);
    QFETCH(qint64, cents);
    QFETCH(MoneyError, error);

    const ParsedMoney parsed = Money::parse(text, width);
    QCOMPARE(parsed.error, error);
    // A value is present exactly when the error is None, so callers may test either one.
    QCOMPARE(parsed.value.has_value(), error == MoneyError::None);
    if (parsed.value)
        QCOMPARE(parsed.value->cents(), cents);
}

// The text is a valid amount that fits, so the option alone causes the refusal, and it gets its
// own error instead of InvalidCharacter.
void TestMoney::negativeRefusedWhenNotAllowed()
{
    const auto parsed =
        Money::parse(u"-1.00", widths::Decimal9_2, {.allowGrouping = true, .allowNegative = false});
    QCOMPARE(parsed.error, MoneyError::Negative);
    QVERIFY(!parsed.value);
}

// 1,000 is grouped correctly. With grouping off the comma is simply a character the field does not
// take, hence not MisplacedSeparator.
void TestMoney::groupingRefusedWhenNotAllowed()
{
    const auto parsed =
        Money::parse(u"1,000", widths::Decimal9_2, {.allowGrouping = false, .allowNegative = true});
    QCOMPARE(parsed.error, MoneyError::InvalidCharacter);
}

// An amount fits when its size is within the column's limit and it has no cents that the column's
// places would lose.
void TestMoney::fits_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<DecimalWidth>("width");
    QTest::addColumn<bool>("fits");

    using namespace widths;
    QTest::newRow("7,2 top") << qint64(9999999) << Decimal7_2 << true;
    QTest::newRow("7,2 over") << qint64(10000000) << Decimal7_2 << false;
    QTest::newRow("7,2 negative top") << qint64(-9999999) << Decimal7_2 << true;
    QTest::newRow("7,2 negative over") << qint64(-10000000) << Decimal7_2 << false;
    QTest::newRow("11,2 top") << qint64(99999999999) << Decimal11_2 << true;
    QTest::newRow("5,0 whole") << qint64(9999900) << Decimal5_0 << true;
    // 1.01 is far below 99,999, but its single cent has no place in DECIMAL(5,0).
    QTest::newRow("5,0 with cents") << qint64(101) << Decimal5_0 << false;
    QTest::newRow("15,0 top") << qint64(99999999999999900) << Decimal15_0 << true;
    // The lowest qint64 has no positive counterpart, so a size check that simply negates the value
    // would overflow here.
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << Decimal15_0 << false;
}

void TestMoney::fits()
{
    QFETCH(qint64, cents);
    QFETCH(DecimalWidth, width);
    QFETCH(bool, fits);
    QCOMPARE(Money::fromCents(cents).fits(width), fits);
}

// With two places the limit is 10^7 - 1 cents for seven digits. With none it is (10^13 - 1) * 100,
// since the stored unit stays the cent.
void TestMoney::widthLimits()
{
    QCOMPARE(widths::Decimal7_2.maxCents(), qint64(9999999));
    QCOMPARE(widths::Decimal9_2.maxCents(), qint64(999999999));
    QCOMPARE(widths::Decimal13_0.maxCents(), qint64(999999999999900));
    QCOMPARE(widths::Decimal9_2.name(), u"DECIMAL(9,2)"_s);
}

void TestMoney::plainString_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");

    QTest::newRow("150 cents") << qint64(150) << 2 << u"1.50"_s;
    QTest::newRow("zero") << qint64(0) << 2 << u"0.00"_s;
    QTest::newRow("one cent") << qint64(1) << 2 << u"0.01"_s;
    // -1 / 100 is 0 in integer division, so the minus sign cannot be taken from the whole part.
    QTest::newRow("negative cent") << qint64(-1) << 2 << u"-0.01"_s;
    QTest::newRow("large") << qint64(999999999) << 2 << u"9999999.99"_s;
    QTest::newRow("whole units") << qint64(604555123400) << 0 << u"6045551234"_s;
    // The digits after the sign form 9223372036854775808, one more than qint64 can hold as a
    // positive number.
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << 2 << u"-92233720368547758.08"_s;
}

void TestMoney::plainString()
{
    QFETCH(qint64, cents);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(Money::fromCents(cents).toPlainString(places), text);
}

// Results are compared as whole cents, without tolerance, and a result outside qint64 must throw
// instead of wrapping.
void TestMoney::arithmeticIsExactAndRefusesOverflow()
{
    // The sum relies on a default-constructed Money being zero.
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += Money::fromCents(1); // a hundredth a thousand times: exactly 10.00
    QCOMPARE(sum, Money::fromCents(1000));
    QCOMPARE(sum - Money::fromCents(1500), Money::fromCents(-500));
    QVERIFY(Money::fromCents(-5) < Money::fromCents(3));
    QCOMPARE(-Money::fromCents(7), Money::fromCents(-7));

    const Money top = Money::fromCents(std::numeric_limits<qint64>::max());
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, top + Money::fromCents(1));
    // Negating the minimum would need 9223372036854775808, one past the maximum.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, -Money::fromCents(std::numeric_limits<qint64>::min()));
}

void TestMoney::describeNamesTheLimitInBothLanguages()
{
    const MoneyParseOptions options;
    const QString english =
        Money::describe(MoneyError::TooLarge, widths::Decimal7_2, options, Language::English);
    const QString french =
        Money::describe(MoneyError::TooLarge, widths::Decimal7_2, options, Language::French);
    QCOMPARE(english, u"The amount is too large: at most 99,999.99."_s);
    // French puts a no-break space before the colon; the amount keeps the same commas and point in
    // both languages.
    QCOMPARE(french, u"Le montant est trop élevé\u00A0: au plus 99,999.99."_s);
    // The limit of a column without decimals is named without ".00"; the final point here ends the
    // sentence.
    QVERIFY(Money::describe(MoneyError::TooLarge, widths::Decimal13_0, options, Language::English)
                .contains(u"9,999,999,999,999."_s));
    // A negative amount beyond the field is below its lowest amount, not "too large".
    QCOMPARE(Money::describe(MoneyError::TooSmall, widths::Decimal7_2, options, Language::English),
             u"The amount is too small: at least -99,999.99."_s);
    QCOMPARE(Money::describe(MoneyError::TooSmall, widths::Decimal7_2, options, Language::French),
             u"Le montant est trop bas\u00A0: au moins -99,999.99."_s);
    // For these errors the wording is left open: each message must exist and differ between the
    // languages.
    for (auto error : {MoneyError::InvalidCharacter, MoneyError::MisplacedSeparator,
                       MoneyError::TooManyPlaces, MoneyError::Negative}) {
        const QString en = Money::describe(error, widths::Decimal9_2, options, Language::English);
        const QString fr = Money::describe(error, widths::Decimal9_2, options, Language::French);
        QVERIFY(!en.isEmpty());
        QVERIFY(!fr.isEmpty());
        QVERIFY(en != fr);
    }
}

// A Q_OBJECT class defined in a .cpp file needs its moc output included here, after the class is
// complete.
T4E_TEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
