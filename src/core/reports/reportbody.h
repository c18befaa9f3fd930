#pragma once

#include "core/base/jobprogress.h"
#include "core/report/reportlayout.h"
#include "core/store/record.h"

#include <QString>
#include <QStringView>

namespace t4e {

class ReportRun;
struct Globals;

// What the bodies of the control reports share: the payer's header lines,
// the shaded row count and the way a run ends.

// The font of the control reports' bands: Arial, 8 points.
extern const ReportFont kRowFont;

// The company line of a payer's pages: "ID - NAME" when the payer has an
// identifier, else the name alone.
QString companyLine(const Record &payer);

// Puts the payer's company line and tax year into the page frame's header,
// before the payer's first band, so a page begun during its rows names it.
void setPayerHeader(ReportRun &run, const Record &payer);

// The layout of a report that lists recipients with amount columns (the
// reconciliation and the audit): the page frame with the report name, the
// "Identifier" and name headings, a "row" band (green bar, identifier at
// x 52, name at x 563) and a "total" group footer; the columns are added
// with addAmountColumn.
ReportLayout amountListLayout(const QString &reportName, const QString &nameHeading, const Globals &g);

// Column `index` (from 0) of such a layout: its two caption lines (y 500 and
// 625, right-aligned in 865 from `captionX`) and underline in the header, its
// amount in the row ("amount1".."amount6", "@n14.2") and the payer's total
// under it in the footer through `totalPicture`, between two rules.
void addAmountColumn(ReportLayout &layout, int index, int captionX, const QString &caption1,
                     const QString &caption2, const QString &totalPicture);
QString amountName(int index);

// Counts the rows a report prints and shades every `every`th one (the row
// band's green-bar box) when the green-bar preference is on.
class ShadedRows
{
public:
    ShadedRows(ReportRun &run, bool greenBarOn, int every = 4);

    // The count starts again (a new payer).
    void restart() { m_rows = 0; }
    int count() const { return m_rows; }
    // Counts the row, shows or hides its box and prints the band; false
    // when the run failed.
    bool print(QStringView band);

private:
    ReportRun &m_run;
    bool m_greenBarOn;
    int m_every;
    int m_rows = 0;
};

// How a report's pass over its driving records ends. A pass stops at the
// next driving record once the progress is cancelled, and at once when the
// store or the sink fails.
class ReportPass
{
public:
    ReportPass(ReportRun &run, JobProgress &progress) : m_run(run), m_progress(progress) {}

    // Before each driving record: false (and the pass marked cancelled)
    // once the user cancelled.
    bool goOn();
    // After each driving record.
    void advance(const QString &text) { m_progress.advance(++m_read, text); }
    // The store or the sink failed; returns false for the walk to stop.
    bool fail()
    {
        m_failed = true;
        return false;
    }
    bool failed() const { return m_failed; }

    // The run's end: Cancelled with the pages made so far in the sink;
    // Failed when the walk over the store (`walked` false) or the sink failed.
    JobEnd finish(bool walked);

private:
    ReportRun &m_run;
    JobProgress &m_progress;
    qint64 m_read = 0;
    bool m_cancelled = false;
    bool m_failed = false;
};

} // namespace t4e
