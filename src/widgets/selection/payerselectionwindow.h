#pragma once

#include "widgets/selection/selectionwindow.h"

namespace t4e {

class PayerPanel;

// "Select for <job> - All Payers": the payers a batch job covers. The list
// shows the payers the job lists (the audit only payers with slips, the
// filing jobs only payers of the tax year) by name or identifier, and
// beside it the highlighted payer's address, its numbers and its notes.
//
// Opening deletes the operator's previous picks for the job; with the
// pre-tag flag the current payer is tagged at once, even when the job does
// not list it, and a current payer that is no longer on file is forgotten.
// Continue writes the payers' names into the picks (the order the jobs
// read) and, for a print job, makes the print sequence of their
// recipients; the result is the number of payers, or of print rows.
class PayerSelectionWindow : public SelectionWindow
{
    Q_OBJECT

public:
    // Nothing when no operator is chosen ("Operator Required" has been
    // shown) or the payer file cannot be used (its message has been shown).
    // `listedFrom`: the files of another data directory (the copy of payer
    // data lists the payers of the directory it copies from).
    static PayerSelectionWindow *open(qint16 job, bool preTag, RecordStore::LocationProvider listedFrom = {});
    ~PayerSelectionWindow() override;

    PayerPanel *payerPanel() const { return m_panel; }

protected:
    QString tagValue(const Record &record) const override;
    bool listedForJob(const Record &record) const override;
    qint64 confirm() override;

private:
    PayerSelectionWindow(BrowseSetup setup, qint16 job, Session session);
    void showPayer();

    QString m_taxYear;
    PayerPanel *m_panel = nullptr;
};

} // namespace t4e
