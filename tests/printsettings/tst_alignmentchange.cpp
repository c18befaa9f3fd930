/*
 * Tests the text that carries an alignment change out of its window, and the label offsets that
 * such changes add up to. An answer is one action digit and two four-digit numbers, each the
 * change in thousandths of an inch plus 3000, with right and down positive. The offsets tests
 * encode a change, decode it and add it to the running offsets, the same path the job takes, and
 * then check how offsets are stored in the settings file and limited when read back.
 */
#include "core/printsettings/alignmentchange.h"
#include "core/session/inifile.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The data functions use both types as columns, which QTest stores through Qt's meta-type system.
Q_DECLARE_METATYPE(t4e::AlignmentChange)
Q_DECLARE_METATYPE(t4e::LabelOffsets)

// The alignment window's nine-character answer and the offsets a label job
// keeps from one test row to the next.
class TestAlignmentChange : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void notAnAnswer_data();
    void notAnAnswer();
    void changeBeyondAnInchIsWrittenAsOne();
    void offsetsAddUpWithinLimits_data();
    void offsetsAddUpWithinLimits();
    void offsetsInTheSettings();
};

void TestAlignmentChange::answers_data()
{
    QTest::addColumn<AlignmentChange>("change");
    QTest::addColumn<QString>("text");
    // Cancelling has no numbers, so the word is padded with three spaces to reach the nine
    // characters of the other answers.
    QTest::newRow("cancel") << AlignmentChange{} << u"Cancel   "_s;
    QTest::newRow("test row, no change")
        << AlignmentChange{AlignmentAction::PrintTest, 0, 0} << u"030003000"_s;
    QTest::newRow("quarter inch right and down")
        << AlignmentChange{AlignmentAction::PrintTest, 250, 250} << u"032503250"_s;
    // The leading 1 stands for PrintData, where 0 is PrintTest. A change of -100 becomes 3000 -
    // 100 = 2900, so the text never needs a minus sign.
    QTest::newRow("a tenth left, labels")
        << AlignmentChange{AlignmentAction::PrintData, -100, 0} << u"129003000"_s;
    QTest::newRow("an inch each way")
        << AlignmentChange{AlignmentAction::PrintData, 1000, -1000} << u"140002000"_s;
    // Both numbers sit close to a limit or to the middle: 3000 - 10 = 2990 and 3000 + 990 = 3990.
    QTest::newRow("hundredths") << AlignmentChange{AlignmentAction::PrintData, -10, 990} << u"129903990"_s;
}

void TestAlignmentChange::answers()
{
    QFETCH(AlignmentChange, change);
    QFETCH(QString, text);
    QCOMPARE(encodeAlignmentChange(change), text);
    // The length is part of the format, since the decoder finds the fields by position and refuses
    // text of another length.
    QCOMPARE(encodeAlignmentChange(change).size(), 9);
    const std::optional<AlignmentChange> decoded = decodeAlignmentChange(text);
    QVERIFY(decoded);
    QCOMPARE(*decoded, change);
}

void TestAlignmentChange::notAnAnswer_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("cancel unpadded") << u"Cancel"_s;
    QTest::newRow("too long") << u"0300030000"_s;
    QTest::newRow("other action") << u"230003000"_s;
    QTest::newRow("not digits") << u"03000-300"_s;
    QTest::newRow("sign in the number") << u"0+3003000"_s;
    // The accepted numbers run from 2000 to 4000, so 4001 and, in the next row, 1999 are each one
    // step outside.
    QTest::newRow("more than an inch") << u"040013000"_s;
    QTest::newRow("more than an inch up") << u"030001999"_s;
}

void TestAlignmentChange::notAnAnswer()
{
    QFETCH(QString, text);
    QVERIFY(!decodeAlignmentChange(text));
}

void TestAlignmentChange::changeBeyondAnInchIsWrittenAsOne()
{
    // The encoder cuts instead of failing: 1500 is written as 4000 and -2000 as 2000, so its
    // output always decodes.
    QCOMPARE(encodeAlignmentChange({AlignmentAction::PrintTest, 1500, -2000}), u"040002000"_s);
}

void TestAlignmentChange::offsetsAddUpWithinLimits_data()
{
    QTest::addColumn<LabelOffsets>("start");
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QList<int>>("downs");
    QTest::addColumn<LabelOffsets>("end");
    QTest::newRow("a quarter right twice")
        << LabelOffsets{} << QList<int>{250, 250} << QList<int>{0, 0} << LabelOffsets{500, 0};
    QTest::newRow("beyond an inch right")
        << LabelOffsets{} << QList<int>{750, 500} << QList<int>{0, 0} << LabelOffsets{1000, 0};
    // The limits differ by direction: -198 upwards, -250 to the left, and 1000 to the right or
    // down.
    QTest::newRow("0.30 up") << LabelOffsets{} << QList<int>{0} << QList<int>{-300} << LabelOffsets{0, -198};
    QTest::newRow("0.30 left") << LabelOffsets{} << QList<int>{-300} << QList<int>{0}
                               << LabelOffsets{-250, 0};
    // Shows that the cut happens after each change and not once at the end: -300 is cut to -250,
    // and adding 100 gives -150. Summing first would give -200.
    QTest::newRow("cut, then back") << LabelOffsets{} << QList<int>{-300, 100} << QList<int>{1000, -1000}
                                    << LabelOffsets{-150, 0};
    QTest::newRow("down past an inch from a saved offset")
        << LabelOffsets{0, 900} << QList<int>{0} << QList<int>{200} << LabelOffsets{0, 1000};
}

void TestAlignmentChange::offsetsAddUpWithinLimits()
{
    QFETCH(LabelOffsets, start);
    QFETCH(QList<int>, rights);
    QFETCH(QList<int>, downs);
    QFETCH(LabelOffsets, end);
    LabelOffsets offsets = start;
    for (qsizetype i = 0; i < rights.size(); ++i) {
        // Each round goes through the window's answer, as the job takes it.
        const QString answer = encodeAlignmentChange({AlignmentAction::PrintTest, rights[i], downs[i]});
        offsets = withAlignmentChange(offsets, *decodeAlignmentChange(answer));
    }
    QCOMPARE(offsets, end);
}

void TestAlignmentChange::offsetsInTheSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Tilvo.ini"_s);
    IniFile settings(path);
    // No file exists yet, and missing entries read as zero offsets.
    QCOMPARE(readLabelOffsets(settings), LabelOffsets{});
    QString error;
    QVERIFY2(writeLabelOffsets(settings, {-120, 480}, &error), qPrintable(error));
    QCOMPARE(readLabelOffsets(settings), (LabelOffsets{-120, 480}));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Labels]\nLaserXpos=-120\nLaserYpos=480\n"));
    }
    // Edited by hand: beyond the limits is the nearest limit, beyond 16 bits nothing.
    QVERIFY(settings.setValue(u"Labels", u"LaserXpos", u"-400"_s));
    // 40000 does not fit a signed 16-bit number, whose largest value is 32767, so it reads as 0
    // and not as the limit of 1000.
    QVERIFY(settings.setValue(u"Labels", u"LaserYpos", u"40000"_s));
    QCOMPARE(readLabelOffsets(settings), (LabelOffsets{-250, 0}));
}

T4E_TEST_APPLESS_MAIN(TestAlignmentChange)
#include "tst_alignmentchange.moc"
