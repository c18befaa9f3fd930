#pragma once

#include "ui/browsewindow.h"

#include <QPointer>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace t4e {

class RecordStore;
class ShowTotalsWindow;
class UpdateEmployee;

// The slip list, "Browse the Employee File": the slips of the payer that was
// current when the list opened, by name or by identifier, with "The facts"
// of the highlighted slip beside the list (five name-and-address lines, the
// repayment rate and the amounts with their box labels) and the "T4E"
// button of the slip totals.
//
// Around every insert, change and delete of the slip form the list keeps
// the payer's two counters: recipients on file and slips to print, changed
// only when the form completed. A delete asks first (message 11).
class BrowseEmployees : public BrowseWindow
{
    Q_OBJECT

public:
    // A list of the current payer's slips with a session of its own;
    // nullptr when the files cannot be used (the message has been shown).
    static BrowseEmployees *open(QWidget *parent = nullptr);
    ~BrowseEmployees() override;

    qint64 payerId() const { return m_payerId; }
    const std::array<QLabel *, 5> &factLines() const { return m_lines; }
    // The value shown for a slip field in "The facts" (the rate or an amount).
    QLabel *factValue(int field) const;
    QPushButton *totalsButton() const { return m_totals; }

    // Runs the slip totals and reads the list again once they close.
    void showTotals();

    UpdateEmployee *openForm() const;
    ShowTotalsWindow *openTotals() const;

private:
    BrowseEmployees(std::unique_ptr<RecordStore> store, RecordFile &recipients, qint64 payerId,
                    QWidget *parent);
    FormResult runSlipForm(FormRequest request, const std::optional<Record> &highlighted);
    void showFacts();

    RecordStore &m_store;
    qint64 m_payerId;
    std::array<QLabel *, 5> m_lines{};
    std::vector<std::pair<int, QLabel *>> m_values;
    QPushButton *m_totals = nullptr;
    QPointer<UpdateEmployee> m_form;
    QPointer<ShowTotalsWindow> m_totalsWindow;
};

// The window of Command::BrowseEmployees, or nullptr (the message has been shown).
QWidget *createSlipList();

} // namespace t4e
