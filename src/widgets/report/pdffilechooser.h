#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace t4e {

// The platform's save dialog for a PDF file, opened at `suggested`. The
// path chosen, with ".pdf" added when it has no suffix; nothing when the
// user cancelled.
std::optional<QString> choosePdfFile(QWidget *parent, const QString &suggested);

// Tests answer in the dialog's place (nothing: cancelled). An empty script
// brings the dialog back.
using PdfFileScript = std::function<std::optional<QString>(const QString &suggested)>;
void setPdfFileScript(PdfFileScript script);

} // namespace t4e
