/*
 * Builds a window around one HelpCatalog, with three panes on the left to choose a page and a text
 * browser on the right to show it. The contents tree, the index, the search results and the links
 * between pages all end in showTopic(), the one place that calls setSource(). The browser's
 * sourceChanged signal then runs pageShown(), which brings the window title and the contents
 * selection to the new page, so Back and Forward keep them in step too. Shared windows are held
 * per language and deleted by a post routine of the application.
 */
#include "widgets/services/helpwindow.h"

#include "core/session/globals.h"
#include "widgets/services/helpcatalog.h"
#include "widgets/services/webaddress.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The trees and the result list keep a page's file name under this role. Where it is unset it
// reads as an empty string, which tells headings and keywords of several pages from items that
// open a page.
constexpr int PageRole = Qt::UserRole;

// One window per language: the French pages in a window of French texts.
QPointer<HelpWindow> &sharedWindow(Language language)
{
    // A QPointer turns null when its window is deleted elsewhere: shared() then makes a new one,
    // and deleteSharedWindow() has nothing left to delete twice.
    static QPointer<HelpWindow> windows[2];
    return windows[language == Language::French ? 1 : 0];
}

// Widgets must go before the application object; Qt calls its post
// routines at the start of the application's destructor.
void deleteSharedWindow()
{
    delete sharedWindow(Language::English).data();
    delete sharedWindow(Language::French).data();
}

} // namespace

// The catalogue is kept by reference and must outlive the window. The steps depend on their order:
// the trees are filled and the signals connected before the first showTopic(), so that pageShown()
// already runs for the contents page and finds its entry.
HelpWindow::HelpWindow(const HelpCatalog &catalog, Language language, QWidget *parent)
    : QWidget(parent), m_catalog(catalog), m_language(language)
{
    const bool french = language == Language::French;
    const auto text = [french](const QString &english, const QString &inFrench) {
        return french ? inFrench : english;
    };
    // Kept apart from the window title because pageShown() builds each title anew from it.
    m_titleBase = text(u"T4E 2008 Help"_s, u"Aide T4E 2008"_s);
    setWindowTitle(m_titleBase);
    setObjectName(u"HelpWindow"_s);

    // The order of the addTab() calls fixes the pane numbers: showContents() uses 0, showIndex()
    // 1, and showSearch() and search() 2. Widgets made here without a parent get one when they are
    // added to a tab, layout or splitter.
    m_panes = new QTabWidget;

    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_panes->addTab(m_contents, text(u"&Contents"_s, u"&Sommaire"_s));

    auto *indexPane = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPane);
    m_indexFilter = new QLineEdit;
    m_indexFilter->setPlaceholderText(
        text(u"Type the first letters of a keyword"_s, u"Tapez les premières lettres d'un mot clé"_s));
    m_index = new QTreeWidget;
    m_index->setHeaderHidden(true);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_index);
    m_panes->addTab(indexPane, text(u"&Index"_s, u"&Index"_s));

    auto *searchPane = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPane);
    auto *searchRow = new QHBoxLayout;
    m_searchEdit = new QLineEdit;
    m_searchEdit->setPlaceholderText(text(u"Words to find"_s, u"Mots à chercher"_s));
    auto *searchButton = new QPushButton(text(u"&Search"_s, u"&Chercher"_s));
    searchRow->addWidget(m_searchEdit);
    searchRow->addWidget(searchButton);
    m_searchResults = new QListWidget;
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_searchResults);
    m_panes->addTab(searchPane, text(u"Searc&h"_s, u"Rec&herche"_s));

    auto *pagePane = new QWidget;
    auto *pageLayout = new QVBoxLayout(pagePane);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    auto *back = new QToolButton;
    back->setText(text(u"&Back"_s, u"&Précédent"_s));
    auto *forward = new QToolButton;
    forward->setText(text(u"&Forward"_s, u"&Suivant"_s));
    auto *home = new QToolButton;
    home->setText(text(u"C&ontents page"_s, u"Page du s&ommaire"_s));
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();
    m_browser = new QTextBrowser;
    // With this off the browser only reports a click through anchorClicked and does not navigate;
    // openLink() decides where the link leads.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    pageLayout->addLayout(buttons);
    pageLayout->addWidget(m_browser);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_panes);
    splitter->addWidget(pagePane);
    // Extra width goes to the page, not to the panes.
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(860, 600);

    fillContents();
    fillIndex();

    // There is no history yet; from here on the browser's backwardAvailable and forwardAvailable
    // signals switch the buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(home, &QToolButton::clicked, this, [this] { showTopic(HelpCatalog::contentsPage); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::pageShown);

    // One double click can bring both itemClicked and itemActivated. The second call does no harm,
    // as showTopic() does not load a page again that is already shown.
    const auto openItemPage = [this](QTreeWidgetItem *item) {
        const QString page = item ? item->data(0, PageRole).toString() : QString();
        if (!page.isEmpty())
            showTopic(page);
    };
    connect(m_contents, &QTreeWidget::itemActivated, this, openItemPage);
    connect(m_contents, &QTreeWidget::itemClicked, this, openItemPage);
    connect(m_indexFilter, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    // Enter in the filter opens the current item, which filterIndex() has set to the first match.
    connect(m_indexFilter, &QLineEdit::returnPressed, this,
            [this] { openIndexItem(m_index->currentItem()); });
    connect(m_index, &QTreeWidget::itemActivated, this, &HelpWindow::openIndexItem);
    connect(searchButton, &QPushButton::clicked, this, [this] { search(m_searchEdit->text()); });
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] { search(m_searchEdit->text()); });
    const auto openResult = [this](QListWidgetItem *item) {
        showTopic(item->data(PageRole).toString());
        markSearchWords();
    };
    connect(m_searchResults, &QListWidget::itemActivated, this, openResult);
    connect(m_searchResults, &QListWidget::itemClicked, this, openResult);

    showTopic(HelpCatalog::contentsPage);
}

HelpWindow *HelpWindow::shared()
{
    // The language is read at each call, so after a change of language the next request gets
    // another window, while the earlier one stays alive.
    const Language language = globals().language();
    QPointer<HelpWindow> &window = sharedWindow(language);
    if (!window) {
        // Registered once only: the routine covers both languages and reads the pointers when it
        // runs, so it also finds windows made later.
        static bool cleanupInstalled = false;
        if (!cleanupInstalled) {
            qAddPostRoutine(deleteSharedWindow);
            cleanupInstalled = true;
        }
        window = new HelpWindow(HelpCatalog::shipped(language), language);
    }
    return window;
}

HelpWindow *HelpWindow::existing()
{
    return sharedWindow(globals().language());
}

bool HelpWindow::showTopic(QStringView topic)
{
    const QString page = m_catalog.resolve(topic);
    if (page.isEmpty()) {
        showTopic(HelpCatalog::contentsPage);
        return false;
    }
    QUrl url(m_catalog.url(page));
    // resolve() drops the anchor, so it is taken from the topic itself: "overview#print" resolves
    // to "Overview.htm" and gets the fragment "print".
    const qsizetype hash = topic.indexOf(u'#');
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1).toString());
    // Nothing is loaded when the page is already shown, but the title and the contents selection
    // are still set, since the user may have moved to another entry meanwhile.
    if (m_browser->source() == url)
        pageShown(url);
    else
        m_browser->setSource(url);
    return true;
}

void HelpWindow::showContents()
{
    m_panes->setCurrentIndex(0);
    showTopic(HelpCatalog::contentsPage);
    m_contents->setFocus();
}

void HelpWindow::showIndex()
{
    // The old text is selected, so that typing replaces it.
    m_panes->setCurrentIndex(1);
    m_indexFilter->setFocus();
    m_indexFilter->selectAll();
}

void HelpWindow::showSearch()
{
    m_panes->setCurrentIndex(2);
    m_searchEdit->setFocus();
    m_searchEdit->selectAll();
}

void HelpWindow::search(const QString &query)
{
    m_panes->setCurrentIndex(2);
    // markSearchWords() reads the words from this field, also when a result is clicked later, so a
    // query passed in by a caller has to be put here.
    if (m_searchEdit->text() != query)
        m_searchEdit->setText(query);
    m_searchResults->clear();
    const QStringList pages = m_catalog.search(query);
    for (const QString &page : pages) {
        auto *item = new QListWidgetItem(m_catalog.title(page), m_searchResults);
        item->setData(PageRole, page);
    }
    if (pages.isEmpty()) {
        auto *item = new QListWidgetItem(u"No page holds all these words."_s, m_searchResults);
        // Without flags the line is a mere notice that cannot be selected. The browser keeps the
        // page it was showing.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    m_searchResults->setCurrentRow(0);
    // The page must be loaded first, because markSearchWords() looks in the browser's current
    // document.
    showTopic(pages.first());
    markSearchWords();
}

void HelpWindow::markSearchWords()
{
    // The first place of the first word searched for is selected, so that the eye finds it.
    const QStringList words = m_searchEdit->text().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    // For "print page" only "print" is looked for, and it may be found inside a longer word. The
    // catalogue also ignores accents and searches titles, so a page it found may have no such
    // place in its document; then nothing is selected.
    const QTextCursor found = m_browser->document()->find(words.first());
    if (found.isNull())
        return;
    m_browser->setTextCursor(found);
    m_browser->ensureCursorVisible();
}

QString HelpWindow::currentPage() const
{
    // fileName() leaves out the fragment, so a page shown at an anchor gives the same name as the
    // page alone.
    return m_catalog.resolve(m_browser->source().fileName());
}

// Turns the flat list into a tree of two levels: heading A, pages 1 and 2, heading B, page 3 gives
// A with 1 and 2 below it, and B with 3. Pages before the first heading stand at the top level.
void HelpWindow::fillContents()
{
    QTreeWidgetItem *heading = nullptr;
    for (const HelpCatalog::ContentsEntry &entry : m_catalog.contents()) {
        if (entry.page.isEmpty()) {
            heading = new QTreeWidgetItem(m_contents, {entry.text});
            // Enabled but not selectable: a heading has no page to show.
            heading->setFlags(Qt::ItemIsEnabled);
            continue;
        }
        auto *item = heading ? new QTreeWidgetItem(heading, {entry.text})
                             : new QTreeWidgetItem(m_contents, {entry.text});
        item->setData(0, PageRole, entry.page);
    }
    m_contents->expandAll();
}

void HelpWindow::fillIndex()
{
    for (const HelpCatalog::IndexEntry &entry : m_catalog.index()) {
        auto *item = new QTreeWidgetItem(m_index, {entry.keyword});
        // A keyword of one page opens it directly. With several, the keyword itself gets no page
        // and its children carry them, which openIndexItem() relies on.
        if (entry.pages.size() == 1) {
            item->setData(0, PageRole, entry.pages.first());
            continue;
        }
        for (const QString &page : entry.pages) {
            auto *child = new QTreeWidgetItem(item, {m_catalog.title(page)});
            child->setData(0, PageRole, page);
        }
    }
}

void HelpWindow::filterIndex(const QString &text)
{
    const QString wanted = text.trimmed();
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < m_index->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_index->topLevelItem(i);
        // Only keywords are compared, not the page titles below them: "pr" keeps "Printing" and
        // hides "Reprint". An empty filter matches every keyword and so shows the whole index
        // again.
        const bool shown = item->text(0).startsWith(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    if (first)
        m_index->setCurrentItem(first);
}

void HelpWindow::openIndexItem(QTreeWidgetItem *item)
{
    // The filter's Enter key passes currentItem(), which is null while no item is current.
    if (!item)
        return;
    const QString page = item->data(0, PageRole).toString();
    if (!page.isEmpty()) {
        showTopic(page);
        return;
    }
    // A keyword of several pages opens into their list.
    item->setExpanded(true);
    // The first page becomes current, so a second Enter in the filter opens it.
    if (item->childCount() > 0)
        m_index->setCurrentItem(item->child(0));
}

// Web and mail addresses go to openWebAddress(), and links to help pages go to showTopic() with
// their anchor. A link to a page the catalogue does not know does nothing, whereas showTopic()
// would jump to the contents page.
void HelpWindow::openLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s) {
        openWebAddress(url);
        return;
    }
    const QString page = m_catalog.resolve(url.fileName());
    // A link of only "#part" names no file; it scrolls within the page shown.
    if (page.isEmpty() && url.path().isEmpty() && url.hasFragment()) {
        m_browser->scrollToAnchor(url.fragment());
        return;
    }
    if (!page.isEmpty())
        showTopic(url.hasFragment() ? page + u'#' + url.fragment() : page);
}

void HelpWindow::pageShown(const QUrl &url)
{
    // The browser tells before source() has changed.
    const QString page = m_catalog.resolve(url.fileName());
    const QString title = m_catalog.title(page);
    setWindowTitle(title.isEmpty() ? m_titleBase : m_titleBase + u" - "_s + title);
    // Follow the page in the contents without moving the focus.
    const QList<QTreeWidgetItem *> items =
        m_contents->findItems(u"*"_s, Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : items) {
        // When a page is listed more than once, its first entry is selected.
        if (item->data(0, PageRole).toString() == page) {
            // Listeners of the tree must not take this selection for a choice of the user.
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(item);
            break;
        }
    }
}

} // namespace t4e
