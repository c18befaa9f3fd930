/*
 * Tests the check of nine-digit SINs and that of remittance numbers, which hold such a nine-digit
 * number followed by four account digits. A RecordingPresenter, built before the checked call,
 * catches the message that a refused number brings, so both the result and what the user would see
 * are compared. Each test takes its rows from the _data slot of the same name.
 */
#include "core/base/messageservice.h"
#include "core/records/identifiers.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestIdentifiers : public QObject
{
    Q_OBJECT

private slots:
    void sin_data();
    void sin();
    void remittanceNumber_data();
    void remittanceNumber();
};

void TestIdentifiers::sin_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("valid");
    // The cast matters: QTest compares the type of a value with that of its column, and a plain 0
    // would be an int.
    QTest::newRow("zero: not known") << qint64(0) << true;
    QTest::newRow("ones, check digit 8") << qint64(111111118) << true;
    QTest::newRow("ones, check digit 9") << qint64(111111119) << false;
    // 046454286 satisfies the mod-10 rule, but a first digit 0 makes it a
    // number of eight digits.
    QTest::newRow("first digit zero") << qint64(46454286) << false;
    QTest::newRow("eight digits") << qint64(12345678) << false;
    QTest::newRow("negative") << qint64(-111111118) << false;
    // The second, fourth, sixth and eighth digits double to 4, 8, 12 and 16, whose digits add up
    // to 22; the others, 1, 3, 5, 7 and 2, give 18. The total of 40 divides by 10.
    QTest::newRow("doubling carries") << qint64(123456782) << true;
    QTest::newRow("all nines but check") << qint64(999999998) << true;
    QTest::newRow("ten digits") << qint64(1111111118) << false;
}

void TestIdentifiers::sin()
{
    QFETCH(qint64, number);
    QFETCH(bool, valid);
    test::RecordingPresenter presenter;
    QCOMPARE(isValidSin(number), valid);
    QCOMPARE(checkSinNumber(number), valid);
    if (valid) {
        QVERIFY(presenter.shown.isEmpty());
        return;
    }
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown[0].title, u"SIN and GST validation"_s);
    QCOMPARE(presenter.shown[0].text, u"This number is not valid.|Use zero if you can't correct it."_s);
    QCOMPARE(presenter.shown[0].icon, MessageIcon::Information);

    // The same English message while the interface is French.
    MessageService::instance().installTable(Language::French);
    checkSinNumber(number);
    // Put back before the comparison, as the service is shared and the next row expects English.
    MessageService::instance().installTable(Language::English);
    QCOMPARE(presenter.shown[1].text, presenter.shown[0].text);
}

void TestIdentifiers::remittanceNumber_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("valid");
    QTest::newRow("zero") << qint64(0) << true;
    QTest::newRow("valid business number, account 0001") << qint64(1234567820001) << true;
    QTest::newRow("valid business number, account 9999") << qint64(1234567829999) << true;
    QTest::newRow("invalid business number") << qint64(1234567810001) << false;
    // Without the last four digits 12345678 is left, one digit short.
    QTest::newRow("short business number") << qint64(123456780001) << false;
}

void TestIdentifiers::remittanceNumber()
{
    QFETCH(qint64, number);
    QFETCH(bool, valid);
    test::RecordingPresenter presenter;
    QCOMPARE(checkRemittanceNumber(number), valid);
    QCOMPARE(presenter.shown.size(), valid ? 0 : 1);
}

T4E_TEST_APPLESS_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
