#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace t4e {

class RecordStore;

// The payer selection of the filing job on the desktop: it lets the user
// tag the payers of job 7 (the current payer is tagged already) and returns
// the number confirmed, 0 when none or cancelled. The selection window
// installs itself here; until it does, the payers already tagged for the
// filing (at least the current payer) are confirmed as they are.
using FilingSelection = std::function<qint64(RecordStore &store, QWidget *parent)>;
void setFilingSelection(FilingSelection selection);

// "Make RevCan T4E file": the filing job with its windows, the file-name
// window, the selection, the progress windows of the two passes and the
// messages. Returns when the job has ended.
void runFilingJobOnDesktop(QWidget *parent);

} // namespace t4e
