#pragma once

#include "core/report/reportlayout.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;
class QPaintDevice;

namespace t4e {

// One finished page in a compact recorded form: what to draw and where,
// in mils. The previewer keeps these instead of pictures of the pages; the
// printer and the PDF draw them as they come. All three draw through
// paintReportPage, so they show the same thing at the same place.
struct PageItem
{
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRect rect;
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor colour = Qt::black;
    QColor fill;
    bool border = false;
    int penWidth = 10;
    QImage image; // shared with every page that draws the same artwork
};

struct ReportPage
{
    QSize size{8500, 11000};
    std::vector<PageItem> items;
};

// Sets `painter` (already begun on `device`) to measure in mils from the
// top left of the page.
void measureInMils(QPainter &painter, const QPaintDevice &device);

// Draws `page` on a painter that measures in mils.
void paintReportPage(QPainter &painter, const ReportPage &page);

// The texts of a page in the order they were placed (tests, the previewer's search).
QStringList pageTexts(const ReportPage &page);

} // namespace t4e
