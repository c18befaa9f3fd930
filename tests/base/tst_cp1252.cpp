/*
 * Checks the Windows-1252 conversion in both directions, along with the helpers for fixed-width
 * fields, trailing blanks and UTF-8 output. Decoding and encoding are tested against each other
 * over the whole byte range and against a few fixed characters, so that two matching mistakes
 * would not cancel out unseen. The data-driven tests pair a _data() function, which fills the
 * rows, with a function of the same name that runs once per row.
 */
#include "core/base/cp1252.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace cp = t4e::cp1252;

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void roundTripOfEveryDefinedByte();
    void undefinedBytesFailWithTheirOffset_data();
    void undefinedBytesFailWithTheirOffset();
    void encode_data();
    void encode();
    void fixedWidth_data();
    void fixedWidth();
    void clipped();
    void utf8OfEveryByte();
};

void TestCp1252::roundTripOfEveryDefinedByte()
{
    // The bytes to which the code page assigns no character. Leaving them out gives 256 - 5 = 251
    // bytes that must survive the round trip.
    const QList<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) {
        if (!undefined.contains(b))
            all.append(char(b));
    }
    const cp::Decoded decoded = cp::decode(all);
    QVERIFY(decoded.text);
    // Each byte becomes exactly one UTF-16 unit, so the sizes must match.
    QCOMPARE(decoded.text->size(), all.size());
    const auto encoded = cp::encode(*decoded.text);
    QVERIFY(encoded);
    QCOMPARE(*encoded, all);
    // A few fixed points of the table.
    QCOMPARE(cp::decode("\x80").text->at(0), QChar(0x20AC));
    // These two bytes lie in the range where the code page departs from Latin-1; 0xE9 below has
    // the same value in both.
    QCOMPARE(cp::decode("\x9C").text->at(0), QChar(0x0153));
    QCOMPARE(cp::decode("\xE9").text->at(0), QChar(0x00E9));
}

void TestCp1252::undefinedBytesFailWithTheirOffset_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("offset");
    QTest::newRow("0x81") << QByteArray("ab\x81") << qsizetype(2);
    QTest::newRow("0x8D") << QByteArray("\x8D") << qsizetype(0);
    QTest::newRow("0x8F") << QByteArray("x\x8F") << qsizetype(1);
    // Offsets count bytes from zero: three good bytes put the bad one at 3, and the "q" after it
    // shows that the offset is not simply the last position. "q" is no hex digit, so the \x90
    // escape ends before it.
    QTest::newRow("0x90") << QByteArray("xyz\x90q") << qsizetype(3);
    QTest::newRow("0x9D") << QByteArray("\xE9\x9D") << qsizetype(1);
}

void TestCp1252::undefinedBytesFailWithTheirOffset()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, offset);
    const cp::Decoded decoded = cp::decode(bytes);
    // A single bad byte leaves no text at all, not the part decoded before it.
    QVERIFY(!decoded.text);
    QCOMPARE(decoded.badOffset, offset);
}

void TestCp1252::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<qsizetype>("firstBad");

    // -1 is the expected offset when the whole text can be encoded.
    QTest::newRow("ascii") << u"Acme Ltd"_s << true << qsizetype(-1);
    QTest::newRow("french accents") << u"Société Générale, Île-à-la-Crosse"_s << true << qsizetype(-1);
    QTest::newRow("euro, quotes, oe") << u"€ ‘’ “” œŒ ŸŽž"_s << true << qsizetype(-1);
    QTest::newRow("cyrillic") << u"Ok Ж"_s << false << qsizetype(3);
    // U+0081 has the number of an undefined byte. Passing it straight through would give output
    // that decode() refuses.
    QTest::newRow("c1 control") << u"a\u0081"_s << false << qsizetype(1);
    // The emoji takes two UTF-16 units; the offset is that of the first, 1.
    QTest::newRow("emoji (surrogates)") << u"x\U0001F600"_s << false << qsizetype(1);
    QTest::newRow("no-break space") << u"a\u00A0b"_s << true << qsizetype(-1);
    QTest::newRow("narrow no-break space") << u"a\u202Fb"_s << false << qsizetype(1);
}

void TestCp1252::encode()
{
    QFETCH(QString, text);
    QFETCH(bool, encodable);
    QFETCH(qsizetype, firstBad);
    // encode() and firstUnencodable() are asked separately and have to agree: a value exactly when
    // the offset is -1.
    QCOMPARE(cp::encode(text).has_value(), encodable);
    QCOMPARE(cp::firstUnencodable(text), firstBad);
    // The guard is needed because a refused text has no value to take the size of.
    if (encodable)
        QCOMPARE(cp::encode(text)->size(), text.size());
}

void TestCp1252::fixedWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << u"ab"_s << qsizetype(5) << u"ab   "_s;
    QTest::newRow("exact") << u"abcde"_s << qsizetype(5) << u"abcde"_s;
    // "Videzari-" is 9 characters and "Longname-" another 9, so a width of 20 leaves room for
    // "Hy".
    QTest::newRow("cut") << u"Videzari-Longname-Hyphenated"_s << qsizetype(20) << u"Videzari-Longname-Hy"_s;
    // Width counts characters: three letters and one blank make 4, although the letters take six
    // bytes in UTF-8.
    QTest::newRow("accented counts once") << u"éèà"_s << qsizetype(4) << u"éèà "_s;
    QTest::newRow("empty") << QString() << qsizetype(3) << u"   "_s;
}

void TestCp1252::fixedWidth()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, width);
    QFETCH(QString, expected);
    QCOMPARE(cp::fixedWidth(text, width), expected);
}

// Only trailing blanks go; leading ones are part of the value. Text made of blanks alone ends up
// empty.
void TestCp1252::clipped()
{
    QCOMPARE(cp::clipped(u"Acme   ").toString(), u"Acme"_s);
    QCOMPARE(cp::clipped(u"  lead ").toString(), u"  lead"_s);
    QCOMPARE(cp::clipped(u"    ").toString(), QString());
}

// Every byte's UTF-8 form is its decoded character's, in runs of plain
// bytes and alone; the five bytes without a character stay as they are.
void TestCp1252::utf8OfEveryByte()
{
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        // The byte stands once between plain bytes and once at the very end, so both a run that
        // resumes after it and one that stops on it are covered.
        const QByteArray inText = "ab" + one + "cd" + one;
        // Text already in the buffer must survive, which shows that appendUtf8() adds to it
        // instead of replacing it.
        QByteArray out = "kept:";
        cp::appendUtf8(out, inText);
        const cp::Decoded decoded = cp::decode(one);
        // For byte 0x80 this is "ab", E2 82 AC, "cd", E2 82 AC; for 0x81, which has no character,
        // it is the input itself.
        const QByteArray expected =
            decoded.text ? "ab" + decoded.text->toUtf8() + "cd" + decoded.text->toUtf8() : inText;
        QCOMPARE(out, "kept:" + expected);
    }
    QByteArray out;
    cp::appendUtf8(out, QByteArrayView());
    QVERIFY(out.isEmpty());
}

T4E_TEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
