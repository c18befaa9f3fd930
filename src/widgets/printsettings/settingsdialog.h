#pragma once

#include "core/forms/formrequest.h"

#include <QDialog>
#include <functional>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;

namespace t4e {

// The base of the print-settings windows: each ends once, completed or
// cancelled, and says so through ended(), so that the job that opened it
// goes on from there instead of waiting in a loop of its own. Its place
// is kept in "T4e08.INI" under its procedure's name.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsDialog(QString procedure, QWidget *parent);

    FormOutcome outcome() const { return m_outcome; }
    void done(int result) override;

signals:
    void ended(t4e::FormOutcome outcome);

protected:
    // Shows `window` modal to its parent; it is deleted once it ended and
    // `done` has run.
    static void openModal(SettingsDialog *window, std::function<void(FormOutcome outcome)> done);
    // The window's buttons at the right of their row, the first the default.
    static QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

    void showEvent(QShowEvent *event) override;

private:
    QString m_procedure;
    bool m_placed = false;
    FormOutcome m_outcome = FormOutcome::Open;
};

} // namespace t4e
