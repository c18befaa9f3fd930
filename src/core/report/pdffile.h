#pragma once

#include "core/report/drawingsink.h"

#include <QSaveFile>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

namespace t4e {

// Pages into a PDF file, drawn as they come. The file takes its place only when finish() has
// written it through: a run that stops half way leaves no half-written
// file, and an existing file of that name stays as it was. Fonts are
// embedded; each artwork image is stored once however many pages draw it.
class PdfFile : public DrawingSink
{
public:
    explicit PdfFile(QString path, QString title = {});
    ~PdfFile() override;

    bool finish() override;

private:
    bool begin(const ReportPage &first) override;
    bool nextPage(const ReportPage &page) override;
    QPainter &painter() override { return *m_painter; }
    const QPaintDevice &device() const override;

    QString m_path;
    QString m_title;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace t4e
