/*
 * Checks the help pages, the window that shows them, and the small frame windows for web links and
 * program information. The catalog is asked directly for pages, links, index and search results,
 * and the window must then show the same answers. Before each test the shared globals point to an
 * empty settings folder and web addresses are caught in a list, so a test sets language and
 * settings first and creates or opens a window afterwards. The help window is shared between tests
 * and only hidden after each one, so its earlier state can carry over. The frame windows are
 * created afresh and read their texts and addresses from those settings.
 */
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/linksettings.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/frame/aboutwindow.h"
#include "widgets/frame/governmentguideswindow.h"
#include "widgets/frame/helpwindows.h"
#include "widgets/frame/internetgatewaywindow.h"
#include "widgets/services/help.h"
#include "widgets/services/helpcatalog.h"
#include "widgets/services/helpwindow.h"
#include "widgets/services/linklabel.h"
#include "widgets/services/webaddress.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using namespace Qt::StringLiterals;
using namespace t4e;

// Makes Language storable in a QVariant, which the test data columns and QFETCH of this type need.
Q_DECLARE_METATYPE(t4e::Language)

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, not just once for each function. A
    // function whose name ends in _data fills the rows of the test with the same name.
    void init();
    void cleanup();

    void everyTopicHasAPage_data();
    void everyTopicHasAPage();
    void shippedPagesAreTheTopicsAndTheContents();
    void everyLinkResolvesToAShippedPage();
    void topicSpellings_data();
    void topicSpellings();
    void openHelpTopicShowsThePage_data();
    void openHelpTopicShowsThePage();
    void unknownTopicShowsTheContents_data();
    void unknownTopicShowsTheContents();
    void linksInsidePagesNavigate();
    void oneSharedWindow();
    void menuEntriesShowTheirPanes();
    void indexHoldsEveryKeywordOfEveryPage();
    void indexFindsPagesByKeyword_data();
    void indexFindsPagesByKeyword();
    void indexKeywordOfSeveralPagesListsThem();
    void searchFindsPagesByAWordOfTheText_data();
    void searchFindsPagesByAWordOfTheText();
    void searchFromTheWindow();
    void frenchPages_data();
    void frenchPages();
    void frenchSearch_data();
    void frenchSearch();
    void helpFollowsTheInterfaceLanguage();
    void f1OpensTheTopicOfTheWindow();
    void f1InAnInnerWindowWinsOverTheOuterOne();
    void f1InASubWindowOfTheFrame();
    void topicCanBeTakenAway();
    void helpForAWidgetWithoutTopicShowsTheContents();

    void internetGatewayTexts_data();
    void internetGatewayTexts();
    void governmentGuidesTexts_data();
    void governmentGuidesTexts();
    void linksOpenTheirAddressInTheBrowser();
    void linkAddressesComeFromTheSettings_data();
    void linkAddressesComeFromTheSettings();
    void unusableAddressSettingsGiveTheDefault_data();
    void unusableAddressSettingsGiveTheDefault();
    void aboutTexts_data();
    void aboutTexts();
    void aboutTextsComeFromTheSettings();
    void legalButtonShowsTheNotice_data();
    void legalButtonShowsTheNotice();
    void closeButtonsCloseTheirSubWindow_data();
    void closeButtonsCloseTheirSubWindow();

private:
    void useSettings(Language language, int pemu);
    void writeSetting(QStringView section, QStringView key, const QString &value);

    // Folder of the settings file, replaced before each test so that keys written by one test do
    // not reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Addresses handed to the web address opener, in the order they were opened.
    QList<QUrl> m_opened;
};

namespace {

// The help topic of every window, as the windows name them.
const QStringList &topics()
{
    // The letter case counts: the tests compare these names exactly with what the catalog and the
    // window return, so "TAgging.htm" must stay spelled that way. A page added to the shipped help
    // has to be added here as well, or the comparison of shipped and expected pages fails.
    static const QStringList list = {
        u"Overview.htm"_s,        u"Datapath.htm"_s,         u"Transfer_data.htm"_s,
        u"Import_Old_Data.htm"_s, u"TAgging.htm"_s,          u"BrowseRecipients.htm"_s,
        u"BrowsePayers.htm"_s,    u"UpdatePayer.htm"_s,      u"BrowseEmployees.htm"_s,
        u"UpdateEmployee.htm"_s,  u"BrowseLookupCode.htm"_s, u"Operators.htm"_s,
        u"Transmitter.htm"_s,     u"Preferences.htm"_s,      u"Mailing_Labels.htm"_s,
        u"XML_Federal.htm"_s,     u"Alignment.htm"_s,        u"InternetGateways.htm"_s,
    };
    return list;
}

const HelpCatalog &catalog()
{
    // Called without a language, which the French tests use as the English side of their
    // comparisons.
    return HelpCatalog::shipped();
}

// Gives the shared help window only while it is visible. A window left hidden by an earlier test
// thus counts as none, and a test that gets a pointer knows its own call has shown the window.
HelpWindow *shownHelp()
{
    HelpWindow *window = HelpWindow::existing();
    return window && window->isVisible() ? window : nullptr;
}

QStringList contentsTreePages(const QTreeWidget *tree)
{
    QStringList pages;
    // The wildcard with the recursive flag reaches items on all levels of the tree, not only the
    // top ones.
    const QList<QTreeWidgetItem *> items = tree->findItems(u"*"_s, Qt::MatchWildcard | Qt::MatchRecursive);
    for (const QTreeWidgetItem *item : items) {
        const QString page = item->data(0, Qt::UserRole).toString();
        // Items without a page name in their user data, such as plain headings, are left out.
        if (!page.isEmpty())
            pages.append(page);
    }
    return pages;
}

} // namespace

void TestHelp::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_opened.clear();
    // The opener only records the address and reports success, so clicking a link in a test starts
    // no browser.
    setWebAddressOpener([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });
    // English and pemu 0 are the starting point; a test that needs something else calls
    // useSettings itself before it makes its window.
    useSettings(Language::English, 0);
}

void TestHelp::cleanup()
{
    // The opener captured this object, so it is removed rather than left installed after the test.
    setWebAddressOpener({});
    if (HelpWindow *window = HelpWindow::existing())
        window->hide();
}

// The windows' create functions take no arguments, so language, settings folder and pemu reach
// them through the shared globals. Calling this after a window has been made is too late for the
// texts checked here.
void TestHelp::useSettings(Language language, int pemu)
{
    // The globals hold the folder with its closing slash, which QTemporaryDir::path() does not
    // give.
    const QString folder = m_dir->path() + u'/';
    SharedGlobals::instance().update([&](Globals &g) {
        g.settingsDir = folder;
        g.languageIsFrench = language == Language::French;
        g.pemu = pemu;
    });
}

void TestHelp::writeSetting(QStringView section, QStringView key, const QString &value)
{
    // Uses the same file name that the tests read through their own IniFile. The file comes into
    // being with the first key written, so tests that write nothing run without one.
    IniFile settings(m_dir->filePath(u"Tilvo.ini"_s));
    QString error;
    // A failure here marks the test as failed but returns only from this helper; the calling test
    // goes on with its next line.
    QVERIFY2(settings.setValue(section, key, value, &error), qPrintable(error));
}

void TestHelp::everyTopicHasAPage_data()
{
    QTest::addColumn<QString>("topic");
    // Each topic is its own row, named after the page, so a failure names the page at fault.
    for (const QString &topic : topics())
        QTest::newRow(qPrintable(topic)) << topic;
}

void TestHelp::everyTopicHasAPage()
{
    QFETCH(QString, topic);
    QCOMPARE(catalog().resolve(topic), topic); // the file carries the topic's exact name
    QVERIFY(!catalog().title(topic).isEmpty());
    QVERIFY(!catalog().keywords(topic).isEmpty());
    // Real help, not a stub: a few paragraphs at least.
    QVERIFY2(catalog().plainText(topic).size() > 600, qPrintable(catalog().plainText(topic)));

    // The page has to be listed twice over: in the catalog's contents and in the tree that a
    // window builds from the catalog. A page missing from either could be opened by a program
    // window but not found by browsing.
    QStringList listed;
    for (const HelpCatalog::ContentsEntry &entry : catalog().contents())
        listed.append(entry.page);
    QVERIFY(listed.contains(topic));

    HelpWindow window(catalog());
    QVERIFY(contentsTreePages(window.contentsTree()).contains(topic));
}

void TestHelp::shippedPagesAreTheTopicsAndTheContents()
{
    QStringList expected = topics();
    expected.append(HelpCatalog::contentsPage.toString());
    // Both lists are sorted the same way, so the order in which the catalog gives its pages does
    // not matter. Comparing whole lists catches a missing page, an extra one and a duplicate.
    expected.sort(Qt::CaseInsensitive);
    QStringList shipped = catalog().pages();
    shipped.sort(Qt::CaseInsensitive);
    QCOMPARE(shipped, expected);
}

void TestHelp::everyLinkResolvesToAShippedPage()
{
    int links = 0;
    for (const QString &page : catalog().pages()) {
        for (const QString &target : catalog().links(page)) {
            ++links;
            // Read as a URL so that path() leaves out an anchor: "BrowsePayers.htm#buttons" is
            // resolved as "BrowsePayers.htm".
            const QUrl url(target);
            QVERIFY2(url.scheme().isEmpty(), qPrintable(page + u": "_s + target));
            QVERIFY2(!catalog().resolve(url.path()).isEmpty(), qPrintable(page + u": "_s + target));
            // Spelled as the file is, so that it also works where names have case.
            QCOMPARE(catalog().resolve(url.path()), url.path());
        }
    }
    // Guards the loops above, which would pass without checking anything if no links were found.
    QVERIFY(links > topics().size());
}

void TestHelp::topicSpellings_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page");
    // The first five rows are spellings that must lead to the page's exact name. The last three
    // must give an empty string; "Overview.html" shows that a different extension is not
    // corrected, while a missing one is filled in.
    QTest::newRow("without extension") << u"XML_Federal"_s << u"XML_Federal.htm"_s;
    QTest::newRow("other letter case") << u"tagging.HTM"_s << u"TAgging.htm"_s;
    QTest::newRow("anchor") << u"BrowsePayers.htm#buttons"_s << u"BrowsePayers.htm"_s;
    QTest::newRow("resource url") << u"qrc:/help/Alignment.htm"_s << u"Alignment.htm"_s;
    QTest::newRow("blanks") << u" Operators.htm "_s << u"Operators.htm"_s;
    QTest::newRow("unknown") << u"NoSuchTopic.htm"_s << QString();
    QTest::newRow("other extension") << u"Overview.html"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestHelp::topicSpellings()
{
    QFETCH(QString, topic);
    QFETCH(QString, page);
    QCOMPARE(catalog().resolve(topic), page);
}

void TestHelp::openHelpTopicShowsThePage_data()
{
    // Takes the same rows, so a new topic is covered by both tests.
    everyTopicHasAPage_data();
}

void TestHelp::openHelpTopicShowsThePage()
{
    QFETCH(QString, topic);
    openHelpTopic(topic);
    HelpWindow *window = shownHelp();
    QVERIFY(window);
    QCOMPARE(window->currentPage(), topic);
    const QString title = catalog().title(topic);
    // Only the end of the title is checked, since the window puts its own name in front of the
    // page's title.
    QVERIFY2(window->windowTitle().endsWith(title), qPrintable(window->windowTitle()));
    // The opening 40 characters of the catalog's text are enough to show that the browser has
    // loaded this page and not merely changed the title.
    QVERIFY(window->browser()->toPlainText().contains(catalog().plainText(topic).left(40)));
    // The contents follow the page shown.
    QVERIFY(window->contentsTree()->currentItem());
    QCOMPARE(window->contentsTree()->currentItem()->data(0, Qt::UserRole).toString(), topic);
}

void TestHelp::unknownTopicShowsTheContents_data()
{
    QTest::addColumn<QString>("topic");
    QTest::newRow("unknown") << u"NoSuchTopic.htm"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("folder only") << u"qrc:/help/"_s;
}

void TestHelp::unknownTopicShowsTheContents()
{
    QFETCH(QString, topic);
    // A known page comes first, so that the contents page shown afterwards is the effect of the
    // unusable topic and not simply what the window had before.
    openHelpTopic(u"Preferences.htm");
    openHelpTopic(topic);
    HelpWindow *window = shownHelp();
    QVERIFY(window);
    QCOMPARE(window->currentPage(), HelpCatalog::contentsPage.toString());
    QVERIFY(window->browser()->toPlainText().contains(u"Getting started"_s));
}

void TestHelp::linksInsidePagesNavigate()
{
    HelpWindow window(catalog());
    QVERIFY(window.showTopic(u"BrowsePayers.htm"));
    // The signal is sent directly, which follows a link without having to find its place on the
    // screen.
    emit window.browser()->anchorClicked(QUrl(u"UpdatePayer.htm"_s));
    QCOMPARE(window.currentPage(), u"UpdatePayer.htm"_s);
    emit window.browser()->anchorClicked(QUrl(u"Preferences.htm"_s));
    QCOMPARE(window.currentPage(), u"Preferences.htm"_s);
    // The history is BrowsePayers, UpdatePayer, Preferences, so one step back must give
    // UpdatePayer. The two clicks that follow must both leave that page showing.
    window.browser()->backward();
    QCOMPARE(window.currentPage(), u"UpdatePayer.htm"_s);
    // A link to nowhere leaves the page alone.
    emit window.browser()->anchorClicked(QUrl(u"Missing.htm"_s));
    QCOMPARE(window.currentPage(), u"UpdatePayer.htm"_s);
    // Web addresses go to the browser, not into the help window.
    emit window.browser()->anchorClicked(QUrl(u"https://www.canada.ca/en.html"_s));
    QCOMPARE(window.currentPage(), u"UpdatePayer.htm"_s);
    QCOMPARE(m_opened, QList<QUrl>{QUrl(u"https://www.canada.ca/en.html"_s)});
}

void TestHelp::oneSharedWindow()
{
    openHelpTopic(u"Operators.htm");
    // A QPointer turns null if its window is deleted. It therefore shows that closing only hides
    // the window, and that the next topic opens in the same object.
    const QPointer<HelpWindow> first = shownHelp();
    QVERIFY(first);
    first->close();
    QVERIFY(!first->isVisible());
    openHelpTopic(u"Transmitter.htm");
    QCOMPARE(shownHelp(), first.data());
    QCOMPARE(first->currentPage(), u"Transmitter.htm"_s);
}

void TestHelp::menuEntriesShowTheirPanes()
{
    openHelpTopic(u"Alignment.htm");
    // The panes are numbered 0 for contents, 1 for index and 2 for search. The order of the tabs
    // is part of what is checked.
    openHelpIndex();
    QVERIFY(shownHelp());
    QCOMPARE(shownHelp()->panes()->currentIndex(), 1);
    openHelpSearch();
    QCOMPARE(shownHelp()->panes()->currentIndex(), 2);
    // Going to the contents also changes the page, here from Alignment to the contents page.
    openHelpContents();
    QCOMPARE(shownHelp()->panes()->currentIndex(), 0);
    QCOMPARE(shownHelp()->currentPage(), HelpCatalog::contentsPage.toString());
}

void TestHelp::indexHoldsEveryKeywordOfEveryPage()
{
    const QList<HelpCatalog::IndexEntry> index = catalog().index();
    for (const QString &page : catalog().pages()) {
        QStringList keywords = catalog().keywords(page);
        // A page's title counts as a keyword too, so each page can be found in the index even
        // under its title alone.
        keywords.append(catalog().title(page));
        for (const QString &keyword : keywords) {
            const auto entry =
                std::find_if(index.cbegin(), index.cend(), [&](const HelpCatalog::IndexEntry &e) {
                    // Case is ignored because pages may spell the same keyword differently while
                    // the index keeps one entry for it. That entry must then list this page among
                    // its pages.
                    return e.keyword.compare(keyword, Qt::CaseInsensitive) == 0;
                });
            QVERIFY2(entry != index.cend(), qPrintable(keyword));
            QVERIFY2(entry->pages.contains(page), qPrintable(page + u": "_s + keyword));
        }
    }
    // Alphabetical, so that typing the first letters finds the place.
    for (qsizetype i = 1; i < index.size(); ++i)
        QVERIFY(index.at(i - 1).keyword.compare(index.at(i).keyword, Qt::CaseInsensitive) <= 0);
}

void TestHelp::indexFindsPagesByKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("current payer") << u"current payer"_s << u"BrowsePayers.htm"_s;
    QTest::newRow("random number") << u"random number"_s << u"XML_Federal.htm"_s;
    QTest::newRow("greenbar") << u"greenbar"_s << u"Preferences.htm"_s;
    QTest::newRow("Avery") << u"avery"_s << u"Mailing_Labels.htm"_s;
    // Typed only in part: the row is named after the whole keyword, and the letters given need
    // only be its beginning.
    QTest::newRow("social insurance number") << u"Social insurance"_s << u"UpdateEmployee.htm"_s;
    QTest::newRow("carry forward") << u"carry forward"_s << u"Import_Old_Data.htm"_s;
    QTest::newRow("flip") << u"flip"_s << u"TAgging.htm"_s;
}

void TestHelp::indexFindsPagesByKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QString, page);

    // The rows share one help window, so this call must also leave the filter ready for new text;
    // the letters of the previous row would otherwise stand before the ones typed here.
    openHelpIndex();
    HelpWindow *window = shownHelp();
    QVERIFY(window);
    QTest::keyClicks(window->indexFilter(), keyword);
    // Typing alone moves the selection to a match, without any page being opened yet.
    QTreeWidgetItem *current = window->indexTree()->currentItem();
    QVERIFY(current);
    QVERIFY(current->text(0).startsWith(keyword, Qt::CaseInsensitive));
    for (int i = 0; i < window->indexTree()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = window->indexTree()->topLevelItem(i);
        // The filter hides exactly those top-level keywords that do not begin with the typed text,
        // and looks only at the start, not inside the keyword.
        QCOMPARE(item->isHidden(), !item->text(0).startsWith(keyword, Qt::CaseInsensitive));
    }
    // Return opens the selected keyword's page directly, as each keyword here leads to one page.
    QTest::keyClick(window->indexFilter(), Qt::Key_Return);
    QCOMPARE(window->currentPage(), page);
}

void TestHelp::indexKeywordOfSeveralPagesListsThem()
{
    // Kept in a local variable because the iterator found below points into it and is used until
    // the end of the test.
    const QList<HelpCatalog::IndexEntry> index = catalog().index();
    const auto labels = std::find_if(index.cbegin(), index.cend(), [](const HelpCatalog::IndexEntry &e) {
        return e.keyword == u"labels"_s;
    });
    QVERIFY(labels != index.cend());
    // Compared as sets, so the order of the two pages is free.
    QCOMPARE(QSet<QString>(labels->pages.cbegin(), labels->pages.cend()),
             (QSet<QString>{u"Mailing_Labels.htm"_s, u"Alignment.htm"_s}));

    HelpWindow window(catalog());
    window.show();
    QTest::keyClicks(window.indexFilter(), u"labels"_s);
    // With two pages to choose from, the first Return only moves the selection from the keyword to
    // one of its child items. The second Return opens the page that item names.
    QTest::keyClick(window.indexFilter(), Qt::Key_Return);
    QTreeWidgetItem *current = window.indexTree()->currentItem();
    QVERIFY(current && current->parent());
    QCOMPARE(current->parent()->childCount(), 2);
    QCOMPARE(window.currentPage(), HelpCatalog::contentsPage.toString()); // nothing opened yet
    QTest::keyClick(window.indexFilter(), Qt::Key_Return);
    QCOMPARE(window.currentPage(), current->data(0, Qt::UserRole).toString());
    QVERIFY(labels->pages.contains(window.currentPage()));
}

void TestHelp::searchFindsPagesByAWordOfTheText_data()
{
    QTest::addColumn<QString>("query");
    // The pages listed are a minimum: others may be found as well. An empty list is stricter and
    // means that nothing at all may be found.
    QTest::addColumn<QStringList>("mustFind");
    QTest::newRow("one word") << u"cumulative"_s << QStringList{u"Alignment.htm"_s};
    QTest::newRow("word start") << u"diskett"_s << QStringList{u"InternetGateways.htm"_s};
    QTest::newRow("letter case") << u"REMITTANCE number"_s << QStringList{u"UpdatePayer.htm"_s};
    QTest::newRow("words on two pages") << u"Empty Datapath"_s << QStringList{u"Datapath.htm"_s};
    QTest::newRow("common word") << u"payer"_s
                                 << QStringList{u"BrowsePayers.htm"_s, u"UpdatePayer.htm"_s,
                                                u"TAgging.htm"_s};
    QTest::newRow("without accents") << u"francais"_s << QStringList{u"Overview.htm"_s};
    // Both words occur in the help, on different pages. Since a page must hold all words of the
    // query, nothing is found.
    QTest::newRow("no page has both") << u"greenbar diskette"_s << QStringList{};
    QTest::newRow("nothing") << u"zzqqxx"_s << QStringList{};
    QTest::newRow("empty") << u"  "_s << QStringList{};
}

void TestHelp::searchFindsPagesByAWordOfTheText()
{
    QFETCH(QString, query);
    QFETCH(QStringList, mustFind);
    const QStringList found = catalog().search(query);
    for (const QString &page : mustFind)
        QVERIFY2(found.contains(page), qPrintable(found.join(u' ')));
    if (mustFind.isEmpty())
        QVERIFY(found.isEmpty());
    // Every page found holds every word, and no page holding them all is missed.
    const QStringList words = query.simplified().split(u' ', Qt::SkipEmptyParts);
    for (const QString &page : catalog().pages()) {
        const QString text = catalog().title(page) + u' ' + catalog().plainText(page);
        const bool holdsAll =
            !words.isEmpty() && std::all_of(words.cbegin(), words.cend(), [&](const QString &word) {
                return text.contains(word, Qt::CaseInsensitive) ||
                       (word == u"francais"_s && text.contains(u"Français"_s));
            });
        QCOMPARE(found.contains(page), holdsAll);
    }
}

void TestHelp::searchFromTheWindow()
{
    openHelpSearch();
    HelpWindow *window = shownHelp();
    QVERIFY(window);
    QTest::keyClicks(window->searchEdit(), u"payer"_s);
    QTest::keyClick(window->searchEdit(), Qt::Key_Return);
    const QStringList found = catalog().search(u"payer"_s);
    QCOMPARE(window->searchResults()->count(), found.size());
    for (int row = 0; row < found.size(); ++row) {
        // Each row shows the page's title but carries its file name as user data, in the same
        // order as the catalog's result.
        QCOMPARE(window->searchResults()->item(row)->data(Qt::UserRole).toString(), found.at(row));
        QCOMPARE(window->searchResults()->item(row)->text(), catalog().title(found.at(row)));
    }
    // Searching opens the first result at once and selects the word found in its text. The
    // selection is put in small letters before comparing because the page may begin the word with
    // a capital.
    QCOMPARE(window->currentPage(), found.first());
    QCOMPARE(window->browser()->textCursor().selectedText().toLower(), u"payer"_s);
    // Choosing a result shows it.
    QListWidgetItem *last = window->searchResults()->item(found.size() - 1);
    // Sent as a signal, which stands for a double click or Return on the row.
    emit window->searchResults()->itemActivated(last);
    QCOMPARE(window->currentPage(), found.last());
    QCOMPARE(window->browser()->textCursor().selectedText().toLower(), u"payer"_s);

    window->search(u"zzqqxx"_s);
    // With nothing found the list holds one disabled row instead of being empty, so there is
    // something to read but nothing to choose.
    QCOMPARE(window->searchResults()->count(), 1);
    QVERIFY(!(window->searchResults()->item(0)->flags() & Qt::ItemIsEnabled));
}

void TestHelp::frenchPages_data()
{
    QTest::addColumn<QString>("page");
    // The rows come from the English pages, so a page that lacks its French counterpart fails by
    // name.
    for (const QString &page : catalog().pages())
        QTest::newRow(qPrintable(page)) << page;
}

// Every English page has its French page of the same name, with a title,
// keywords, text of its own, a place in the French contents, and links
// that resolve among the French pages.
void TestHelp::frenchPages()
{
    QFETCH(QString, page);
    const HelpCatalog &french = HelpCatalog::shipped(Language::French);
    QCOMPARE(french.resolve(page), page);
    QVERIFY(!french.title(page).isEmpty());
    // These two pages may carry the same title in both languages; for the others an equal title
    // would mean that it was left untranslated.
    QVERIFY(french.title(page) != catalog().title(page) || page == u"Preferences.htm"_s ||
            page == u"Operators.htm"_s);
    QVERIFY(!french.keywords(page).isEmpty());
    QVERIFY2(french.html(page).contains(u"<html lang=\"fr\">"_s), qPrintable(page));
    QVERIFY2(french.plainText(page).size() > 600, qPrintable(french.plainText(page)));
    QVERIFY2(french.plainText(page) != catalog().plainText(page), qPrintable(page));
    // The contents page is the list itself and so is not expected to be an entry in it.
    if (page != HelpCatalog::contentsPage) {
        QStringList listed;
        for (const HelpCatalog::ContentsEntry &entry : french.contents())
            listed.append(entry.page);
        QVERIFY(listed.contains(page));
    }
    for (const QString &target : french.links(page)) {
        const QUrl url(target);
        QVERIFY2(url.scheme().isEmpty(), qPrintable(page + u": "_s + target));
        QCOMPARE(french.resolve(url.path()), url.path());
    }
    // The same pages link to the same topics in both languages.
    QStringList english = catalog().links(page);
    QStringList inFrench = french.links(page);
    // Order and repeats are evened out, since a translated sentence may name the topics in another
    // order or link to one of them twice.
    english.sort();
    inFrench.sort();
    english.removeDuplicates();
    inFrench.removeDuplicates();
    QCOMPARE(inFrench, english);
}

void TestHelp::frenchSearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("mustFind");
    QTest::newRow("accented word") << u"prévisualiser"_s << QStringList{u"Preferences.htm"_s};
    // Accents are ignored when searching: "repertoire donnees" must find a page that writes these
    // words with their accents, and each word is looked for separately.
    QTest::newRow("without accents") << u"repertoire donnees"_s << QStringList{u"Datapath.htm"_s};
    QTest::newRow("word start") << u"bénéfici"_s
                                << QStringList{u"BrowseEmployees.htm"_s, u"BrowseRecipients.htm"_s};
    QTest::newRow("message title") << u"Trouble de chemin"_s << QStringList{u"Datapath.htm"_s};
    // Occurs in the English pages, so finding nothing shows that the French catalog searches only
    // its own text.
    QTest::newRow("an English-only word") << u"greenbar"_s << QStringList{};
}

void TestHelp::frenchSearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, mustFind);
    const QStringList found = HelpCatalog::shipped(Language::French).search(query);
    for (const QString &page : mustFind)
        QVERIFY2(found.contains(page), qPrintable(found.join(u' ')));
    if (mustFind.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u' ')));
}

// The help opened while the interface is French is the French help, in a
// window of French texts; back in English, the English one.
void TestHelp::helpFollowsTheInterfaceLanguage()
{
    // The language has to be set before help is opened, as it decides which window and catalog are
    // used.
    useSettings(Language::French, 0);
    openHelpTopic(u"Preferences.htm");
    const QPointer<HelpWindow> french = shownHelp();
    QVERIFY(french);
    QCOMPARE(french->language(), Language::French);
    QCOMPARE(french->windowTitle(), u"Aide T4E 2008 - Préférences"_s);
    QVERIFY(french->browser()->toPlainText().contains(u"La province par défaut est"_s));
    QCOMPARE(french->panes()->tabText(0), u"&Sommaire"_s);
    QCOMPARE(french->searchEdit()->placeholderText(), u"Mots à chercher"_s);
    french->search(u"répertoire"_s);
    QVERIFY(french->searchResults()->count() > 0);
    // The search has opened its first result, so the first row must bear the French title of the
    // page now showing.
    QCOMPARE(french->searchResults()->item(0)->text(),
             HelpCatalog::shipped(Language::French).title(french->currentPage()));
    // Hidden so that the French window, if it were still the one in use, could not pass for the
    // window opened next.
    french->hide();

    useSettings(Language::English, 0);
    openHelpTopic(u"Preferences.htm");
    HelpWindow *english = shownHelp();
    QVERIFY(english);
    // Holds whether the French window still exists or not: if it has been deleted, the QPointer
    // gives null, which differs from the English window.
    QVERIFY(english != french.data());
    QCOMPARE(english->windowTitle(), u"T4E 2008 Help - Preferences"_s);
    QVERIFY(english->browser()->toPlainText().contains(u"The default province is"_s));
    QCOMPARE(english->panes()->tabText(0), u"&Contents"_s);
}

void TestHelp::f1OpensTheTopicOfTheWindow()
{
    QWidget form;
    auto *entry = new QLineEdit(&form);
    // The topic is set on the form and not on the entry, so F1 in the entry has to find it through
    // the entry's parent.
    setHelpTopic(&form, u"Preferences.htm");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_F1);
    QVERIFY(shownHelp());
    QCOMPARE(shownHelp()->currentPage(), u"Preferences.htm"_s);
    QCOMPARE(helpTopicOf(entry), u"Preferences.htm"_s);
}

void TestHelp::f1InAnInnerWindowWinsOverTheOuterOne()
{
    QWidget frame;
    auto *frameEntry = new QLineEdit(&frame);
    auto *list = new QWidget(&frame);
    auto *listEntry = new QLineEdit(list);
    list->move(0, 40);
    // Both the frame and the widget inside it have a topic. The search for a topic starts at the
    // widget that got the key and stops at the first one found, so the inner topic hides the outer
    // one only for keys pressed within it.
    setHelpTopic(&frame, u"Overview.htm");
    setHelpTopic(list, u"BrowsePayers.htm");
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QTest::keyClick(listEntry, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"BrowsePayers.htm"_s);
    QTest::keyClick(frameEntry, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"Overview.htm"_s);
    // Pressing F1 on the inner widget itself uses its own topic, not just those of the widgets
    // above it. It also leaves BrowsePayers showing as the known state for the next key.
    QTest::keyClick(list, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"BrowsePayers.htm"_s);
    // Other keys are left to the window.
    QTest::keyClick(frameEntry, Qt::Key_F2);
    QCOMPARE(shownHelp()->currentPage(), u"BrowsePayers.htm"_s);
}

void TestHelp::f1InASubWindowOfTheFrame()
{
    QWidget frame;
    auto *area = new QMdiArea(&frame);
    auto *layout = new QVBoxLayout(&frame);
    layout->addWidget(area);
    // Made without a parent, because addSubWindow puts it into a sub-window that becomes its
    // parent and owner.
    auto *list = new QWidget;
    auto *entry = new QLineEdit(list);
    setHelpTopic(&frame, u"Overview.htm");
    setHelpTopic(list, u"BrowseEmployees.htm");
    QMdiSubWindow *sub = area->addSubWindow(list);
    frame.show();
    sub->show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    // The sub-window between the list and the frame has no topic set here, and the list's own
    // topic is reached before it anyway. The area has none either, so F1 there goes on up to the
    // frame.
    QTest::keyClick(entry, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"BrowseEmployees.htm"_s);
    QTest::keyClick(area, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"Overview.htm"_s);
}

void TestHelp::topicCanBeTakenAway()
{
    QWidget form;
    auto *entry = new QLineEdit(&form);
    setHelpTopic(&form, u"Operators.htm");
    // An empty topic removes the one set before. The form then behaves as if it had none.
    setHelpTopic(&form, {});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Gives the help window a known page. F1 without any topic must leave it showing, whereas
    // openHelpFor on such a widget turns to the contents.
    openHelpTopic(u"Alignment.htm");
    QTest::keyClick(entry, Qt::Key_F1);
    QCOMPARE(shownHelp()->currentPage(), u"Alignment.htm"_s);
    QVERIFY(helpTopicOf(entry).isEmpty());
}

void TestHelp::helpForAWidgetWithoutTopicShowsTheContents()
{
    QWidget outer;
    auto *inner = new QWidget(&outer);
    openHelpTopic(u"Alignment.htm");
    // Nothing is set on the inner widget or its parent yet, so the contents come up. Once the
    // parent has a topic, the same call finds it from the inner widget.
    openHelpFor(inner);
    QCOMPARE(shownHelp()->currentPage(), HelpCatalog::contentsPage.toString());
    setHelpTopic(&outer, u"Transmitter.htm");
    openHelpFor(inner);
    QCOMPARE(shownHelp()->currentPage(), u"Transmitter.htm"_s);
}

void TestHelp::internetGatewayTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("close");
    QTest::newRow("English") << Language::English << u"InternetGateway"_s
                             << u"To file via the internet, go here"_s << u"Canada Revenue Agency"_s
                             << u"Close"_s;
    QTest::newRow("French") << Language::French << u"Passerelle Internet"_s
                            << u"Pour déposer via l'internet, allez ici"_s << u"Fédéral"_s << u"&Fermer"_s;
}

void TestHelp::internetGatewayTexts()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, link);
    QFETCH(QString, close);
    useSettings(language, 0);
    // The create function gives a plain QWidget that the test has to delete. The cast that follows
    // checks that it is the expected window and opens the way to its parts.
    std::unique_ptr<QWidget> made(createInternetGatewayWindow());
    auto *window = qobject_cast<InternetGatewayWindow *>(made.get());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->promptLabel()->text(), prompt);
    QCOMPARE(window->authorityLink()->caption(), link);
    // The label's text is rich text around the caption, so the caption must be compared in its
    // escaped form; the French "é" and an ampersand are handled by the same call.
    QVERIFY(window->authorityLink()->text().contains(link.toHtmlEscaped()));
    QCOMPARE(window->authorityLink()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window->closeButton()->text(), close);
    // No settings file has been written for this test, so the link must carry the built-in address
    // of the current language.
    QCOMPARE(window->authorityLink()->url(), defaultWebLinkAddress(WebLink::InternetGateway, language));
    QCOMPARE(helpTopicOf(window), u"InternetGateways.htm"_s);
}

void TestHelp::governmentGuidesTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("English") << Language::English;
    QTest::newRow("French") << Language::French;
}

void TestHelp::governmentGuidesTexts()
{
    QFETCH(Language, language);
    useSettings(language, 0);
    std::unique_ptr<QWidget> made(createGovernmentGuidesWindow());
    auto *window = qobject_cast<GovernmentGuidesWindow *>(made.get());
    QVERIFY(window);
    // The window's texts are the same in both languages; the pages follow the language.
    QCOMPARE(window->windowTitle(), u"Internet Guides"_s);
    QCOMPARE(window->internetFilingLink()->caption(), u"T4E Internet Filing"_s);
    QCOMPARE(window->disketteFilingLink()->caption(), u"T4E Diskette Filing"_s);
    QCOMPARE(window->closeButton()->text(), u"Close"_s);
    QCOMPARE(window->internetFilingLink()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window->disketteFilingLink()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(window->internetFilingLink()->url(),
             defaultWebLinkAddress(WebLink::InternetFilingGuide, language));
    QCOMPARE(window->disketteFilingLink()->url(),
             defaultWebLinkAddress(WebLink::DisketteFilingGuide, language));

    // Checks the built-in addresses themselves: the language shows in the path, and the two
    // languages must not share one address, or a window in French could open an English page
    // unnoticed.
    const Language other = language == Language::French ? Language::English : Language::French;
    for (const WebLink link : {WebLink::InternetFilingGuide, WebLink::DisketteFilingGuide}) {
        const QUrl url = defaultWebLinkAddress(link, language);
        QCOMPARE(url.scheme(), u"https"_s);
        QCOMPARE(url.host(), u"www.canada.ca"_s);
        QVERIFY(url.path().startsWith(language == Language::French ? u"/fr/"_s : u"/en/"_s));
        QVERIFY(url != defaultWebLinkAddress(link, other));
    }
}

void TestHelp::linksOpenTheirAddressInTheBrowser()
{
    // Made directly with a language and a settings file, so here the shared globals play no part.
    GovernmentGuidesWindow window(Language::English, IniFile(m_dir->filePath(u"Tilvo.ini"_s)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.disketteFilingLink(), Qt::LeftButton);
    QCOMPARE(m_opened, QList<QUrl>{window.disketteFilingLink()->url()});
    // The link can be used without a mouse: with the focus on it, Space opens it like a click. The
    // list of addresses grows through the test, so the size tells which actions opened something.
    window.internetFilingLink()->setFocus();
    QTest::keyClick(window.internetFilingLink(), Qt::Key_Space);
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened.last(), window.internetFilingLink()->url());
    // The right button opens nothing.
    QTest::mouseClick(window.internetFilingLink(), Qt::RightButton);
    QCOMPARE(m_opened.size(), 2);
}

void TestHelp::linkAddressesComeFromTheSettings_data()
{
    governmentGuidesTexts_data();
}

void TestHelp::linkAddressesComeFromTheSettings()
{
    QFETCH(Language, language);
    // Address keys end in the language, as in InternetFilingGuideFR. The addresses carry the same
    // ending and a different word for each link, so a mix-up of keys shows in the address opened.
    const QString suffix = language == Language::French ? u"FR"_s : u"EN"_s;
    const QString otherSuffix = language == Language::French ? u"EN"_s : u"FR"_s;
    const QUrl internet(u"https://www.canada.ca/internet-"_s + suffix);
    const QUrl diskette(u"https://www.canada.ca/diskette-"_s + suffix);
    const QUrl gateway(u"https://www.canada.ca/gateway-"_s + suffix);
    writeSetting(u"Links", u"InternetFilingGuide"_s + suffix, internet.toString());
    writeSetting(u"Links", u"DisketteFilingGuide"_s + suffix, diskette.toString());
    writeSetting(u"Links", u"InternetGateway"_s + suffix, gateway.toString());
    // The other language's keys must not be taken.
    writeSetting(u"Links", u"InternetGateway"_s + otherSuffix, u"https://www.canada.ca/wrong"_s);
    // Comes after the keys are written and before the windows are made, so both windows find the
    // finished file.
    useSettings(language, 0);

    std::unique_ptr<QWidget> guidesMade(createGovernmentGuidesWindow());
    std::unique_ptr<QWidget> gatewayMade(createInternetGatewayWindow());
    auto *guides = qobject_cast<GovernmentGuidesWindow *>(guidesMade.get());
    auto *gatewayWindow = qobject_cast<InternetGatewayWindow *>(gatewayMade.get());
    QVERIFY(guides && gatewayWindow);
    guides->show();
    gatewayWindow->show();
    QTest::mouseClick(guides->internetFilingLink(), Qt::LeftButton);
    QTest::mouseClick(guides->disketteFilingLink(), Qt::LeftButton);
    QTest::mouseClick(gatewayWindow->authorityLink(), Qt::LeftButton);
    // The addresses are compared in the order of the three clicks, which ties each one to its
    // link.
    QCOMPARE(m_opened, (QList<QUrl>{internet, diskette, gateway}));
}

void TestHelp::unusableAddressSettingsGiveTheDefault_data()
{
    QTest::addColumn<QString>("value");
    // Each row is a value that cannot serve as a web address: plain words, a scheme other than
    // that of a web page, a file on the computer, and a scheme without a host.
    QTest::newRow("not an address") << u"see the agency's site"_s;
    QTest::newRow("other scheme") << u"ftp://www.canada.ca/file"_s;
    QTest::newRow("local file") << u"file:///etc/passwd"_s;
    QTest::newRow("no host") << u"https://"_s;
}

void TestHelp::unusableAddressSettingsGiveTheDefault()
{
    QFETCH(QString, value);
    writeSetting(u"Links", u"InternetGatewayEN", value);
    // Opened only after the value has been written, so that the lookup meets the unusable value
    // and not a missing key. The result must be the same as if the key had not been there.
    const IniFile settings(m_dir->filePath(u"Tilvo.ini"_s));
    QCOMPARE(webLinkAddress(settings, WebLink::InternetGateway, Language::English),
             defaultWebLinkAddress(WebLink::InternetGateway, Language::English));
}

void TestHelp::aboutTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("pemu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("byLine");
    QTest::addColumn<QString>("contactKey");
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("close");
    // With pemu 0 the window names the maker and the MakerContact setting, with 1 the distributor
    // and DistributorContact. Title and buttons depend on the language alone.
    QTest::newRow("English") << Language::English << 0 << u"About T4E 2008"_s
                             << u"Made by the T4E 2008 developers"_s << u"MakerContact"_s << u"&Legal"_s
                             << u"Close"_s;
    QTest::newRow("French") << Language::French << 0 << u"À propos de T4E 2008"_s
                            << u"Réalisé par les développeurs de T4E 2008"_s << u"MakerContact"_s
                            << u"Mentions &légales"_s << u"&Fermer"_s;
    QTest::newRow("English, distributor")
        << Language::English << 1 << u"About T4E 2008"_s << u"Distributed by your distributor"_s
        << u"DistributorContact"_s << u"&Legal"_s << u"Close"_s;
    QTest::newRow("French, distributor")
        << Language::French << 1 << u"À propos de T4E 2008"_s << u"Distribué par votre distributeur"_s
        << u"DistributorContact"_s << u"Mentions &légales"_s << u"&Fermer"_s;
}

void TestHelp::aboutTexts()
{
    QFETCH(Language, language);
    QFETCH(int, pemu);
    QFETCH(QString, title);
    QFETCH(QString, byLine);
    QFETCH(QString, contactKey);
    QFETCH(QString, legal);
    QFETCH(QString, close);
    useSettings(language, pemu);
    std::unique_ptr<QWidget> made(createAboutWindow());
    auto *window = qobject_cast<AboutWindow *>(made.get());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    // The whole text is one label with line breaks, so it is split to compare complete lines; a
    // line with anything extra in it would not match.
    const QStringList lines = window->textLabel()->text().split(u'\n');
    QCOMPARE(lines.first(), u"T4E 2008"_s);
    // The macro must expand to a plain string literal, because QStringLiteral works only on one.
    QVERIFY(lines.contains(u"Version "_s + QStringLiteral(T4E_EXPECTED_VERSION)));
    QVERIFY(lines.contains(byLine));
    // The contact is a placeholder that names its setting, and only the variant's.
    const QString text = window->textLabel()->text();
    QVERIFY(text.contains(contactKey));
    // Looks at the whole text this time, so the other variant's key would be noticed even in the
    // middle of a line.
    QVERIFY(!text.contains(contactKey == u"MakerContact"_s ? u"DistributorContact"_s : u"MakerContact"_s));
    QCOMPARE(window->legalButton()->text(), legal);
    QCOMPARE(window->closeButton()->text(), close);
}

void TestHelp::aboutTextsComeFromTheSettings()
{
    writeSetting(u"About", u"MakerEN", u"Office Tools Co-op"_s);
    // The bar separates lines: the address and the mail address must appear as two lines of the
    // window. Names have a key for each language, while a contact has one key for both.
    writeSetting(u"About", u"MakerContact", u"12 Main Street, Moncton|support@example.org"_s);
    writeSetting(u"About", u"DistributorFR", u"Diffusion Laurentides"_s);
    writeSetting(u"About", u"DistributorContact", u"1-800-555-0199"_s);

    useSettings(Language::English, 0);
    std::unique_ptr<QWidget> maker(createAboutWindow());
    QStringList lines = qobject_cast<AboutWindow *>(maker.get())->textLabel()->text().split(u'\n');
    QVERIFY(lines.contains(u"Made by Office Tools Co-op"_s));
    QVERIFY(lines.contains(u"12 Main Street, Moncton"_s));
    QVERIFY(lines.contains(u"support@example.org"_s));
    QVERIFY(!lines.contains(u"1-800-555-0199"_s));

    // A second window is made after the change to French and pemu 1, from the same file. It must
    // take the distributor's keys and leave out the maker's, though both are present.
    useSettings(Language::French, 1);
    std::unique_ptr<QWidget> distributor(createAboutWindow());
    lines = qobject_cast<AboutWindow *>(distributor.get())->textLabel()->text().split(u'\n');
    QVERIFY(lines.contains(u"Distribué par Diffusion Laurentides"_s));
    QVERIFY(lines.contains(u"1-800-555-0199"_s));
    QVERIFY(!lines.contains(u"support@example.org"_s));
}

void TestHelp::legalButtonShowsTheNotice_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("English, built in")
        << Language::English << QString() << u"Legal notice"_s << u"without any warranty"_s;
    QTest::newRow("French, built in")
        << Language::French << QString() << u"Mentions légales"_s << u"sans aucune garantie"_s;
    // The bar stays in the notice as written, unlike in a contact, where it starts a new line.
    QTest::newRow("English, from the settings") << Language::English << u"Our own terms.|Second line."_s
                                                << u"Legal notice"_s << u"Our own terms.|Second line."_s;
}

void TestHelp::legalButtonShowsTheNotice()
{
    QFETCH(Language, language);
    QFETCH(QString, setting);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // An empty value means that no key is written at all, which is how the built-in notice is
    // reached.
    if (!setting.isEmpty())
        writeSetting(u"About", language == Language::French ? u"LegalFR" : u"LegalEN", setting);
    useSettings(language, 0);
    // Has to exist before the click: it receives the message instead of a box on the screen that
    // would wait for an answer, and keeps title, text and buttons for the checks.
    test::RecordingPresenter presenter;
    std::unique_ptr<QWidget> made(createAboutWindow());
    auto *window = qobject_cast<AboutWindow *>(made.get());
    QVERIFY(window);
    window->show();
    QTest::mouseClick(window->legalButton(), Qt::LeftButton);
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown.first().title, title);
    QVERIFY2(presenter.shown.first().text.contains(text), qPrintable(presenter.shown.first().text));
    QCOMPARE(presenter.shown.first().buttons, QList<MessageButton>{MessageButton::Ok});
    // Reading the notice must not close the window it was opened from.
    QVERIFY(window->isVisible());
}

void TestHelp::closeButtonsCloseTheirSubWindow_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("government guides") << 0;
    QTest::newRow("internet gateway") << 1;
    QTest::newRow("about") << 2;
}

void TestHelp::closeButtonsCloseTheirSubWindow()
{
    QFETCH(int, which);
    // Makes a new window on each call. The test needs two of them, as the first one goes to the
    // sub-window.
    const auto make = [which]() -> QWidget * {
        switch (which) {
        case 0:
            return createGovernmentGuidesWindow();
        case 1:
            return createInternetGatewayWindow();
        default:
            return createAboutWindow();
        }
    };
    const auto closeButton = [](QWidget *window) -> QPushButton * {
        if (auto *guides = qobject_cast<GovernmentGuidesWindow *>(window))
            return guides->closeButton();
        if (auto *gateway = qobject_cast<InternetGatewayWindow *>(window))
            return gateway->closeButton();
        // The cast needs no check for null, as make() gives one of three kinds of window and the
        // other two have been ruled out above.
        return qobject_cast<AboutWindow *>(window)->closeButton();
    };

    // Inside the frame: the sub-window goes.
    QMdiArea area;
    // The sub-window may be deleted by closing it, which would leave an ordinary pointer dangling.
    // The QPointer then becomes null, and the check below accepts either that or a window that is
    // merely hidden.
    QPointer<QMdiSubWindow> sub = area.addSubWindow(make());
    area.show();
    sub->show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The button belongs to the window inside, yet the click must close the sub-window around it,
    // or an empty frame would stay in the area.
    QTest::mouseClick(closeButton(sub->widget()), Qt::LeftButton);
    QVERIFY(!sub || !sub->isVisible());

    // On its own: the window itself closes.
    std::unique_ptr<QWidget> alone(make());
    alone->show();
    QVERIFY(QTest::qWaitForWindowExposed(alone.get()));
    QTest::mouseClick(closeButton(alone.get()), Qt::LeftButton);
    QVERIFY(!alone->isVisible());
}

// The test class is declared in this source file, so its moc output is included right after this
// line.
T4E_TEST_MAIN(TestHelp)
#include "tst_help.moc"
