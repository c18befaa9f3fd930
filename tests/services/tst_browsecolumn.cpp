/*
 * Checks how a browse column turns one field of a record into the text of a list cell. Each row
 * names a field, a picture and the expected text and side; the test fills one payer, builds a
 * column from the row and compares its text, alignment, title and width.
 */
#include "core/base/picture.h"
#include "core/forms/browsecolumn.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestBrowseColumn : public QObject
{
    Q_OBJECT

private slots:
    void fieldThroughAPicture_data();
    void fieldThroughAPicture();
};

void TestBrowseColumn::fieldThroughAPicture_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("right"); // aligned right

    // The name has 8 characters, so a 12 wide picture adds four blanks and the next row's 4 wide
    // one cuts it to "Acme".
    QTest::newRow("text, padded") << int(pyr::SLIPNAME_01) << u"@s12"_s << u"Acme Ltd    "_s << false;
    QTest::newRow("text, cut") << int(pyr::SLIPNAME_01) << u"@s4"_s << u"Acme"_s << false;
    QTest::newRow("count") << int(pyr::NUMBERONFILE) << u"@n6"_s << u"   417"_s << true;
    QTest::newRow("amount") << int(pyr::REMITTANCE_T4) << u"@n13.2"_s << u"     1,234.56"_s << true;
    QTest::newRow("pattern") << int(pyr::CONTACTPHONE) << u"@P(###) ###-####P"_s << u"(604) 555-0199"_s
                             << true;
    // The test never sets this field, so it counts as zero and the cell is four blanks.
    QTest::newRow("blank when zero") << int(pyr::CONTACTPHONEEXTN) << u"@P####PB"_s << u"    "_s << true;
}

void TestBrowseColumn::fieldThroughAPicture()
{
    QFETCH(int, field);
    QFETCH(QString, picture);
    QFETCH(QString, shown);
    QFETCH(bool, right);

    Record payer(layoutOf(FileLabel::Payer));
    payer.setText(pyr::SLIPNAME_01, u"Acme Ltd"_s);
    payer.setNumber(pyr::NUMBERONFILE, 417);
    // 123456 cents is 1,234.56, eight characters, so the 13 wide picture puts five blanks in
    // front.
    payer.setAmount(pyr::REMITTANCE_T4, Money::fromCents(123456));
    payer.setNumber(pyr::CONTACTPHONE, 6045550199);

    const BrowseColumn column = BrowseColumn::field({u"Heading"_s, u"Titre"_s}, field, picture, 7);
    QCOMPARE(column.text(payer), shown);
    QCOMPARE(column.alignment, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QCOMPARE(column.title.in(Language::French), u"Titre"_s);
    QCOMPARE(column.width, 7);
}

T4E_TEST_GUILESS_MAIN(TestBrowseColumn)
#include "tst_browsecolumn.moc"
