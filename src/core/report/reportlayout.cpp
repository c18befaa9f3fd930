/*
 * Finds bands and controls by name in a report layout and builds the controls that layouts are
 * made of. The const and non-const lookups share one template each, so both search alike and
 * answer nullptr for an unknown name. The builders start from control(), which sets kind, name and
 * rect, then add what their kind needs; the other members keep the defaults of ReportControl.
 */
#include "core/report/reportlayout.h"

#include <algorithm>

namespace t4e {

namespace {

// When two controls of a band share a name, the first one wins.
template <typename Band> auto *findControl(Band &band, QStringView controlName)
{
    const auto found = std::find_if(band.controls.begin(), band.controls.end(),
                                    [controlName](const ReportControl &c) { return c.name == controlName; });
    return found == band.controls.end() ? nullptr : &*found;
}

// Searches the background, header and footer first, then the details, then the group footers, so a
// detail band that shares the header's name is hidden by it. Band comes out const for a const
// layout, and the returns are cast to it because an auto return type must be the same at each
// return.
template <typename Layout> auto *findBand(Layout &layout, QStringView bandName)
{
    using Band = std::remove_reference_t<decltype(*layout.details.data())>;
    for (auto *single : {&layout.background, &layout.header, &layout.footer}) {
        if (*single && (*single)->name == bandName)
            return static_cast<Band *>(&**single);
    }
    for (auto *list : {&layout.details, &layout.groupFooters}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [bandName](const ReportBand &b) { return b.name == bandName; });
        if (found != list->end())
            return static_cast<Band *>(&*found);
    }
    return static_cast<Band *>(nullptr);
}

ReportControl control(ControlKind kind, QString name, QRect rect)
{
    ReportControl c;
    c.kind = kind;
    c.name = std::move(name);
    c.rect = rect;
    return c;
}

} // namespace

ReportControl *ReportBand::control(QStringView controlName)
{
    return findControl(*this, controlName);
}

const ReportControl *ReportBand::control(QStringView controlName) const
{
    return findControl(*this, controlName);
}

ReportBand *ReportLayout::band(QStringView bandName)
{
    return findBand(*this, bandName);
}

const ReportBand *ReportLayout::band(QStringView bandName) const
{
    return findBand(*this, bandName);
}

ReportControl textControl(QString name, QRect rect, QString text, ReportFont font, Qt::Alignment alignment)
{
    ReportControl c = control(ControlKind::Text, std::move(name), rect);
    c.text = std::move(text);
    c.font = std::move(font);
    c.alignment = alignment;
    return c;
}

// The value stays empty here, and ReportRun skips a field without text, so nothing prints until
// the caller sets one.
ReportControl fieldControl(QString name, QRect rect, QString picture, ReportFont font,
                           Qt::Alignment alignment)
{
    ReportControl c = control(ControlKind::Field, std::move(name), rect);
    c.picture = std::move(picture);
    c.font = std::move(font);
    c.alignment = alignment;
    return c;
}

ReportControl lineControl(QString name, QRect rect, int penWidth)
{
    ReportControl c = control(ControlKind::Line, std::move(name), rect);
    c.penWidth = penWidth;
    return c;
}

ReportControl boxControl(QString name, QRect rect, QColor fill, bool border)
{
    ReportControl c = control(ControlKind::Box, std::move(name), rect);
    c.fill = fill;
    c.border = border;
    return c;
}

ReportControl imageControl(QString name, QRect rect, QString image)
{
    ReportControl c = control(ControlKind::Image, std::move(name), rect);
    c.image = std::move(image);
    return c;
}

} // namespace t4e
