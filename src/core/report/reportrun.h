#pragma once

#include "core/report/pagesink.h"
#include "core/report/reportlayout.h"

#include <QHash>
#include <QString>
#include <optional>

namespace t4e {

// One run of a report: bands printed one after another down the detail
// area, pages made as they fill and handed to the sink. Before a band
// prints, the caller may change any control of the layout (hide, show,
// move, resize, a new text, value or font size) and move the detail area;
// the change holds until changed again. The page background, header and
// footer are printed on every page with the values they hold when the page
// begins (background, header) and ends (footer).
class ReportRun
{
public:
    ReportRun(ReportLayout layout, PageSink &sink);

    ReportLayout &layout() { return m_layout; }
    // A control of a band, or nullptr when the layout has no such control.
    ReportControl *control(QStringView band, QStringView name);
    void setDetailArea(QRect area) { m_layout.detailArea = area; }

    // Prints a detail band at the next place of the detail area, beginning
    // a new page when it does not fit on this one. False when the sink
    // failed or no band has that name.
    bool printBand(QStringView band);

    // Group footers keep running sums: startGroup sets a footer's sums to 0;
    // every detail band printed after adds its amounts to the footer's
    // controls that total them (ReportControl::sumOf); printGroupFooter puts
    // the sums in those controls and prints the footer as a band.
    void startGroup(QStringView footer);
    Money sum(QStringView footer, QStringView control) const;
    bool printGroupFooter(QStringView footer);

    // The number of the page being filled (1 for the first); 0 before any band.
    int pageNumber() const { return m_pageNumber; }
    // Ends the page being filled; the next band starts a new one.
    bool endPage();
    // Ends the last page and completes the sink's output. False when the
    // sink failed.
    bool finish();

    int pagesMade() const { return m_pagesMade; }
    bool failed() const { return m_failed; }
    // Why the run failed: artwork that could not be read, or the sink's failure.
    QString failure() const;

private:
    bool beginPage();
    void place(const ReportBand &band, QPoint origin);
    bool printFlowing(const ReportBand &band);
    void endRow();
    void addToSums(const ReportBand &band);

    ReportLayout m_layout;
    PageSink &m_sink;
    std::optional<ReportPage> m_page;
    int m_cursor = 0;    // the next band's top, from the top of the detail area
    int m_across = 0;    // bands with a width: the next one's left, from the left of the detail area
    int m_rowHeight = 0; // and the height of the row they fill
    int m_pageNumber = 0;
    int m_pagesMade = 0;
    bool m_failed = false;
    QString m_failure;
    QHash<QString, QHash<QString, Money>> m_sums; // footer -> control -> sum
};

// The text a control shows with its present value: a field through its
// picture, a page number through its picture, a fixed text as it is.
QString controlText(const ReportControl &control, int pageNumber);

} // namespace t4e
