#pragma once

#include "widgets/services/browsewindow.h"

#include <QPointer>
#include <memory>

class QPushButton;

namespace t4e {

class RecordStore;
class SlipTotalsWindow;
class SlipFactsPanel;
class SlipForm;

// The slip list, "Browse the Employee File": the slips of the payer that was
// current when the list opened, by name or by identifier, with "The facts"
// of the highlighted slip beside the list (five name-and-address lines, the
// repayment rate and the amounts with their box labels) and the "T4E"
// button of the slip totals.
//
// Around every insert, change and delete of the slip form the list keeps
// the payer's two counters: recipients on file and slips to print, changed
// only when the form completed. A delete asks first (message 11).
class SlipListWindow : public BrowseWindow
{
    Q_OBJECT

public:
    // A list of the current payer's slips with a session of its own;
    // nullptr when the files cannot be used (the message has been shown).
    static SlipListWindow *open(QWidget *parent = nullptr);
    ~SlipListWindow() override;

    qint64 payerId() const { return m_payerId; }
    SlipFactsPanel *factsPanel() const { return m_facts; }
    QPushButton *totalsButton() const { return m_totals; }

    // Runs the slip totals and reads the list again once they close.
    void showTotals();

    SlipForm *openForm() const;
    SlipTotalsWindow *openTotals() const;

private:
    SlipListWindow(std::unique_ptr<RecordStore> store, RecordFile &recipients, qint64 payerId,
                   QWidget *parent);
    void runSlipForm(FormRequest request, const std::optional<Record> &highlighted, FormDone done);
    void showFacts();

    RecordStore &m_store;
    qint64 m_payerId;
    SlipFactsPanel *m_facts = nullptr;
    QPushButton *m_totals = nullptr;
    QPointer<SlipForm> m_form;
    QPointer<SlipTotalsWindow> m_totalsWindow;
};

// The window of Command::BrowseSlips, or nullptr (the message has been shown).
QWidget *createSlipList();

} // namespace t4e
