#pragma once

class QWidget;

namespace t4e {

// The File menu's two CSV items: the export's choices then the file
// written; the import window.
void runCsvExportOnDesktop(QWidget *parent);
void runCsvImportOnDesktop(QWidget *parent);

} // namespace t4e
