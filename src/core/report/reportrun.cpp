/*
 * Turns the bands of a layout into finished pages and hands each page to a sink. printBand and
 * printGroupFooter both go through printFlowing, which opens and closes pages as needed and lets
 * place() turn the controls into page items at their position on the page. Detail bands also feed
 * the running sums of the groups that were started, and a group footer reads them when it prints.
 * A failure of the artwork or of the sink sets m_failed, which stays set, so later bands are
 * refused.
 */
#include "core/report/reportrun.h"

#include "core/base/picture.h"
#include "core/report/reportartwork.h"
#include "core/report/reportfonts.h"
#include "core/session/globals.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The type held by the value picks the branch at compile time. Without a picture, amounts and
// times fall back to a default one, while texts and whole numbers are shown plainly; an unset
// value gives an empty text.
QString fieldText(const ReportControl &control)
{
    const QString &picture = control.picture;
    return std::visit(
        [&picture](const auto &value) -> QString {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, QString>) {
                return picture.isEmpty() ? value : formatPicture(picture, value);
            } else if constexpr (std::is_same_v<T, Money>) {
                return formatPicture(picture.isEmpty() ? u"@n15.2"_s : picture, value);
            } else if constexpr (std::is_same_v<T, qint64>) {
                return picture.isEmpty() ? QString::number(value) : formatPicture(picture, value);
            } else {
                return formatPicture(picture.isEmpty() ? u"@T4"_s : picture, value);
            }
        },
        control.value);
}

// Pictures pad with blanks to their width; a left-aligned value keeps its
// place without them, a right-aligned one ends at its edge without them.
QString withoutPadding(const QString &text, Qt::Alignment alignment)
{
    // A picture result of "  12.50 " becomes "12.50" when right-aligned or centred, but keeps its
    // leading blanks when left-aligned.
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        return text.trimmed();
    QString left = text;
    while (left.endsWith(u' '))
        left.chop(1);
    return left;
}

} // namespace

QString controlText(const ReportControl &control, int pageNumber)
{
    switch (control.kind) {
    case ControlKind::Text:
        return control.text;
    case ControlKind::Field:
        return withoutPadding(fieldText(control), control.alignment);
    case ControlKind::PageNumber:
        return withoutPadding(formatPicture(control.picture.isEmpty() ? u"@pPage <<<#p"_s : control.picture,
                                            qint64(pageNumber)),
                              control.alignment);
    default:
        return {};
    }
}

// The run changes its own copy of the layout, but keeps only a reference to the sink, which must
// outlive it.
ReportRun::ReportRun(ReportLayout layout, PageSink &sink) : m_layout(std::move(layout)), m_sink(sink) {}

ReportControl *ReportRun::control(QStringView band, QStringView name)
{
    ReportBand *found = m_layout.band(band);
    return found ? found->control(name) : nullptr;
}

// Needs an open page. Control rects are relative to their band, so `origin` moves them to page
// coordinates: a control at (52, 94) in a band placed at (250, 1000) lands at (302, 1094).
void ReportRun::place(const ReportBand &band, QPoint origin)
{
    for (const ReportControl &c : band.controls) {
        if (!c.visible)
            continue;
        PageItem item;
        item.rect = c.rect.translated(origin);
        item.colour = c.colour;
        switch (c.kind) {
        case ControlKind::Text:
        case ControlKind::Field:
        case ControlKind::PageNumber:
            item.kind = PageItem::Kind::Text;
            item.text = controlText(c, m_pageNumber);
            // An empty text leaves no item on the page; the continue goes on to the next control,
            // not just out of the switch.
            if (item.text.isEmpty())
                continue;
            item.font = c.font;
            item.alignment = c.alignment;
            if (item.rect.height() <= 0)
                item.rect.setHeight(reportLineHeight(c.font));
            break;
        case ControlKind::Line:
            item.kind = PageItem::Kind::Line;
            item.penWidth = c.penWidth;
            break;
        case ControlKind::Box:
            item.kind = PageItem::Kind::Box;
            item.fill = c.fill;
            item.border = c.border;
            item.penWidth = c.penWidth;
            break;
        case ControlKind::Image:
            item.kind = PageItem::Kind::Image;
            item.image = reportArtwork(c.image, c.rect.size());
            if (item.image.isNull()) {
                // A form printed without its artwork is no form: stop the run.
                m_failed = true;
                m_failure =
                    BilingualText{u"The drawing \"%1\" of the form could not be read."_s.arg(c.image),
                                  u"Le dessin « %1 » du formulaire n'a pas pu être lu."_s.arg(c.image)}
                        .in(globals().language());
                continue;
            }
            break;
        }
        m_page->items.push_back(std::move(item));
    }
}

// The number goes up before the background and header are placed, so a page number in them is
// already that of the new page. They come first in the items and are therefore drawn beneath the
// bands.
bool ReportRun::beginPage()
{
    m_page.emplace();
    m_page->size = m_layout.pageSize;
    ++m_pageNumber;
    m_cursor = 0;
    m_across = 0;
    m_rowHeight = 0;
    if (m_layout.background)
        place(*m_layout.background, m_layout.background->origin);
    if (m_layout.header)
        place(*m_layout.header, m_layout.header->origin);
    return true;
}

// With no page open this does nothing and still succeeds, so finish() right after endPage() adds
// no blank page. After a failure, an open page is not handed on.
bool ReportRun::endPage()
{
    if (!m_page || m_failed)
        return !m_failed;
    if (m_layout.footer)
        place(*m_layout.footer, m_layout.footer->origin);
    ReportPage page = std::move(*m_page);
    m_page.reset();
    ++m_pagesMade;
    if (!m_sink.addPage(std::move(page)))
        m_failed = true;
    return !m_failed;
}

// The next row starts below the tallest band of this one.
void ReportRun::endRow()
{
    m_cursor += m_rowHeight;
    m_across = 0;
    m_rowHeight = 0;
}

// Across a detail area 8500 wide, bands of width 3000 go at 0 and 3000; a third would end at 9000,
// so it starts a new row at 0. A band without a width ends an unfinished row first.
bool ReportRun::printFlowing(const ReportBand &band)
{
    if (m_failed)
        return false;
    const bool across = band.width > 0;
    // A band that does not fit beside the ones before it starts the next row.
    if (m_across > 0 && (!across || m_across + band.width > m_layout.detailArea.width()))
        endRow();
    // A page is broken only at the start of a row, so bands side by side stay together. The test
    // for m_cursor > 0 lets a band taller than the detail area print at the top of a page instead
    // of asking for new pages without end.
    if (!m_page)
        beginPage();
    else if (m_cursor > 0 && m_across == 0 && m_cursor + band.height > m_layout.detailArea.height()) {
        if (!endPage())
            return false;
        beginPage();
    }
    place(band, m_layout.detailArea.topLeft() + QPoint(m_across, m_cursor));
    if (across) {
        m_across += band.width;
        m_rowHeight = std::max(m_rowHeight, band.height);
    } else {
        m_cursor += band.height;
    }
    return !m_failed;
}

// Adds the band to each started group whose footer has a control totalling one of the band's
// controls. Several groups can collect at once, and a band without the control named by sumOf
// leaves the sum as it was.
void ReportRun::addToSums(const ReportBand &band)
{
    for (auto footer = m_sums.begin(); footer != m_sums.end(); ++footer) {
        for (auto sum = footer->begin(); sum != footer->end(); ++sum) {
            const ReportBand *footerBand = m_layout.band(footer.key());
            const ReportControl *total = footerBand ? footerBand->control(sum.key()) : nullptr;
            const ReportControl *source = total ? band.control(total->sumOf) : nullptr;
            if (!source)
                continue;
            // Whole numbers are summed as whole units of money: 3 is added as 300 cents. Texts,
            // times and unset values add nothing.
            if (const Money *amount = std::get_if<Money>(&source->value))
                *sum = *sum + *amount;
            else if (const qint64 *number = std::get_if<qint64>(&source->value))
                *sum = *sum + Money::fromCents(*number * 100);
        }
    }
}

bool ReportRun::printBand(QStringView bandName)
{
    const ReportBand *band = m_layout.band(bandName);
    if (!band)
        return false;
    // The sums take the values the controls hold now, before the caller changes them for the next
    // band.
    addToSums(*band);
    return printFlowing(*band);
}

// Only controls with a sumOf get an entry, and addToSums works on these entries alone, so a footer
// whose group was not started collects nothing.
void ReportRun::startGroup(QStringView footer)
{
    QHash<QString, Money> &sums = m_sums[footer.toString()];
    sums.clear();
    if (const ReportBand *band = m_layout.band(footer)) {
        for (const ReportControl &c : band->controls) {
            if (!c.sumOf.isEmpty())
                sums.insert(c.name, Money());
        }
    }
}

Money ReportRun::sum(QStringView footer, QStringView control) const
{
    const auto group = m_sums.constFind(footer.toString());
    return group == m_sums.constEnd() ? Money() : group->value(control.toString());
}

// The sums are not cleared by printing: a footer printed again without startGroup shows a total
// that has gone on growing. The footer goes straight to printFlowing, so its own amounts are not
// added to other groups.
bool ReportRun::printGroupFooter(QStringView footer)
{
    ReportBand *band = m_layout.band(footer);
    if (!band)
        return false;
    const auto group = m_sums.constFind(footer.toString());
    for (ReportControl &c : band->controls) {
        if (!c.sumOf.isEmpty())
            c.value = group == m_sums.constEnd() ? Money() : group->value(c.name);
    }
    return printFlowing(*band);
}

// The run's own message comes first, since the sink knows nothing of artwork that could not be
// read.
QString ReportRun::failure() const
{
    return m_failure.isEmpty() ? m_sink.failure() : m_failure;
}

bool ReportRun::finish()
{
    // The page still open must reach the sink before the sink completes its output.
    if (!endPage())
        return false;
    if (!m_sink.finish()) {
        m_failed = true;
        return false;
    }
    return true;
}

} // namespace t4e
