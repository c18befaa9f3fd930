#pragma once

#include "core/report/pagesink.h"

#include <QString>

class QPainter;
class QPaintDevice;

namespace t4e {

// A target that puts each page out as it comes (the PDF file, the printer),
// so memory does not grow with the number of pages: the first page begins
// the output, each later one starts a page of its own size; after a failure
// every page is refused.
class StreamingSink : public PageSink
{
public:
    bool addPage(ReportPage page) final;
    QString failure() const final { return m_failure; }

    int pageCount() const { return m_pages; }

protected:
    // Begins the output on the first page's size; false after fail().
    virtual bool begin(const ReportPage &first) = 0;
    // Starts a page of this page's size after the first; false after fail().
    virtual bool nextPage(const ReportPage &page) = 0;
    // Puts the page begun out; false after fail().
    virtual bool writePage(const ReportPage &page) = 0;

    void fail(const QString &english, const QString &french);
    bool failed() const { return !m_failure.isEmpty(); }
    // For finish(): false when the sink failed or no page came, which
    // fails with `noPage`: an empty run must not pass for a report.
    bool readyToFinish(const QString &noPageEnglish, const QString &noPageFrench);

private:
    int m_pages = 0;
    QString m_failure;
};

// A streaming target drawn through a QPainter (the printer).
class DrawingSink : public StreamingSink
{
protected:
    virtual QPainter &painter() = 0;
    virtual const QPaintDevice &device() const = 0;

private:
    bool writePage(const ReportPage &page) final;
};

} // namespace t4e
