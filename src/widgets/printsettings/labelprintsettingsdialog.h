#pragma once

#include "core/printsettings/labelprintsettings.h"
#include "widgets/printsettings/settingsdialog.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace t4e {

class DropDownList;
class PrinterPanel;

// Which labels print and where (FnSelectPrinterLabels), for payer labels
// (17) or recipient labels (504), from and into section "Labels" of
// "Tilvo.ini". "&Continue" writes the kind's keys and ends it completed,
// but not while "T4E slips", "On file" and "Extras" are all zero. The
// window is English in both interface languages; the tray names follow the
// interface.
class LabelPrintSettingsDialog : public SettingsDialog
{
    Q_OBJECT

public:
    // `defaultPrinter` stands where nothing is saved yet; the second form
    // asks the system for its default printer.
    LabelPrintSettingsDialog(LabelCode code, const QString &defaultPrinter, QWidget *parent = nullptr);
    explicit LabelPrintSettingsDialog(LabelCode code, QWidget *parent = nullptr);

    // Shows the window over `parent` (modal to it), deleted once it ended
    // and `done` has been told how.
    static LabelPrintSettingsDialog *open(LabelCode code, QWidget *parent,
                                          std::function<void(FormOutcome outcome)> done);

    // The choice as the window shows it.
    LabelPrintSettings values() const;

    const LabelKind &kind() const { return m_kind; }
    DropDownList *stockList() const { return m_stock; }
    QCheckBox *slipsBox() const { return m_slips; }
    QCheckBox *onFileBox() const { return m_onFile; }
    QSpinBox *extrasEntry() const { return m_extras; }
    QSpinBox *skipEntry() const { return m_skip; }
    PrinterPanel *printerPanel() const { return m_printer; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void display(const LabelPrintSettings &values);
    void pickStock(int stock);
    void saveAndClose();

    const LabelKind &m_kind;
    Language m_language;
    DropDownList *m_stock;
    QCheckBox *m_slips;
    QCheckBox *m_onFile;
    QSpinBox *m_extras;
    QSpinBox *m_skip;
    PrinterPanel *m_printer;
    QPushButton *m_continue;
    QPushButton *m_cancel;
    int m_stockInEffect = 1;
};

} // namespace t4e
