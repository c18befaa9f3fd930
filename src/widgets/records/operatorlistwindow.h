#pragma once

#include "widgets/services/browsewindow.h"

#include <QPointer>
#include <memory>

class QGroupBox;
class QLabel;

namespace t4e {

class RecordStore;
class OperatorForm;

// The operator list, "Browse the Operators": the operators in name order
// with a type-ahead locator, the summary contact of the highlighted one
// beside the list, and the buttons that open the operator form or choose
// the current operator (G:User).
//
// It opens on the current operator. "&Select" makes the highlighted one
// current and closes the list completed. However the list closes, the only
// operator on file becomes current, and a current operator that no longer
// exists (deleted here) leaves none current. A delete asks first
// (message 11).
class OperatorListWindow : public BrowseWindow
{
    Q_OBJECT

public:
    // A list with a session of its own, in the interface language of this
    // moment; nullptr when the operator file cannot be used (its message
    // has been shown).
    static OperatorListWindow *open(QWidget *parent = nullptr);
    ~OperatorListWindow() override;

    // The summary contact of the highlighted operator: its name line, its
    // telephone and its certification title.
    QGroupBox *contactPanel() const { return m_contact; }
    QLabel *contactName() const { return m_contactName; }
    QLabel *contactPhone() const { return m_contactPhone; }
    QLabel *certifyTitle() const { return m_certifyTitle; }

    // The operator form while one is open from this list; nullptr otherwise.
    OperatorForm *openForm() const;

private:
    OperatorListWindow(std::unique_ptr<RecordStore> store, RecordFile &users, QWidget *parent);
    void runOperatorForm(FormRequest request, const std::optional<Record> &highlighted, FormDone done);
    void showContact();
    void chooseCurrentOperator(bool completed);

    RecordStore &m_store;
    QGroupBox *m_contact = nullptr;
    QLabel *m_contactName = nullptr;
    QLabel *m_contactPhone = nullptr;
    QLabel *m_certifyTitle = nullptr;
    QPointer<OperatorForm> m_form;
};

} // namespace t4e
