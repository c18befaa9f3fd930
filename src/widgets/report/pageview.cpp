/*
 * Shows one report page in a scroll area whose inner widget paints the shadow, the white sheet and
 * then the page. setPage() and setZoom() lead to layoutSheet(), which turns the page's size in
 * mils into pixels with pixelsPerMil(). Painting uses the same scale, so the drawing fits the
 * sheet laid out.
 */
#include "widgets/report/pageview.h"

#include <QPainter>
#include <QResizeEvent>

namespace t4e {

namespace {

constexpr int kMargin = 16; // grey around the sheet
constexpr int kShadow = 5;  // the shadow's offset, right and below

} // namespace

class PageView::Sheet : public QWidget
{
public:
    explicit Sheet(PageView &view) : QWidget(&view), m_view(view) {}

    QSize sheetSize;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect sheet(QPoint(kMargin, kMargin), sheetSize);
        painter.fillRect(sheet.translated(kShadow, kShadow), QColor(90, 90, 90));
        painter.fillRect(sheet, Qt::white);
        if (!m_view.m_page)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(sheet);
        painter.translate(sheet.topLeft());
        const double scale = m_view.pixelsPerMil();
        painter.scale(scale, scale);
        paintReportPage(painter, *m_view.m_page);
    }

private:
    PageView &m_view;
};

// The sheet is created before m_page and m_zoom have their values, so its constructor may only
// keep the reference to the view.
PageView::PageView(QWidget *parent) : QScrollArea(parent), m_sheet(new Sheet(*this))
{
    setWidget(m_sheet);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_sheet->setBackgroundRole(QPalette::Dark);
    setZoom(m_zoom);
}

void PageView::setPage(const ReportPage *page)
{
    // Compared before m_page is replaced, which reads the old page: it must still exist here.
    // Pages of equal size only need a repaint.
    const bool newSize = !page || !m_page || page->size != m_page->size;
    m_page = page;
    if (newSize)
        layoutSheet();
    m_sheet->update();
}

void PageView::setZoom(PageZoom zoom)
{
    m_zoom = zoom;
    // A page as wide as the view is longer than it: its scroll bar stays,
    // so that the sheet does not shrink and grow as the bar comes and goes.
    setVerticalScrollBarPolicy(zoom.mode == PageZoom::Mode::FitWidth ? Qt::ScrollBarAlwaysOn
                                                                     : Qt::ScrollBarAsNeeded);
    layoutSheet();
}

QSize PageView::sheetSize() const
{
    return m_sheet->sheetSize;
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A percentage does not depend on the room in the view, so only the two fitting modes are laid
    // out again.
    if (m_zoom.mode != PageZoom::Mode::Percent)
        layoutSheet();
}

double PageView::pixelsPerMil() const
{
    const QSize mils = m_page ? m_page->size : QSize(8500, 11000);
    // Margins on both sides and the shadow take 37 pixels: a viewport 887 wide leaves 850, or 0.1
    // pixel per mil for 8500 mils.
    const double room = kMargin * 2 + kShadow;
    const double width = (viewport()->width() - room) / mils.width();
    const double whole = std::min(width, (viewport()->height() - room) / mils.height());
    switch (m_zoom.mode) {
    case PageZoom::Mode::FitWidth:
        // The floor keeps the scale positive when the viewport is smaller than the margins.
        return std::max(width, 0.01);
    case PageZoom::Mode::FitPage:
        return std::max(whole, 0.01);
    case PageZoom::Mode::Percent:
        break;
    }
    // At 96 dots per inch and 50 percent this is 0.048, so 8500 mils become 408 pixels.
    return logicalDpiX() / 1000.0 * m_zoom.percent / 100.0;
}

void PageView::layoutSheet()
{
    const QSize mils = m_page ? m_page->size : QSize(8500, 11000);
    const double scale = pixelsPerMil();
    m_sheet->sheetSize = QSize(qRound(mils.width() * scale), qRound(mils.height() * scale));
    m_sheet->resize(m_sheet->sheetSize + QSize(kMargin * 2 + kShadow, kMargin * 2 + kShadow));
    m_sheet->update();
}

} // namespace t4e
