#pragma once

#include "core/printsettings/alignmentchange.h"
#include "widgets/printsettings/settingsdialog.h"

class QDoubleSpinBox;
class QPushButton;

namespace t4e {

// "Alignment - Change in Inches" (FnAlignment): the change to the labels'
// place that the user reads off a test row, each way from -1.00 to 1.00
// inch in hundredths, and what to do next: "Print &Xs && 9s" (another
// test row), "Print &Data" or "&Cancel". It answers with the nine
// characters of encodeAlignmentChange(); closing the window is a cancel.
// It always opens with no change: the user types a change, not a total.
class LabelAlignmentDialog : public SettingsDialog
{
    Q_OBJECT

public:
    explicit LabelAlignmentDialog(QWidget *parent = nullptr);

    // Shows the window over `parent` (modal to it), deleted once it ended
    // and `done` has its answer.
    static LabelAlignmentDialog *open(QWidget *parent, std::function<void(const QString &answer)> done);

    AlignmentChange change() const;
    QString answer() const { return encodeAlignmentChange(change()); }

    QDoubleSpinBox *rightEntry() const { return m_right; }
    QDoubleSpinBox *downEntry() const { return m_down; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *testButton() const { return m_test; }
    QPushButton *dataButton() const { return m_data; }

private:
    void endWith(AlignmentAction action);

    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_down;
    QPushButton *m_cancel;
    QPushButton *m_test;
    QPushButton *m_data;
    AlignmentAction m_action = AlignmentAction::Cancel;
};

} // namespace t4e
