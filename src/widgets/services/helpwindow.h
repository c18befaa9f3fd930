#pragma once

#include "core/base/language.h"

#include <QStringView>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace t4e {

class HelpCatalog;

// The help window: the pages on the right, and on the left the contents,
// the keyword index and the full-text search, in the language of its pages.
// The program shows one shared window per interface language (shared());
// every help request reuses the one of the language of that moment.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(const HelpCatalog &catalog, Language language = Language::English,
                        QWidget *parent = nullptr);

    // The shared window of the interface language, made on first use and
    // deleted when the application ends; existing() is null while none was
    // made for that language.
    static HelpWindow *shared();
    static HelpWindow *existing();

    // Shows the page of `topic` (see HelpCatalog::resolve). An unknown topic
    // shows the contents page instead and returns false.
    bool showTopic(QStringView topic);
    void showContents();
    void showIndex();
    void showSearch();

    // Fills the search list for `query` and shows the first page found.
    void search(const QString &query);

    QString currentPage() const;
    Language language() const { return m_language; }

    QTabWidget *panes() const { return m_panes; }
    QTreeWidget *contentsTree() const { return m_contents; }
    QLineEdit *indexFilter() const { return m_indexFilter; }
    QTreeWidget *indexTree() const { return m_index; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QListWidget *searchResults() const { return m_searchResults; }
    QTextBrowser *browser() const { return m_browser; }

private:
    void fillContents();
    void fillIndex();
    void filterIndex(const QString &text);
    void openIndexItem(QTreeWidgetItem *item);
    void openLink(const QUrl &url);
    void markSearchWords();
    void pageShown(const QUrl &url);

    const HelpCatalog &m_catalog;
    Language m_language;
    QString m_titleBase;
    QTabWidget *m_panes = nullptr;
    QTreeWidget *m_contents = nullptr;
    QLineEdit *m_indexFilter = nullptr;
    QTreeWidget *m_index = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QListWidget *m_searchResults = nullptr;
    QTextBrowser *m_browser = nullptr;
};

} // namespace t4e
