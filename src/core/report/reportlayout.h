#pragma once

#include "core/base/money.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>
#include <variant>
#include <vector>

namespace t4e {

// A report's pages described in thousandths of an inch ("mils"), measured
// from the top left of the page, or of the band that holds a control.

// A font as the layouts name it: "Arial", "Courier New" or "Times New
// Roman", a size in points, bold or not (reportfonts.h says which installed
// face draws it).
struct ReportFont
{
    QString face = QStringLiteral("Arial");
    qreal points = 10;
    bool bold = false;

    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

enum class ControlKind {
    Text,       // fixed text
    Field,      // a value shown through a picture
    PageNumber, // the number of the page through a picture ("@pPage <<<#p")
    Line,       // from the top left to the bottom right of its rect; a rule when its height is 0
    Box,        // a filled rectangle, bordered when asked
    Image,      // SVG artwork (a resource or a file) drawn into its rect
};

// What a field shows: nothing, text, an amount, a whole number or a time.
using FieldValue = std::variant<std::monostate, QString, Money, qint64, QTime>;

struct ReportControl
{
    QString name;
    ControlKind kind = ControlKind::Text;
    QRect rect; // a height of 0 on a text is the font's line height
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString text;    // Text
    QString picture; // Field and PageNumber; empty: a text value as it is
    FieldValue value;
    QColor colour = Qt::black; // text and lines
    QColor fill;               // Box; invalid: not filled
    bool border = false;       // Box
    int penWidth = 10;         // Line and a Box's border
    QString image;             // Image: ":/path.svg" or a file path
    bool visible = true;
    // In a group footer: the name of the detail-band control whose amounts
    // this control totals since the group began.
    QString sumOf;
};

// A band: the controls printed together. Detail bands and group footers
// flow down the detail area; the page background, header and footer are
// printed on every page at their origin.
struct ReportBand
{
    QString name;
    QPoint origin; // background, header and footer: the band's place on the page
    int height = 0;
    // A detail band with a width prints beside the one before it while the
    // row has room across the detail area (labels two or three across, with
    // a gap band between them); 0 takes a row of its own.
    int width = 0;
    std::vector<ReportControl> controls;

    ReportControl *control(QStringView controlName);
    const ReportControl *control(QStringView controlName) const;
};

struct ReportLayout
{
    QSize pageSize{8500, 11000}; // letter
    QRect detailArea{0, 0, 8500, 11000};
    std::optional<ReportBand> background; // drawn first, under everything
    std::optional<ReportBand> header;
    std::optional<ReportBand> footer;
    std::vector<ReportBand> details;
    std::vector<ReportBand> groupFooters;

    // Any band by its name: the background, header and footer answer to
    // the names they were given.
    ReportBand *band(QStringView bandName);
    const ReportBand *band(QStringView bandName) const;
};

// Shorthands for building layouts.
ReportControl textControl(QString name, QRect rect, QString text, ReportFont font = {},
                          Qt::Alignment alignment = Qt::AlignLeft);
ReportControl fieldControl(QString name, QRect rect, QString picture, ReportFont font = {},
                           Qt::Alignment alignment = Qt::AlignLeft);
ReportControl lineControl(QString name, QRect rect, int penWidth = 10);
ReportControl boxControl(QString name, QRect rect, QColor fill, bool border = false);
ReportControl imageControl(QString name, QRect rect, QString image);

} // namespace t4e
