/*
 * Gives the settings windows one way to open, end and remember their place. openModal() returns at
 * once; accept(), reject() and closing all arrive in done(), which fixes the outcome, saves the
 * place, closes the window and emits ended() once.
 */
#include "widgets/printsettings/settingsdialog.h"

#include "widgets/services/windowpositions.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace t4e {

SettingsDialog::SettingsDialog(QString procedure, QWidget *parent)
    : QDialog(parent), m_procedure(std::move(procedure))
{
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // Laid out by now, so that a window never placed keeps its own size.
    if (!m_placed) {
        m_placed = true;
        restoreWindowGeometry(this, m_procedure);
    }
    QDialog::showEvent(event);
}

void SettingsDialog::done(int result)
{
    // Ends once: closing the window from within done() comes back here.
    if (m_outcome != FormOutcome::Open) {
        QDialog::done(result);
        return;
    }
    m_outcome = result == QDialog::Accepted ? FormOutcome::Completed : FormOutcome::Cancelled;
    // Saved before QDialog::done() hides the window; one that is not on screen is left out.
    if (isVisible())
        saveWindowGeometry(this, m_procedure);
    QDialog::done(result);
    emit ended(m_outcome);
}

void SettingsDialog::openModal(SettingsDialog *window, std::function<void(FormOutcome outcome)> done)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    // ended() calls this directly, ahead of the deferred deletion that WA_DeleteOnClose asks for.
    connect(window, &SettingsDialog::ended, window, std::move(done));
    window->open();
}

QHBoxLayout *SettingsDialog::buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    bool first = true;
    for (QPushButton *button : buttons) {
        button->setDefault(first);
        // Stops a focused button from taking over as the default.
        button->setAutoDefault(false);
        row->addWidget(button);
        first = false;
    }
    return row;
}

} // namespace t4e
