#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace t4e {

// "Directory to Create": one entry for the path of a new folder, "&Do it"
// and "Cancel" (English only; its messages follow the interface language).
// "&Do it" refuses an entry of the wrong form and a folder that could not
// be made, and stays open for a correction; otherwise it makes the folder
// level by level and ends. directory() is the folder made, or the one the
// window was given when it was cancelled.
class DirectoryCreateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DirectoryCreateDialog(const QString &shown, QWidget *parent = nullptr);

    const QString &directory() const { return m_directory; }

    QLineEdit *entry() const { return m_entry; }
    QPushButton *doItButton() const { return m_doIt; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void doIt();

    QString m_directory;
    QLineEdit *m_entry = nullptr;
    QPushButton *m_doIt = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_placed = false;
};

} // namespace t4e
