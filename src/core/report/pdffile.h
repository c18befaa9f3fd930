#pragma once

#include "core/report/drawingsink.h"

#include <QSaveFile>
#include <QString>
#include <memory>
#include <vector>

namespace t4e {

class PdfObjects;
class PdfResources;

// Pages into a PDF file, written as they come by the program's own PDF
// writer: each text one string in its font, at the place the page gave it.
// The file takes its place only when finish() has written it through: a
// run that stops half way leaves no half-written file, and an existing
// file of that name stays as it was. The glyphs the pages drew are
// embedded from their fonts; each artwork image is stored once however
// many pages draw it.
class PdfFile : public StreamingSink
{
public:
    explicit PdfFile(QString path, QString title = {});
    ~PdfFile() override;

    bool finish() override;

private:
    bool begin(const ReportPage &first) override;
    bool nextPage(const ReportPage &) override { return true; }
    bool writePage(const ReportPage &page) override;
    void failWriting();

    QString m_path;
    QString m_title;
    QSaveFile m_file;
    std::unique_ptr<PdfObjects> m_objects;
    std::unique_ptr<PdfResources> m_resources;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_resourceDictionary = 0;
    int m_info = 0;
    std::vector<int> m_pages;
};

} // namespace t4e
