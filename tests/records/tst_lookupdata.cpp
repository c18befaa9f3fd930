/*
 * Checks the contents of the shipped lookup files and not the windows that use them. The English
 * and the French file must hold the same rows under the same ids, and certain rows, lists and code
 * sets must read as given here. The tests get their records from rows(), which opens a store on
 * the shipped directory for the language asked for. If the file does not open, rows() returns an
 * empty list, and the expected counts and texts then fail.
 */
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The lookup files the build ships, read as the program reads them.
class TestLookupData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bothLanguagesCarryTheSameRows();
    void fixedRows_data();
    void fixedRows();
    void listTopicsInChoiceOrder_data();
    void listTopicsInChoiceOrder();
    void provincesAndStates();

private:
    QList<Record> rows(Language language, const QVariantList &range = {});
    test::RecordingPresenter m_presenter;
};

void TestLookupData::initTestCase()
{
    // When initTestCase fails QTest runs none of the tests, so a missing file is reported once and
    // not as a series of wrong contents.
    QVERIFY(QFile::exists(QStringLiteral(T4E_SHIPPED_PATH) + u"/English.TPS"_s));
}

QList<Record> TestLookupData::rows(Language language, const QVariantList &range)
{
    StoreLocations locations;
    locations.programDir = QStringLiteral(T4E_SHIPPED_PATH) + u'/';
    locations.lookupFileName = language == Language::French ? u"French.TPS"_s : u"English.TPS"_s;
    RecordStore store([locations] { return locations; });
    RecordFile *lookup = store.open(FileLabel::Lookup);
    if (!lookup)
        return {};
    // Without a range the whole file is read in id order, which lets two languages be compared row
    // by row. With a topic as the range, the rows come in the order of their codes.
    const KeyDef *key =
        range.isEmpty() ? lookup->layout().key(u"KeyAutoInc") : lookup->layout().key(u"Key_Code");
    // The store ends with this call, so callers work on the returned records alone. The high limit
    // brings all rows in one page.
    return lookup->page({.key = key, .range = range, .limit = 100000});
}

void TestLookupData::bothLanguagesCarryTheSameRows()
{
    const QList<Record> english = rows(Language::English);
    const QList<Record> french = rows(Language::French);
    QVERIFY(english.size() > 300);
    // Has to hold before the loop, which uses one index for both lists.
    QCOMPARE(french.size(), english.size());
    int differentNames = 0;
    for (qsizetype i = 0; i < english.size(); ++i) {
        QCOMPARE(french[i].number(loo::AUTOINC), english[i].number(loo::AUTOINC));
        QCOMPARE(french[i].number(loo::TOPIC), english[i].number(loo::TOPIC));
        QCOMPARE(french[i].text(loo::ABBREVIATION), english[i].text(loo::ABBREVIATION));
        QVERIFY(!english[i].clippedText(loo::DESC).isEmpty());
        QVERIFY(!french[i].clippedText(loo::DESC).isEmpty());
        // Adds 1 for a row whose names differ. Some are the same in both languages, such as
        // Canada, so the total is checked and not each row.
        differentNames += english[i].text(loo::DESC) != french[i].text(loo::DESC);
    }
    QVERIFY(differentNames > 100); // the French file really is in French
    QVERIFY(m_presenter.shown.isEmpty());
}

void TestLookupData::fixedRows_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("topic");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("USA") << qint64(1) << qint64(1) << u"USA"_s << u"United States"_s << u"États-Unis"_s;
    QTest::newRow("CAN") << qint64(4) << qint64(1) << u"CAN"_s << u"Canada"_s << u"Canada"_s;
    QTest::newRow("BC") << qint64(183) << qint64(4) << u"BC"_s << u"British Columbia"_s
                        << u"Colombie-Britannique"_s;
    QTest::newRow("QC") << qint64(190) << qint64(4) << u"QC"_s << u"Quebec"_s << u"Québec"_s;
    QTest::newRow("box 14") << qint64(500) << qint64(27) << u"14"_s << u"Total benefits paid"_s
                            << u"Total des prestations versées"_s;
    QTest::newRow("box 36") << qint64(513) << qint64(27) << u"36"_s << u"Provincial parental insurance"_s
                            << u"Assurance parentale provinciale"_s;
}

void TestLookupData::fixedRows()
{
    QFETCH(qint64, id);
    QFETCH(qint64, topic);
    QFETCH(QString, code);
    QFETCH(QString, english);
    QFETCH(QString, french);
    for (Language language : {Language::English, Language::French}) {
        const QList<Record> all = rows(language);
        // The row is looked up by its id, so the test does not depend on its position in the file.
        const auto it = std::find_if(all.begin(), all.end(),
                                     [id](const Record &r) { return r.number(loo::AUTOINC) == id; });
        QVERIFY(it != all.end());
        QCOMPARE(it->number(loo::TOPIC), topic);
        QCOMPARE(it->clippedText(loo::ABBREVIATION), code);
        QCOMPARE(it->clippedText(loo::DESC), language == Language::French ? french : english);
    }
}

void TestLookupData::listTopicsInChoiceOrder_data()
{
    QTest::addColumn<qint64>("topic");
    QTest::addColumn<QString>("choices");
    QTest::newRow("language") << qint64(7) << u"English|French"_s;
    QTest::newRow("summary type") << qint64(9) << u"Original|Additional|Amended"_s;
    QTest::newRow("federal data type") << qint64(13) << u"Original|Test|Replacement"_s;
    // The same three names as in topic 13 but in another order, so the position of a choice
    // matters as much as its text.
    QTest::newRow("Quebec data type") << qint64(14) << u"Original|Replacement|Test"_s;
    QTest::newRow("federal transmitter type") << qint64(15) << u"Self|Others|Software|Vendor"_s;
    QTest::newRow("Quebec transmitter type") << qint64(16) << u"You|Others|Both"_s;
    QTest::newRow("Quebec slip source") << qint64(17) << u"RevQue|Third party|Tilvo|Combo"_s;
}

void TestLookupData::listTopicsInChoiceOrder()
{
    QFETCH(qint64, topic);
    QFETCH(QString, choices);
    QStringList english;
    for (const Record &r : rows(Language::English, {topic}))
        english << r.clippedText(loo::DESC);
    QCOMPARE(english.join(u'|'), choices);
    // Of the French list just the length is compared here; that its ids, topics and codes match is
    // checked in bothLanguagesCarryTheSameRows().
    QCOMPARE(rows(Language::French, {topic}).size(), english.size());
}

void TestLookupData::provincesAndStates()
{
    QStringList provinces;
    for (const Record &r : rows(Language::English, {qint64(2)}))
        provinces << r.clippedText(loo::ABBREVIATION);
    QCOMPARE(provinces, (QStringList{u"AB"_s, u"BC"_s, u"MB"_s, u"NB"_s, u"NL"_s, u"NS"_s, u"NT"_s, u"NU"_s,
                                     u"ON"_s, u"PE"_s, u"QC"_s, u"SK"_s, u"YT"_s}));
    QStringList accepted;
    for (const Record &r : rows(Language::English, {qint64(4)}))
        accepted << r.clippedText(loo::ABBREVIATION);
    for (const QString &code : provinces + QStringList{u"NY"_s, u"CA"_s, u"DC"_s, u"PR"_s, u"ZZ"_s})
        QVERIFY2(accepted.contains(code), qPrintable(code));
    // Topic 4 has to be as long as topics 2 and 3 together plus one more row. With the 13
    // provinces checked above, topic 3 must be 14 rows shorter than topic 4.
    QCOMPARE(rows(Language::English, {qint64(3)}).size(), accepted.size() - provinces.size() - 1);
    QCOMPARE(rows(Language::English, {qint64(10)}).size(), 4);
    QCOMPARE(rows(Language::English, {qint64(27)}).size(), 14);
}

T4E_TEST_GUILESS_MAIN(TestLookupData)
#include "tst_lookupdata.moc"
