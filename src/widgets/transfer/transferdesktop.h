#pragma once

class QWidget;

namespace t4e {

// The three data transfers as the menu items run them: their windows, then
// the job under a progress window with Cancel.

// "&Import 2007 Data": the options and last year's folder, then the import
// into the current data directory.
void runPriorYearImportOnDesktop(QWidget *parent);
// "&Copy Payer Data": the operator is checked, the two directories chosen,
// the payers picked in the selection of job 1 (the current payer pre-tagged
// when the copy reads the current data directory), then the copy. The
// program's own payer and recipient files are never changed meanwhile.
void runPayerCopyOnDesktop(QWidget *parent);
// "Import &Special Data": "Vesker.prn" of the working folder into the
// current payer ("Payer Required" when there is none).
void runSpecialImportOnDesktop(QWidget *parent);

} // namespace t4e
