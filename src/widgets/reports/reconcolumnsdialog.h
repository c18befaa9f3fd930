#pragma once

#include "core/reports/reconcolumns.h"
#include "widgets/printsettings/settingsdialog.h"

#include <array>
#include <functional>

class QComboBox;
class QPushButton;

namespace t4e {

// "Financial Data to be Reported" (SelectReconItems): the six columns of the
// reconciliation, each a list of the slip boxes it may show (Description and
// Box, in description order, a blank entry first for no column). It opens
// on the choice of "Tilvo.ini"; "&Print" writes it back and ends completed,
// Cancel and closing write nothing.
class ReconColumnsDialog : public SettingsDialog
{
    Q_OBJECT

public:
    ReconColumnsDialog(const QList<ReconItem> &items, const ReconColumns &chosen, QWidget *parent = nullptr);

    // Reads the items and the settings, then shows the window over `parent`
    // (modal to it); it is deleted once it ended and `done` has been told
    // how. When the items cannot be read (the store's message has been
    // shown) no window opens and `done` hears Cancelled.
    static void open(QWidget *parent, std::function<void(FormOutcome outcome)> done);

    // The choice as the window shows it.
    ReconColumns values() const;

    QComboBox *columnList(int index) const { return m_lists[std::size_t(index)]; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void saveAndClose();

    std::array<QComboBox *, 6> m_lists{};
    QPushButton *m_print;
    QPushButton *m_cancel;
};

} // namespace t4e
