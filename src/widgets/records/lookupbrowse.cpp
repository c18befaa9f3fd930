/*
 * Finds one row of a lookup topic, either in a modal list or directly from typed text.
 * lookupBrowseSetup describes the list, createLookupBrowse makes its window, and chooseLookupRow
 * runs that window in a local event loop until it ends. lookupChooser and lookupMatcher wrap the
 * list and the direct search as functions an entry can keep. Both pass their row through
 * lookupChoiceOf, so a picked row and a typed one give the same kind of choice. The wrappers hold
 * the file by reference, so it must stay open while they are in use.
 */
#include "widgets/records/lookupbrowse.h"

#include "core/base/cp1252.h"
#include "core/forms/browsepager.h"
#include "core/records/lookupcodes.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "widgets/services/help.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const BilingualText kTitle{u"Browse Lookup File"_s, u"Parcourez le fichier Lookup"_s};
const BilingualText kAbbreviation{u"Abbreviation"_s, u"Abréviation"_s};
const BilingualText kDescription{u"Description"_s, u"Description"_s};
const BilingualText kAbbreviationTab{u"Abbreviation"_s, u"&Abréviation"_s};
const BilingualText kDescriptionTab{u"Description"_s, u"&Description"_s};

// The callers name keys the lookup layout is expected to have; the assertion catches a misspelt
// name in debug builds.
const KeyDef *lookupKey(const RecordFile &lookup, QStringView name)
{
    const KeyDef *key = lookup.layout().key(name);
    Q_ASSERT(key);
    return key;
}

} // namespace

BrowseSetup lookupBrowseSetup(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber, Language language)
{
    const bool byCode = kind == LookupBrowse::ByCode;
    BrowseSetup setup{
        .procedure = byCode ? u"PDL_BrowseByCode"_s : u"PDL_BrowseByDesc"_s,
        .title = kTitle,
        .language = language,
        .file = &lookup,
        .range = {topicNumber},
    };
    // Needed by both kinds: as the second tab of the code browse and the only tab of the
    // description browse.
    const KeyDef *byDescription = lookupKey(lookup, u"Key_Desc");
    if (byCode) {
        setup.columns = {BrowseColumn::field(kAbbreviation, loo::ABBREVIATION, u"@s4", 4),
                         BrowseColumn::field(kDescription, loo::DESC, u"@s35", 35)};
        setup.tabs = {BrowseTab{kAbbreviationTab, lookupKey(lookup, u"Key_Code")},
                      BrowseTab{kDescriptionTab, byDescription}};
    } else {
        setup.columns = {BrowseColumn::field(kDescription, loo::DESC, u"@s35", 35)};
        setup.tabs = {BrowseTab{kDescriptionTab, byDescription}};
    }
    setup.buttons.select = {u"&Select"_s, u"&Sélectionner"_s};
    setup.buttons.close = {u"Close"_s, u"&Fermer"_s};
    setup.doubleClick = BrowseButton::Select;
    return setup;
}

BrowseWindow *createLookupBrowse(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber, QWidget *parent)
{
    const Language language = globals().language();
    auto *browse = new BrowseWindow(lookupBrowseSetup(kind, lookup, topicNumber, language), parent);
    if (kind == LookupBrowse::ByCode) {
        // Four characters of a code are four capitals, and the heading
        // reads in full: no column narrower than both.
        QHeaderView *header = browse->list()->horizontalHeader();
        // The style's margin on both sides of the heading, and 8 pixels more.
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
        // The wider of heading and code decides. With a heading of 80 pixels, "MMMM" at 44 and a
        // margin of 16, no column gets narrower than 96.
        const int narrowest = qMax(header->fontMetrics().horizontalAdvance(kAbbreviation.in(language)),
                                   browse->list()->fontMetrics().horizontalAdvance(u"MMMM"_s)) +
                              margin;
        header->setMinimumSectionSize(narrowest);
        // Only widens: a section that is already wider keeps its size.
        for (int section = 0; section < header->count(); ++section)
            header->resizeSection(section, qMax(header->sectionSize(section), narrowest));
    }
    browse->setObjectName(kind == LookupBrowse::ByCode ? u"PDL_BrowseByCode"_s : u"PDL_BrowseByDesc"_s);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), browse);
    // Esc has to work wherever the focus is inside the window, in the locator as well as in the
    // list.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, browse,
                     [browse] { browse->trigger(BrowseButton::Close); });
    setHelpTopic(browse, u"BrowseLookupCode.htm");
    return browse;
}

// Returns only when the browse has ended, while events go on being handled. Callers must expect
// that other objects, the owner window included, may have changed or gone by then.
std::optional<Record> chooseLookupRow(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber,
                                      const QString &typed, QWidget *over)
{
    QWidget *owner = over ? over->window() : nullptr;
    // Guarded, because the browse is a child of the owner window and is destroyed with it if that
    // window goes during the wait.
    QPointer<BrowseWindow> browse = createLookupBrowse(kind, lookup, topicNumber, owner);
    // A window of its own above the form, which waits for it.
    browse->setWindowFlags(Qt::Dialog);
    browse->setWindowModality(Qt::ApplicationModal);
    browse->start();
    const QString start = typed.trimmed();
    // Blank text leaves the list where start() put it.
    if (!start.isEmpty()) {
        browse->locator()->setText(start);
        browse->pager().locate(start);
    }

    // A modal choice: the form's field waits for the chosen row, and nothing
    // else takes input meanwhile, so this loop cannot be stacked on.
    QEventLoop loop;
    QObject::connect(browse, &BrowseWindow::finished, &loop, &QEventLoop::quit);
    // Without this connection the loop would never end if the window were destroyed before it
    // could report finished.
    QObject::connect(browse, &QObject::destroyed, &loop, &QEventLoop::quit);
    browse->show();
    browse->activateWindow();
    loop.exec();

    if (!browse)
        return std::nullopt;
    // Copied out before the window that holds the selection is deleted.
    std::optional<Record> chosen = browse->selected();
    delete browse.data();
    return chosen;
}

// For Description the text goes where the code otherwise stands and the last member stays empty. A
// caller that needs the abbreviation of such a choice must fetch the row by its id.
LookupChoice lookupChoiceOf(const Record &row, LookupShows shows)
{
    const qint64 id = row.number(loo::AUTOINC);
    if (shows == LookupShows::Description)
        return {row.clippedText(loo::DESC), id, {}};
    return {row.clippedText(loo::ABBREVIATION), id, row.clippedText(loo::DESC)};
}

LookupChooser lookupChooser(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber, LookupShows shows,
                            QWidget *over)
{
    // The chooser can outlive this widget. The guard is then null and the browse opens without an
    // owner window.
    QPointer<QWidget> guard(over);
    return [kind, &lookup, topicNumber, shows, guard](const QString &typed) -> std::optional<LookupChoice> {
        const auto row = chooseLookupRow(kind, lookup, topicNumber, typed, guard.data());
        if (!row)
            return std::nullopt;
        return lookupChoiceOf(*row, shows);
    };
}

LookupMatcher lookupMatcher(RecordFile &lookup, qint64 topicNumber, LookupShows shows)
{
    return [&lookup, topicNumber, shows](const QString &typed) -> std::optional<LookupChoice> {
        const QString text = cp1252::clipped(typed).toString();
        // An empty entry matches nothing, rather than the first row of the topic.
        if (text.isEmpty())
            return std::nullopt;
        if (shows == LookupShows::Code) {
            if (const auto row = findLookupCode(lookup, topicNumber, text))
                return lookupChoiceOf(*row, shows);
            return std::nullopt;
        }
        // The first description at or after the text, in the key's order
        // (without letter case): it is the one when it equals the text.
        const QList<Record> rows = lookup.page(
            {.key = lookup.layout().key(u"Key_Desc"), .range = {topicNumber}, .from = {text}, .limit = 1});
        // The search alone is not a match: "Cana" may land on "Canada", which differs from the
        // text, so nothing is returned. "canada" is taken.
        if (!rows.isEmpty() && rows.front().clippedText(loo::DESC).compare(text, Qt::CaseInsensitive) == 0)
            return lookupChoiceOf(rows.front(), shows);
        return std::nullopt;
    };
}

} // namespace t4e
