#pragma once

#include "core/report/reportpage.h"

#include <QScrollArea>

namespace t4e {

// How large the previewer draws its page: as wide as the view, whole in the
// view, or a percentage of its printed size on this screen.
struct PageZoom
{
    enum class Mode { FitWidth, FitPage, Percent };
    Mode mode = Mode::FitWidth;
    int percent = 100; // Percent only

    friend bool operator==(const PageZoom &, const PageZoom &) = default;
};

// One page of a report drawn on a white sheet with a shadow, in a view that
// scrolls when the sheet is larger than it. Only the page shown is drawn.
class PageView : public QScrollArea
{
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    // Not owned; must outlive the view, or be replaced before it goes.
    void setPage(const ReportPage *page);
    void setZoom(PageZoom zoom);
    PageZoom zoom() const { return m_zoom; }

    // The page's drawn size in pixels, without the margin and the shadow.
    QSize sheetSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Sheet;
    void layoutSheet();
    double pixelsPerMil() const;

    Sheet *m_sheet;
    const ReportPage *m_page = nullptr;
    PageZoom m_zoom;
};

} // namespace t4e
