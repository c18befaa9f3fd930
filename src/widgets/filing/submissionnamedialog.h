#pragma once

#include "core/filing/submissionname.h"
#include "core/forms/formrequest.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace t4e {

// "Magnetic Media File Name": the XML file's name from the tax year, a
// random number drawn here and the submission number typed here. OK keeps
// the window open, with the faulty entries in yellow, until a number has
// been drawn and the submission number is from 1 to 255.
class SubmissionNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SubmissionNameDialog(QWidget *parent = nullptr);
    ~SubmissionNameDialog() override;

    // Shows the window; the choice when it ended with OK, nothing otherwise.
    static std::optional<SubmissionChoice> ask(QWidget *parent = nullptr);

    // Completed when OK closed it with valid values; Cancelled otherwise,
    // also while it is open (as QDialog::result()).
    FormOutcome outcome() const
    {
        return result() == QDialog::Accepted ? FormOutcome::Completed : FormOutcome::Cancelled;
    }
    const SubmissionChoice &choice() const { return m_choice; }
    QString fileName() const;

    QPushButton *drawButton() const { return m_draw; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *randomEntry() const { return m_random; }
    QLineEdit *submissionEntry() const { return m_submission; }
    QLineEdit *fileNameEntry() const { return m_fileName; }

    // The background of an entry that failed the check on OK.
    static QColor faultColour();

private:
    void drawRandomNumber();
    void acceptSubmissionNumber();
    void rebuildName();
    void checkAndClose();

    SubmissionChoice m_choice;
    QString m_taxYear;
    QPushButton *m_draw;
    QLineEdit *m_random;
    QLineEdit *m_submission;
    QLineEdit *m_fileName;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace t4e
