#pragma once

#include "core/base/language.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace t4e {

// The help pages shipped with the program (the resource folder ":/help"):
// their titles, keywords and text, the contents page's outline, the keyword
// index and a full-text search. Page names are file names ("Overview.htm").
class HelpCatalog
{
public:
    // One line of the contents: a heading (page empty) or a page under the
    // heading before it.
    struct ContentsEntry
    {
        QString text;
        QString page;
    };

    // One keyword of the index with the pages that list it, in title order.
    struct IndexEntry
    {
        QString keyword;
        QStringList pages;
    };

    static constexpr QStringView contentsPage = u"Contents.htm";

    // Reads every "*.htm" page of `folder` (a resource or disk folder).
    explicit HelpCatalog(const QString &folder = QStringLiteral(":/help"));

    // The catalogue of the shipped pages of a language, read once: the
    // English pages under ":/help", the French ones under ":/help/fr", with
    // the same file names.
    static const HelpCatalog &shipped(Language language = Language::English);

    const QString &folder() const { return m_folder; }
    QStringList pages() const; // in file-name order
    bool contains(QStringView page) const { return !resolve(page).isEmpty(); }

    // The page a topic names: the letter case of the file name does not
    // matter, ".htm" may be left out, and a "#anchor" or a folder in front
    // is ignored. Empty when no page matches.
    QString resolve(QStringView topic) const;

    QString title(QStringView page) const;
    QStringList keywords(QStringView page) const;
    QString plainText(QStringView page) const;
    QString html(QStringView page) const;
    QString url(QStringView page) const; // for QTextBrowser::setSource

    // Every link target ("href") of a page, as written.
    QStringList links(QStringView page) const;

    QList<ContentsEntry> contents() const;

    // Keywords in alphabetical order, without letter case; each page's title
    // is a keyword of its own.
    QList<IndexEntry> index() const;

    // Pages whose text holds every word of `query` (a word matches the start
    // of a word of the page, without letter case or accents), the pages with
    // the most matches first. An empty query finds nothing.
    QStringList search(const QString &query) const;

private:
    struct Page
    {
        QString name;
        QString title;
        QStringList keywords;
        QString html;
        QString text;
        QStringList words; // folded words of title and text
    };
    const Page *find(QStringView page) const;

    QString m_folder;
    QList<Page> m_pages;
    QHash<QString, qsizetype> m_byFoldedName;
};

} // namespace t4e
