#pragma once

#include "widgets/services/browsewindow.h"

#include <QPointer>
#include <memory>

namespace t4e {

struct Globals;

class PayerPanel;
class RecordStore;
class PayerForm;

// The payer list, "Browse the Payers": the payers by name or by identifier
// with a type-ahead locator; beside the list the highlighted payer's five
// name-and-address lines, its two counters and its notes.
//
// The list opens on the current payer. It keeps the current payer as its
// forms are used: a payer being changed is current (whether the change is
// saved or not), a payer added becomes current, an add cancelled leaves the
// payer that was current, a delete leaves none. "&Select" makes the
// highlighted payer current and closes the list completed. A delete asks
// first (message 11) and takes the payer's slips with it.
class PayerListWindow : public BrowseWindow
{
    Q_OBJECT

public:
    // A list with a session of its own, in the interface language of this
    // moment; nullptr when the payer file cannot be used (its message has
    // been shown).
    static PayerListWindow *open(QWidget *parent = nullptr);
    ~PayerListWindow() override;

    // The highlighted payer's facts beside the list.
    PayerPanel *payerPanel() const { return m_panel; }

    // The payer form while one is open from this list; nullptr otherwise.
    PayerForm *openForm() const;

private:
    PayerListWindow(std::unique_ptr<RecordStore> store, RecordFile &payers, QWidget *parent);
    void runPayerForm(FormRequest request, const std::optional<Record> &highlighted, FormDone done);
    // What a payer form's end makes current.
    void followForm(FormRequest request, const std::optional<Record> &highlighted, const Globals &before,
                    const FormResult &result);
    void showPayer();

    RecordStore &m_store;
    RecordFile *m_lookup = nullptr;
    PayerPanel *m_panel = nullptr;
    QPointer<PayerForm> m_form;
};

// The window of Command::BrowsePayers, or nullptr (the message has been shown).
QWidget *createPayerList();

} // namespace t4e
