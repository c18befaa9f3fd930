#pragma once

#include "widgets/selection/selectionwindow.h"

namespace t4e {

class SlipFactsPanel;

// "Select for <job> - All Employees": the recipients of the current payer
// that a print job covers (the slip job only the slips to print), by name
// or identifier, with "The facts" of the highlighted one beside the list:
// its address and its slip boxes.
//
// Opening deletes the operator's previous picks for the job. Continue
// makes the print sequence of the tagged recipients; the result is the
// number of rows it made.
class RecipientSelectionWindow : public SelectionWindow
{
    Q_OBJECT

public:
    // Nothing when no operator or no payer is chosen ("Operator Required"
    // or "Payer Required" has been shown) or the recipient file cannot be
    // used (its message has been shown).
    static RecipientSelectionWindow *open(qint16 job);
    ~RecipientSelectionWindow() override;

    SlipFactsPanel *factsPanel() const { return m_facts; }

protected:
    QString tagValue(const Record &record) const override;
    bool listedForJob(const Record &record) const override;
    qint64 confirm() override;

private:
    RecipientSelectionWindow(BrowseSetup setup, qint16 job, Session session);
    void showRecipient();

    SlipFactsPanel *m_facts = nullptr;
};

} // namespace t4e
