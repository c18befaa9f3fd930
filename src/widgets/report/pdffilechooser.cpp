/*
 * Asks for the path of a PDF file, from the script when one is set and otherwise from the save
 * dialog. Both answers pass the same check and suffix rule.
 */
#include "widgets/report/pdffilechooser.h"

#include "widgets/services/dialogscript.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

DialogScript<PdfFileScript> script;

QString withSuffix(const QString &path)
{
    // "report" becomes "report.pdf"; "report.txt" has a suffix and stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + u".pdf"_s : path;
}

} // namespace

void setPdfFileScript(PdfFileScript answer)
{
    script.set(std::move(answer));
}

std::optional<QString> choosePdfFile(QWidget *parent, const QString &suggested)
{
    const PdfFileScript answer = script.get();
    std::optional<QString> chosen;
    if (answer) {
        chosen = answer(suggested);
    } else {
        const QString path = QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("t4e::PdfFileChooser", "Save as PDF"), suggested,
            QCoreApplication::translate("t4e::PdfFileChooser", "PDF files (*.pdf)"));
        if (!path.isEmpty())
            chosen = path;
    }
    // A script may also answer with an empty path, which counts as cancelled.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return withSuffix(*chosen);
}

} // namespace t4e
