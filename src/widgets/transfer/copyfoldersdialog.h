#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace t4e {

// Where the copy of payer data reads and writes: two data directories,
// each ending with "/".
struct CopyFolders
{
    QString from;
    QString to;
};

// "Transfer Data": the directory to copy from and the one to copy to, both
// chosen with "..." and starting as the data directory. Continue stays open
// with "No Data Available" when "From" holds no payer file, and asks "From
// = To" (No the default) when both are the same.
class CopyFoldersDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CopyFoldersDialog(QWidget *parent = nullptr);
    ~CopyFoldersDialog() override;

    // Shows the window; the two directories when Continue closed it.
    static std::optional<CopyFolders> ask(QWidget *parent = nullptr);

    CopyFolders folders() const;
    QLineEdit *fromEntry() const { return m_from; }
    QLineEdit *toEntry() const { return m_to; }
    QPushButton *fromBrowseButton() const { return m_fromBrowse; }
    QPushButton *toBrowseButton() const { return m_toBrowse; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void tryContinue();

    QLineEdit *m_from;
    QLineEdit *m_to;
    QPushButton *m_fromBrowse;
    QPushButton *m_toBrowse;
    QPushButton *m_continue;
    QPushButton *m_cancel;
};

} // namespace t4e
