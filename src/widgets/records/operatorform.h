#pragma once

#include "widgets/services/entryform.h"

class QGroupBox;

namespace t4e {

// The operator form: the name, the default certification title and the
// default summary contact (given name, surname, telephone) of one operator.
// The tax office is not shown; a new operator starts with tax office 0 and
// telephone numbers 0, and the store refuses a tax office outside 0 to 99.
// A name another operator has is refused at OK with message 15 and the
// cursor in the name. Texts in the interface language of its opening.
class OperatorForm : public EntryForm
{
    Q_OBJECT

public:
    // The store must outlive the form (the operator list's session).
    explicit OperatorForm(RecordStore &store, QWidget *parent = nullptr);

    QGroupBox *contactGroup() const { return m_contact; }

private:
    QGroupBox *m_contact = nullptr;
};

} // namespace t4e
