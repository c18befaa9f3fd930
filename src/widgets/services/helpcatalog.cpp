/*
 * Loads a folder of HTML help pages into memory and answers lookups, contents, index and word
 * searches from them. The constructor reads each page once and prepares its title, keywords, plain
 * text and folded words; the other methods only read these. Page names pass through resolve(),
 * which maps a loosely written topic or link to the stored file name, and find() builds on it to
 * reach the page itself. Names, index keys and search words are all folded the same way, so letter
 * case and accents make no difference in any of them.
 */
#include "widgets/services/helpcatalog.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Lower case without accents, so that "Operateur" finds "Opérateur".
QString folded(QStringView text)
{
    // Form D splits "é" into "e" and a combining accent; the accent is a nonspacing mark, which
    // the loop drops.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result.append(c.toLower());
    }
    return result;
}

// Folding comes before the split because a combining accent is neither letter nor digit and would
// cut a word in two. "L'index, page 2" gives "l", "index", "page", "2".
QStringList foldedWords(QStringView text)
{
    static const QRegularExpression separators(u"[^\\p{L}\\p{N}]+"_s);
    return folded(text).split(separators, Qt::SkipEmptyParts);
}

// Decodes entities and drops tags by parsing the piece as HTML, then reduces each run of white
// space, line breaks included, to one space.
QString fromHtmlText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString firstMatch(const QString &html, const QRegularExpression &pattern)
{
    const QRegularExpressionMatch match = pattern.match(html);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString withoutExtension(const QString &name)
{
    return name.endsWith(u".htm"_s, Qt::CaseInsensitive) ? name.chopped(4) : name;
}

} // namespace

HelpCatalog::HelpCatalog(const QString &folder) : m_folder(folder)
{
    // The lazy (.*?) stops at the first closing tag, and the dot also matches line breaks, so a
    // title may span lines.
    static const QRegularExpression titlePattern(u"<title>(.*?)</title>"_s,
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keywordPattern(u"<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""_s,
                                                   QRegularExpression::CaseInsensitiveOption);

    const QDir dir(folder);
    const QStringList names = dir.entryList({u"*.htm"_s}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        // An unreadable file is left out of the catalog, so positions in m_pages can differ from
        // those in `names`.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Page page;
        page.name = name;
        page.html = QString::fromUtf8(file.readAll());
        page.title = fromHtmlText(firstMatch(page.html, titlePattern));
        // The split comes before entities are decoded, so a comma written as an entity stays
        // inside its keyword.
        const QStringList keywords = firstMatch(page.html, keywordPattern).split(u',', Qt::SkipEmptyParts);
        for (const QString &keyword : keywords) {
            const QString text = fromHtmlText(keyword);
            if (!text.isEmpty())
                page.keywords.append(text);
        }
        QTextDocument document;
        document.setHtml(page.html);
        page.text = document.toPlainText();
        // The title stands in the page's head and isn't part of the plain text, so it is added
        // here for search() to find its words too.
        page.words = foldedWords(page.title + u' ' + page.text);
        // The size before the append is the index the page is about to get; inserting after the
        // append would point one too far.
        m_byFoldedName.insert(folded(withoutExtension(name)), m_pages.size());
        m_pages.append(page);
    }
}

// Each language's catalog is built on the first request for it and then lives until the program
// ends, so the returned reference stays valid.
const HelpCatalog &HelpCatalog::shipped(Language language)
{
    if (language == Language::French) {
        static const HelpCatalog french(u":/help/fr"_s);
        return french;
    }
    static const HelpCatalog english;
    return english;
}

QStringList HelpCatalog::pages() const
{
    QStringList names;
    for (const Page &page : m_pages)
        names.append(page.name);
    return names;
}

// Reduces a topic or link to the bare file name and looks that up folded: "help/OVERVIEW.htm#top"
// becomes "OVERVIEW.htm", then the key "overview", and returns the name as the file spells it.
// Empty when no page matches.
QString HelpCatalog::resolve(QStringView topic) const
{
    QString name = topic.trimmed().toString();
    const qsizetype hash = name.indexOf(u'#');
    if (hash >= 0)
        name.truncate(hash);
    // The fragment is already cut off, so a slash inside it can't be taken for the end of the
    // path.
    const qsizetype slash = name.lastIndexOf(u'/');
    if (slash >= 0)
        name = name.mid(slash + 1);
    const auto found = m_byFoldedName.constFind(folded(withoutExtension(name)));
    return found == m_byFoldedName.constEnd() ? QString() : m_pages.at(*found).name;
}

const HelpCatalog::Page *HelpCatalog::find(QStringView page) const
{
    const QString name = resolve(page);
    if (name.isEmpty())
        return nullptr;
    // A name that resolve() returned has its key in the map, so value() can't fall back to its
    // default 0, which would be the first page.
    return &m_pages.at(m_byFoldedName.value(folded(withoutExtension(name))));
}

QString HelpCatalog::title(QStringView page) const
{
    const Page *found = find(page);
    return found ? found->title : QString();
}

QStringList HelpCatalog::keywords(QStringView page) const
{
    const Page *found = find(page);
    return found ? found->keywords : QStringList();
}

QString HelpCatalog::plainText(QStringView page) const
{
    const Page *found = find(page);
    return found ? found->text : QString();
}

QString HelpCatalog::html(QStringView page) const
{
    const Page *found = find(page);
    return found ? found->html : QString();
}

QString HelpCatalog::url(QStringView page) const
{
    const QString name = resolve(page);
    if (name.isEmpty())
        return {};
    const QString path = QDir(m_folder).filePath(name);
    // A resource path starts with ":", so ":/help/fr/x.htm" becomes "qrc:/help/fr/x.htm"; a folder
    // on disk gives a file URL with an absolute path.
    return path.startsWith(u':') ? u"qrc"_s + path : u"file://"_s + QDir(path).absolutePath();
}

// Returns the targets as written in the page, in page order: duplicates stay, and nothing is
// resolved or checked against the catalog.
QStringList HelpCatalog::links(QStringView page) const
{
    static const QRegularExpression hrefPattern(u"href=\"([^\"]*)\""_s,
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    const Page *found = find(page);
    if (!found)
        return targets;
    for (auto it = hrefPattern.globalMatch(found->html); it.hasNext();)
        targets.append(it.next().captured(1));
    return targets;
}

// Reads the contents page as a flat list: an entry with an empty page is a heading, and the
// entries after it, up to the next heading, are its pages.
QList<HelpCatalog::ContentsEntry> HelpCatalog::contents() const
{
    static const QRegularExpression itemPattern(u"<h2>(.*?)</h2>|<a\\s+href=\"([^\"]*)\"\\s*>(.*?)</a>"_s,
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    QList<ContentsEntry> entries;
    for (auto it = itemPattern.globalMatch(html(contentsPage)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Group 1 belongs to the heading alternative; for a link it is empty, and groups 2 and 3
        // hold the target and the text.
        if (match.capturedLength(1) > 0) {
            // A heading without pages under it (the last one, on using help) is left out.
            if (!entries.isEmpty() && entries.last().page.isEmpty())
                entries.removeLast();
            entries.append({fromHtmlText(match.captured(1)), {}});
            continue;
        }
        const QString page = resolve(match.captured(2));
        // A link that leads to no page of the catalog is skipped, so an empty page keeps meaning a
        // heading.
        if (!page.isEmpty())
            entries.append({fromHtmlText(match.captured(3)), page});
    }
    // The loop drops an empty heading only when another one follows, so the last heading is
    // checked here.
    if (!entries.isEmpty() && entries.last().page.isEmpty())
        entries.removeLast();
    return entries;
}

QList<HelpCatalog::IndexEntry> HelpCatalog::index() const
{
    // The map sorts by folded keyword, which gives the index its order without regard to case or
    // accents. Spellings that fold alike share one entry, shown as first met.
    QMap<QString, IndexEntry> byKey;
    for (const Page &page : m_pages) {
        QStringList keywords = page.keywords;
        // The title counts as a keyword, so a page without keywords is still listed in the index.
        keywords.prepend(page.title);
        for (const QString &keyword : keywords) {
            IndexEntry &entry = byKey[folded(keyword)];
            if (entry.keyword.isEmpty())
                entry.keyword = keyword;
            // A page whose title is also among its keywords would otherwise be listed twice under
            // that entry.
            if (!entry.pages.contains(page.name))
                entry.pages.append(page.name);
        }
    }
    QList<IndexEntry> entries = byKey.values();
    for (IndexEntry &entry : entries) {
        std::sort(entry.pages.begin(), entry.pages.end(), [this](const QString &a, const QString &b) {
            return title(a).compare(title(b), Qt::CaseInsensitive) < 0;
        });
    }
    return entries;
}

// Finds the pages that hold every word of the query, each as the beginning of a page word. The
// score adds up the matches: for "pay list", a page with the words "pay", "payer" and "list"
// scores 2 + 1 = 3.
QStringList HelpCatalog::search(const QString &query) const
{
    const QStringList wanted = foldedWords(query);
    if (wanted.isEmpty())
        return {};
    struct Hit
    {
        const Page *page;
        int score;
    };
    QList<Hit> hits;
    for (const Page &page : m_pages) {
        int score = 0;
        bool all = true;
        for (const QString &word : wanted) {
            const auto count = std::count_if(page.words.cbegin(), page.words.cend(),
                                             [&word](const QString &w) { return w.startsWith(word); });
            if (count == 0) {
                all = false;
                break;
            }
            score += int(count);
        }
        if (all)
            hits.append({&page, score});
    }
    // Highest score first, then by title; pages equal in both keep the catalog's order by file
    // name.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) {
        if (a.score != b.score)
            return a.score > b.score;
        return a.page->title.compare(b.page->title, Qt::CaseInsensitive) < 0;
    });
    QStringList result;
    for (const Hit &hit : hits)
        result.append(hit.page->name);
    return result;
}

} // namespace t4e
