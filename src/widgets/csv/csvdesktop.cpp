/*
 * Runs the export and the import each to its end before returning to the caller. The export goes
 * from the dialog's choices to the store, the file and a message; the import leaves everything to
 * its own window.
 */
#include "widgets/csv/csvdesktop.h"

#include "core/base/messageservice.h"
#include "core/csv/csvexport.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/csv/csvexportdialog.h"
#include "widgets/csv/csvimportwindow.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace t4e {

void runCsvExportOnDesktop(QWidget *parent)
{
    const std::optional<CsvExportChoice> choice = CsvExportDialog::ask(parent);
    if (!choice)
        return;
    RecordStore store(currentStoreLocations());
    // Payer 0 becomes an empty list, meaning no restriction to one payer.
    const CsvExportResult result =
        exportCsv(store, choice->kind, choice->payer > 0 ? QList<qint64>{choice->payer} : QList<qint64>{},
                  choice->path);
    const Language language = globals().language();
    const QString title = QCoreApplication::translate("t4e::CsvExportDialog", "Export to CSV");
    if (result.refusal)
        MessageService::instance().show(
            {.title = title, .text = result.refusal->in(language), .icon = MessageIcon::Warning});
    // A refusal alone does not end the export; only this flag decides whether the count is told.
    if (!result.written)
        return;
    // The path goes in last, so a "%1" within it is not replaced.
    const BilingualText done{u"%1 records written to %2."_s.arg(result.records).arg(choice->path),
                             u"%1 enregistrements écrits dans %2."_s.arg(result.records).arg(choice->path)};
    MessageService::instance().show({.title = title, .text = done.in(language)});
}

void runCsvImportOnDesktop(QWidget *parent)
{
    CsvImportWindow window(parent);
    window.exec();
}

} // namespace t4e
