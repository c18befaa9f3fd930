#pragma once

#include "widgets/services/entryform.h"

#include <memory>
#include <optional>

class QButtonGroup;
class QRadioButton;
class QTabWidget;

namespace t4e {

class AddressEntries;
class TransmitterSession;

// UpdateTransmitter: the form of the one transmitter record, with its two
// tabs ("  &General": organization and contacts; "   &Filing data": the
// federal and Quebec filing numbers and types, the RL-1 serial numbers).
//
// The drop-down lists take their choices from the Lookup file of the
// interface language; the federal data type is always "1" (original) and
// its list is disabled. On opening, RL-1 serial numbers that were never set
// get their first values; a new transmitter takes the preferred province
// and the country it implies. The province and country entries have no
// completion check: "ZZ" with Canada is saved as it is. The salutation is
// a pair of radio buttons; the store refuses any other value (message 17).
// Delete requests are refused (message 14). The form has a session of its
// own on the record store.
class TransmitterForm : public EntryForm
{
    Q_OBJECT

public:
    explicit TransmitterForm(QWidget *parent = nullptr);
    ~TransmitterForm() override;

    // Opens the transmitter file and the form on it: changing record 1 when
    // the file holds it, adding it when the file is empty. `request` asks
    // for another request (a view, a delete, which is refused). False when
    // the form did not open (the message has been shown).
    bool open(std::optional<FormRequest> request = std::nullopt);

    AddressEntries &address() const { return *m_address; }
    QTabWidget *tabs() const { return m_tabs; }
    QRadioButton *maleButton() const { return m_male; }
    QRadioButton *femaleButton() const { return m_female; }

private:
    TransmitterForm(TransmitterSession *session, QWidget *parent);
    void build();
    void prepare(Record &record);
    void showSalutation(const Record &record);
    DropDownList *bindLookupList(int field, qint64 topicNumber, int firstValue);

    TransmitterSession *m_session; // a child of the form: outlives the form's own parts
    std::unique_ptr<AddressEntries> m_address;
    QTabWidget *m_tabs = nullptr;
    QButtonGroup *m_salutation = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    DropDownList *m_federalDataType = nullptr;
};

// The window of Command::Transmitter: the form opened on the transmitter,
// or nullptr when it did not open (the message has been shown).
QWidget *createTransmitterWindow();

} // namespace t4e
