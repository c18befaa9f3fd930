#pragma once

#include "core/report/reportlayout.h"

#include <QFont>

namespace t4e {

// The installed face that draws a face the layouts name: Arial as
// Liberation Sans, Courier New as Liberation Mono, Times New Roman as
// Liberation Serif (the same widths, so texts fill their places as the
// layouts expect). An unknown face is drawn with Liberation Sans.
QString installedFace(QStringView layoutFace);

// The font for drawing `font` on a painter that measures in mils: its size
// is given in mils (a point is 1000/72 of them) and hinting is off, so a
// text takes the same width on the screen, in a PDF and on paper.
QFont reportQFont(const ReportFont &font);

// The height of one line of `font`, in mils.
int reportLineHeight(const ReportFont &font);

} // namespace t4e
