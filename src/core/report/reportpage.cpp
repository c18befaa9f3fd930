#include "core/report/reportpage.h"

#include "core/report/glyphtexts.h"
#include "core/report/reportfonts.h"

#include <QPaintDevice>
#include <QPainter>

namespace t4e {

void measureInMils(QPainter &painter, const QPaintDevice &device)
{
    painter.resetTransform();
    painter.scale(device.logicalDpiX() / 1000.0, device.logicalDpiY() / 1000.0);
}

namespace {

// A text laid out on its own: the way for what the glyph tables cannot draw.
void drawLaidOutText(QPainter &painter, const PageItem &item)
{
    painter.setPen(item.colour);
    painter.setFont(reportQFont(item.font));
    // Never cut: a picture has already given the value its width.
    painter.drawText(item.rect, int(item.alignment | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine,
                     item.text);
}

} // namespace

void paintReportPage(QPainter &painter, const ReportPage &page)
{
    // Texts wait in glyph runs until something else is drawn, so what is
    // drawn later still covers what was drawn before.
    GlyphTexts texts(painter);
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Text) {
            if (!texts.add(item)) {
                texts.flush();
                drawLaidOutText(painter, item);
            }
            continue;
        }
        texts.flush();
        switch (item.kind) {
        case PageItem::Kind::Text: // taken above
            break;
        case PageItem::Kind::Line:
            painter.setPen(QPen(item.colour, item.penWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(item.rect.topLeft(),
                             item.rect.topLeft() + QPoint(item.rect.width(), item.rect.height()));
            break;
        case PageItem::Kind::Box:
            painter.setPen(item.border ? QPen(item.colour, item.penWidth) : QPen(Qt::NoPen));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(QRectF(item.rect), item.image);
            break;
        }
    }
    texts.flush();
}

QStringList pageTexts(const ReportPage &page)
{
    QStringList texts;
    for (const PageItem &item : page.items) {
        if (item.kind == PageItem::Kind::Text)
            texts << item.text;
    }
    return texts;
}

} // namespace t4e
