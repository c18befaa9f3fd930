#pragma once

#include "core/report/pagesink.h"

#include <QSaveFile>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

namespace t4e {

// Pages into a PDF file, drawn as they come, so memory does not grow with
// the number of pages. The file takes its place only when finish() has
// written it through: a run that stops half way leaves no half-written
// file, and an existing file of that name stays as it was. Fonts are
// embedded; each artwork image is stored once however many pages draw it.
class PdfFile : public PageSink
{
public:
    explicit PdfFile(QString path, QString title = {});
    ~PdfFile() override;

    bool addPage(ReportPage page) override;
    bool finish() override;
    QString failure() const override { return m_failure; }

    int pageCount() const { return m_pages; }

private:
    bool open(const ReportPage &first);
    void fail(const QString &english, const QString &french);

    QString m_path;
    QString m_title;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    QString m_failure;
};

} // namespace t4e
