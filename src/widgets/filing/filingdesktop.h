#pragma once

#include <QtGlobal>

class QWidget;

namespace t4e {

// "Make RevCan T4E file": the filing job with its windows, the file-name
// window, the payer selection (PayerSelectionWindow for job 7, the current payer
// tagged in advance), the check of the chosen payers, the progress windows
// of the two passes and the messages. Returns when the job has ended: the
// check's window when its errors were found and the user chose to see them
// (the frame shows it), else nullptr.
QWidget *runFilingJobOnDesktop(QWidget *parent);

} // namespace t4e
