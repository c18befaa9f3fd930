/*
 * Tests the lookup browse, a window that lists the rows of one topic of the lookup file. It is
 * opened either directly with createLookupBrowse or through chooseLookupRow, which runs the window
 * until it ends and returns the chosen row or nothing. The direct tests create the window, call
 * start() and then read its model, pager, tabs and buttons. The chooser tests first hand
 * whenBrowseOpens an action that will work the window, because chooseLookupRow does not return
 * before the window has ended.
 */
#include "core/forms/browsepager.h"
#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "recordsfixture.h"
#include "support/testmain.h"
#include "widgets/records/lookupbrowse.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/help.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Lets a QVariant hold a Language, which is how addColumn and QFETCH pass it from a data row to
// the test. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(t4e::Language)

namespace {

QStringList headers(BrowseWindow &browse)
{
    QStringList texts;
    for (int section = 0; section < browse.model().columnCount(); ++section)
        texts << browse.model().headerData(section, Qt::Horizontal).toString();
    return texts;
}

QStringList tabTexts(BrowseWindow &browse)
{
    QStringList texts;
    for (int i = 0; i < browse.tabBar()->count(); ++i)
        texts << browse.tabBar()->tabText(i);
    return texts;
}

QString buttonText(BrowseWindow &browse, BrowseButton which)
{
    // A window may lack a button. The empty text then makes the comparison fail, where reading
    // through the null pointer would crash.
    QPushButton *button = browse.button(which);
    return button ? button->text() : QString();
}

// Code -> id of every row of a topic.
QMap<QString, qint64> codesOf(RecordFile &lookup, qint64 topicNumber)
{
    // Keyed by code, so a code that occurred twice in the topic would keep just the later id. At
    // most 1000 rows are read.
    QMap<QString, qint64> codes;
    for (const Record &row :
         lookup.page({.key = lookup.layout().key(u"Key_Code"), .range = {topicNumber}, .limit = 1000}))
        codes.insert(row.clippedText(loo::ABBREVIATION), row.number(loo::AUTOINC));
    return codes;
}

} // namespace

class TestLookupBrowse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void browseByCodeTexts_data();
    void browseByCodeTexts();
    void browseByDescriptionTexts_data();
    void browseByDescriptionTexts();
    void tabsChooseTheOrderAndTheLocator();
    void escapeClosesCancelled();
    void selectEndsCompletedWithTheRow();
    void chooserStartsAtTheTypedText();
    void chooserEscapeGivesNothing();
    void eachOpeningSetsItsTopic();
    void frenchNamesAfterTheSwitch();
    void emptyTopicShowsAnEmptyList();

private:
    // These three depend on each other in this order: the store takes its locations from the
    // started program, and m_lookup comes from the store. init() builds them in that order and
    // cleanup() drops them in reverse.
    std::unique_ptr<test::StartedProgram> m_program;
    std::unique_ptr<RecordStore> m_store;
    RecordFile *m_lookup = nullptr;
};

// QTest calls this before each test function and, for a test with data, before each row, so the
// English and the French row each get a StartedProgram and a RecordStore of their own.
void TestLookupBrowse::init()
{
    m_program = std::make_unique<test::StartedProgram>();
    QVERIFY(m_program->ok);
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
    m_lookup = m_store->open(FileLabel::Lookup);
    QVERIFY(m_lookup);
}

void TestLookupBrowse::cleanup()
{
    m_lookup = nullptr;
    m_store.reset();
    m_program.reset();
}

void TestLookupBrowse::browseByCodeTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("close");
    QTest::newRow("English") << Language::English << u"Browse Lookup File"_s
                             << QStringList{u"Abbreviation"_s, u"Description"_s}
                             << QStringList{u"Abbreviation"_s, u"Description"_s} << u"&Select"_s
                             << u"Close"_s;
    QTest::newRow("French") << Language::French << u"Parcourez le fichier Lookup"_s
                            << QStringList{u"Abréviation"_s, u"Description"_s}
                            << QStringList{u"&Abréviation"_s, u"&Description"_s} << u"&Sélectionner"_s
                            << u"&Fermer"_s;
}

void TestLookupBrowse::browseByCodeTexts()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, tabs);
    QFETCH(QString, select);
    QFETCH(QString, close);

    // The flag is set before the window is created, so that the window finds it. m_lookup stays
    // the file that init() opened; the texts differ between the two data rows, while the row
    // checks at the end are the same for both.
    SharedGlobals::instance().update(
        [language](Globals &g) { g.languageIsFrench = language == Language::French; });
    std::unique_ptr<BrowseWindow> browse(
        createLookupBrowse(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState));
    browse->start();
    QCOMPARE(browse->windowTitle(), title);
    QCOMPARE(headers(*browse), columns);
    QCOMPARE(browse->model().columnAt(0).width, 4);
    QCOMPARE(browse->model().columnAt(1).width, 35);
    QCOMPARE(tabTexts(*browse), tabs);
    // The window has not been shown in this test, so isVisible() would be false whatever the tab
    // bar does. isHidden() tells whether the bar itself was hidden.
    QVERIFY(!browse->tabBar()->isHidden());
    QCOMPARE(browse->tabBar()->currentIndex(), 0);
    QCOMPARE(buttonText(*browse, BrowseButton::Select), select);
    QCOMPARE(buttonText(*browse, BrowseButton::Close), close);
    // button() returns null for a button the window does not have. This browse is for choosing a
    // row, so the three buttons that edit must be missing and not merely disabled.
    QVERIFY(!browse->button(BrowseButton::Insert));
    QVERIFY(!browse->button(BrowseButton::Change));
    QVERIFY(!browse->button(BrowseButton::Delete));
    QCOMPARE(helpTopicOf(browse.get()), u"BrowseLookupCode.htm"_s);

    // Code order within the topic.
    QCOMPARE(browse->pager().key().name, u"Key_Code");
    QCOMPARE(browse->pager().range(), QVariantList{topic::ProvinceOrState});
    const QList<Record> &rows = browse->pager().records();
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.front().clippedText(loo::ABBREVIATION), u"AB"_s);
    for (const Record &row : rows)
        QCOMPARE(row.number(loo::TOPIC), topic::ProvinceOrState);
    // The comparison is strict, so two rows with the same code on this page would fail as well as
    // two in the wrong order.
    for (qsizetype i = 1; i < rows.size(); ++i)
        QVERIFY(rows[i - 1].clippedText(loo::ABBREVIATION) < rows[i].clippedText(loo::ABBREVIATION));
}

void TestLookupBrowse::browseByDescriptionTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("close");
    QTest::newRow("English") << Language::English << u"Browse Lookup File"_s << u"&Select"_s << u"Close"_s;
    QTest::newRow("French") << Language::French << u"Parcourez le fichier Lookup"_s << u"&Sélectionner"_s
                            << u"&Fermer"_s;
}

void TestLookupBrowse::browseByDescriptionTexts()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, select);
    QFETCH(QString, close);

    SharedGlobals::instance().update(
        [language](Globals &g) { g.languageIsFrench = language == Language::French; });
    std::unique_ptr<BrowseWindow> browse(
        createLookupBrowse(LookupBrowse::ByDescription, *m_lookup, topic::Country));
    browse->start();
    QCOMPARE(browse->windowTitle(), title);
    QCOMPARE(headers(*browse), QStringList{u"Description"_s});
    QCOMPARE(browse->model().columnAt(0).width, 35);
    // This kind has a single order, so there is one tab and nothing to switch to. The pager still
    // sorts by that tab's key, as the Key_Desc check below shows.
    QCOMPARE(browse->tabBar()->count(), 1);
    QVERIFY(browse->tabBar()->isHidden()); // no tabs
    QCOMPARE(buttonText(*browse, BrowseButton::Select), select);
    QCOMPARE(buttonText(*browse, BrowseButton::Close), close);
    QCOMPARE(browse->pager().key().name, u"Key_Desc");
    QCOMPARE(browse->pager().range(), QVariantList{topic::Country});
    for (const Record &row : browse->pager().records())
        QCOMPARE(row.number(loo::TOPIC), topic::Country);
}

void TestLookupBrowse::tabsChooseTheOrderAndTheLocator()
{
    std::unique_ptr<BrowseWindow> browse(
        createLookupBrowse(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState));
    browse->resize(500, 400);
    browse->show();
    QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
    browse->start();

    // The first tab: the locator searches the code.
    browse->locator()->setFocus();
    QTest::keyClicks(browse->locator(), u"ON"_s);
    QVERIFY(browse->pager().currentRecord());
    QCOMPARE(browse->pager().currentRecord()->clippedText(loo::ABBREVIATION), u"ON"_s);

    // The second: description order, the locator on the description.
    browse->tabBar()->setCurrentIndex(1);
    QCOMPARE(browse->pager().key().name, u"Key_Desc");
    browse->locator()->setFocus();
    // The text holds a space, which has to go into the search like a letter. The row reached is
    // then checked by both its fields, NY and New York.
    QTest::keyClicks(browse->locator(), u"New Y"_s);
    QVERIFY(browse->pager().currentRecord());
    QCOMPARE(browse->pager().currentRecord()->clippedText(loo::ABBREVIATION), u"NY"_s);
    QCOMPARE(browse->pager().currentRecord()->clippedText(loo::DESC), u"New York"_s);
}

void TestLookupBrowse::escapeClosesCancelled()
{
    // Escape is tried with the focus in the list and then in the locator after a letter was typed,
    // since an edit field with text in it could take the key for itself.
    for (bool inLocator : {false, true}) {
        std::unique_ptr<BrowseWindow> browse(
            createLookupBrowse(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState));
        QSignalSpy finished(browse.get(), &BrowseWindow::finished);
        browse->show();
        // Waits for an active window, not just an exposed one: setFocus() gives a widget the
        // keyboard focus only while its window is active.
        QVERIFY(QTest::qWaitForWindowActive(browse.get()));
        browse->start();
        // The cast gives both branches of the conditional one common type, a pointer to QWidget.
        QWidget *target = inLocator ? static_cast<QWidget *>(browse->locator()) : browse->list();
        target->setFocus();
        if (inLocator)
            QTest::keyClicks(browse->locator(), u"Q"_s);
        QTest::keyClick(target, Qt::Key_Escape);
        QCOMPARE(finished.size(), 1);
        // The signal's first argument tells how the browse ended: false for cancelled, true for
        // completed.
        QCOMPARE(finished[0][0].toBool(), false);
        QVERIFY(!browse->selected());
        QVERIFY(!browse->isVisible());
    }
}

void TestLookupBrowse::selectEndsCompletedWithTheRow()
{
    // Has to come before chooseLookupRow, which runs the window and returns only after it has
    // ended. The flag behind seen is checked afterwards; it shows that the action really ran and
    // that the result came from it.
    const auto seen = test::whenBrowseOpens([](BrowseWindow *browse) {
        browse->locator()->setFocus();
        QTest::keyClicks(browse->locator(), u"NU"_s);
        QTest::mouseClick(browse->button(BrowseButton::Select), Qt::LeftButton);
    });
    const std::optional<Record> chosen =
        chooseLookupRow(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, {}, nullptr);
    QVERIFY(*seen);
    QVERIFY(chosen);
    QCOMPARE(chosen->clippedText(loo::ABBREVIATION), u"NU"_s);
    // The id belongs to the row and not to its place in the list, so it can be given here as a
    // fixed number.
    QCOMPARE(chosen->number(loo::AUTOINC), qint64(189));
    QCOMPARE(chosen->number(loo::TOPIC), topic::ProvinceOrState);

    // Enter on the list does the same.
    const auto again = test::whenBrowseOpens([](BrowseWindow *browse) {
        // No key moves the highlight first, so Enter takes the row the browse opened on, the first
        // in code order: AB.
        browse->list()->setFocus();
        QTest::keyClick(browse->list(), Qt::Key_Return);
    });
    const std::optional<Record> first =
        chooseLookupRow(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, {}, nullptr);
    QVERIFY(*again);
    QVERIFY(first);
    QCOMPARE(first->clippedText(loo::ABBREVIATION), u"AB"_s);
}

void TestLookupBrowse::chooserStartsAtTheTypedText()
{
    // The window is gone when chooseLookupRow returns, so the action copies the texts into these
    // while it is still open, before Select ends it.
    QString highlighted;
    QString located;
    const auto seen = test::whenBrowseOpens([&](BrowseWindow *browse) {
        located = browse->locator()->text();
        if (const Record *record = browse->pager().currentRecord())
            highlighted = record->clippedText(loo::DESC);
        browse->trigger(BrowseButton::Select);
    });
    // The typed text goes into the locator on opening and moves the highlight at once: Fran leads
    // to France, and Select without any further key returns the row with the code FRA.
    const std::optional<Record> chosen =
        chooseLookupRow(LookupBrowse::ByDescription, *m_lookup, topic::Country, u"Fran"_s, nullptr);
    QVERIFY(*seen);
    QCOMPARE(located, u"Fran"_s);
    QCOMPARE(highlighted, u"France"_s);
    QVERIFY(chosen);
    QCOMPARE(chosen->clippedText(loo::ABBREVIATION), u"FRA"_s);
}

void TestLookupBrowse::chooserEscapeGivesNothing()
{
    bool closedByEscape = false;
    const auto seen = test::whenBrowseOpens(
        [&closedByEscape](BrowseWindow *browse) { closedByEscape = test::pressEscape(browse); });
    // The start text ON is the code of an existing row, so there is a row that could be returned
    // by mistake. Escape must still give nothing.
    const std::optional<Record> chosen =
        chooseLookupRow(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, u"ON"_s, nullptr);
    QVERIFY(*seen);
    QVERIFY(closedByEscape);
    QVERIFY(!chosen);
    // The browse is gone with its loop.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<BrowseWindow *>(widget));
}

void TestLookupBrowse::eachOpeningSetsItsTopic()
{
    // A province browse first, closed without a choice ...
    QList<qint64> provinceTopics;
    const auto province = test::whenBrowseOpens([&](BrowseWindow *browse) {
        for (const Record &row : browse->pager().records())
            provinceTopics << row.number(loo::TOPIC);
        browse->trigger(BrowseButton::Close);
    });
    // The call inside the check is what runs the browse; the negation then verifies that Close
    // gives no row.
    QVERIFY(!chooseLookupRow(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, {}, nullptr));
    QVERIFY(*province);
    // all_of is true for an empty list, so emptiness has to be ruled out before it.
    QVERIFY(!provinceTopics.isEmpty());
    QVERIFY(std::all_of(provinceTopics.begin(), provinceTopics.end(),
                        [](qint64 t) { return t == topic::ProvinceOrState; }));

    // ... then a country browse shows countries only, to its last page.
    QList<qint64> countryTopics;
    QVariantList range;
    const auto country = test::whenBrowseOpens([&](BrowseWindow *browse) {
        range = browse->pager().range();
        for (const Record &row : browse->pager().records())
            countryTopics << row.number(loo::TOPIC);
        // The last page is where a range without an upper end would show, as rows of a following
        // topic would come after the last country.
        browse->pager().last();
        for (const Record &row : browse->pager().records())
            countryTopics << row.number(loo::TOPIC);
        browse->trigger(BrowseButton::Close);
    });
    QVERIFY(!chooseLookupRow(LookupBrowse::ByDescription, *m_lookup, topic::Country, {}, nullptr));
    QVERIFY(*country);
    QCOMPARE(range, QVariantList{topic::Country});
    QVERIFY(!countryTopics.isEmpty());
    QVERIFY(std::all_of(countryTopics.begin(), countryTopics.end(),
                        [](qint64 t) { return t == topic::Country; }));
}

void TestLookupBrowse::frenchNamesAfterTheSwitch()
{
    // Read before the switch and compared as a whole below, so every code must lead to the same id
    // in both files.
    const QMap<QString, qint64> englishCodes = codesOf(*m_lookup, topic::ProvinceOrState);
    QCOMPARE(switchLanguage().language, Language::French);
    QCOMPARE(globals().lookupFileName, u"French.TPS"_s);

    // A window opened after the switch: the French file and texts.
    RecordStore store(currentStoreLocations());
    // Opened from a second store while m_store still has the English file open, so that the two
    // can be compared at the end of the test.
    RecordFile *french = store.open(FileLabel::Lookup);
    QVERIFY(french);
    QCOMPARE(codesOf(*french, topic::ProvinceOrState), englishCodes);

    std::unique_ptr<BrowseWindow> browse(
        createLookupBrowse(LookupBrowse::ByCode, *french, topic::ProvinceOrState));
    browse->resize(500, 400);
    browse->show();
    QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
    browse->start();
    QCOMPARE(browse->windowTitle(), u"Parcourez le fichier Lookup"_s);
    // The extra parentheses are needed: QCOMPARE is a macro, and the preprocessor would take the
    // comma between the braces for the start of another argument.
    QCOMPARE(tabTexts(*browse), (QStringList{u"&Abréviation"_s, u"&Description"_s}));
    browse->locator()->setFocus();
    QTest::keyClicks(browse->locator(), u"QC"_s);
    const Record *quebec = browse->pager().currentRecord();
    QVERIFY(quebec);
    QCOMPARE(quebec->number(loo::AUTOINC), lookupid::Quebec);
    QCOMPARE(quebec->clippedText(loo::DESC), u"Québec"_s);
    // The pager's current index is used as the model's row number, so the model must show the
    // records of the page in the same order.
    const int row = browse->pager().current();
    QCOMPARE(browse->model().data(browse->model().index(row, 0)).toString().trimmed(), u"QC"_s);
    QCOMPARE(browse->model().data(browse->model().index(row, 1)).toString().trimmed(), u"Québec"_s);

    // The English file still says Quebec, with the same id.
    QCOMPARE(m_lookup->fetchNumber(lookupid::Quebec)->clippedText(loo::DESC), u"Quebec"_s);
}

void TestLookupBrowse::emptyTopicShowsAnEmptyList()
{
    // No rows are expected under topic 99. An empty list is not an error: nothing is selectable,
    // and no message appears.
    std::unique_ptr<BrowseWindow> browse(createLookupBrowse(LookupBrowse::ByCode, *m_lookup, 99));
    browse->start();
    QCOMPARE(browse->model().rowCount(), 0);
    QVERIFY(!browse->button(BrowseButton::Select)->isEnabled());
    QVERIFY(m_program->presenter->shown.isEmpty());
}

T4E_TEST_MAIN(TestLookupBrowse)
#include "tst_lookupbrowse.moc"
