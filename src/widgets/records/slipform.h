#pragma once

#include "widgets/services/entryform.h"

#include <memory>

class QGroupBox;
class QTabWidget;

namespace t4e {

class AddressEntries;

// SlipForm: the slip form of one recipient. On the left the
// identification (correspondence language, identifier, SIN) and the name and
// address; on the tab "       T&4E" the amount boxes in their four groups.
// The form's texts are English in both interface languages.
//
// As fields are accepted the form keeps the derived values in step: the SIN
// is checked, the name is rebuilt from its three parts (the second name line
// cleared), box 14 follows boxes 15, 17, 18, 33 and 36, box 30 follows boxes
// 26 and 27, box 7 must lie in 0 to 100, the country follows the province.
// At OK the address is checked ("ZZ" with Canada or the United States is
// refused with the error beep), then the seven boxes that share the slip's
// six "Other information" places (more than six above zero are refused, the
// seven entries turned red and the cursor on box 18), then the derived values
// and the print flag are set again, so the saved slip always carries them
// even where the user typed over them. A new slip belongs to the current
// payer and takes the preferred province and country as they are; a slip
// whose payer another station deleted meanwhile is not saved (message 9).
class SlipForm : public EntryForm
{
    Q_OBJECT

public:
    // The store must outlive the form (the slip list's session). A new slip
    // belongs to `payerId` (0: the current payer).
    explicit SlipForm(RecordStore &store, qint64 payerId = 0, QWidget *parent = nullptr);
    ~SlipForm() override;

    AddressEntries &address() const { return *m_address; }
    QTabWidget *tabs() const { return m_tabs; }
    // Whether the seven shared boxes show as refused (red).
    bool sharedBoxesMarked() const { return m_sharedMarked; }

private:
    void build();
    QGroupBox *buildIdentification();
    QGroupBox *buildNameAndAddress();
    void buildBoxesTab(QWidget *tab);
    QLineEdit *bindAmount(QGroupBox *group, const QString &text, int field);
    void installHooks();
    void prepare(Record &record);
    std::optional<FieldFailure> complete(Record &record);
    void markSharedBoxes(bool refused);

    qint64 m_payerId = 0;
    std::unique_ptr<AddressEntries> m_address;
    QTabWidget *m_tabs = nullptr;
    bool m_sharedMarked = false;
};

} // namespace t4e
