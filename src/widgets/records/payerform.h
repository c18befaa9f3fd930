#pragma once

#include "widgets/services/entryform.h"

#include <memory>

class QButtonGroup;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace t4e {

class AddressEntries;

// PayerForm: the payer form with its two tabs ("  &Name": name, address,
// the two counters shown, the tax year, the memo; "  &Misc": summary,
// contact, certification, disk-filing contact). The form's texts are
// English in both interface languages; its three drop-down lists follow the
// language of the lookup file.
//
// A new payer takes the preferred province and country and the country the
// province implies. The remittance number is checked as it is accepted;
// "ZZ" with Canada or the United States is refused at OK. The payer the form
// opens to change becomes current at once, and the payer OK saves becomes
// current before it is written.
class PayerForm : public EntryForm
{
    Q_OBJECT

public:
    // The store must outlive the form (the payer list's session).
    explicit PayerForm(RecordStore &store, QWidget *parent = nullptr);
    ~PayerForm() override;

    AddressEntries &address() const { return *m_address; }
    QTabWidget *tabs() const { return m_tabs; }
    QRadioButton *yearButton(const QString &year) const;
    QLineEdit *slipCount() const { return m_slips; }
    QLineEdit *onFileCount() const { return m_onFile; }

private:
    void build();
    void buildNameTab(QWidget *tab);
    void buildMiscTab(QWidget *tab);
    void prepare(Record &record);
    void showYear(const Record &record);

    std::unique_ptr<AddressEntries> m_address;
    QTabWidget *m_tabs = nullptr;
    QButtonGroup *m_years = nullptr;
    QLineEdit *m_slips = nullptr;
    QLineEdit *m_onFile = nullptr;
};

} // namespace t4e
