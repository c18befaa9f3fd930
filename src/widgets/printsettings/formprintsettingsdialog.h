#pragma once

#include "core/printsettings/formprintsettings.h"
#include "widgets/printsettings/settingsdialog.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace t4e {

class DropDownList;
class PrinterPanel;

// How a government form prints (FnSelectPrinter): the copy sets, the form
// type, the printer and the paper tray, read from the kind's section of
// "Tilvo.ini" when the window opens. "&Continue" writes them all and ends
// it completed, but not while no copy set is ticked; Cancel and closing
// write nothing.
class FormPrintSettingsDialog : public SettingsDialog
{
    Q_OBJECT

public:
    // `defaultPrinter` stands where nothing is saved yet; the second form
    // asks the system for its default printer.
    FormPrintSettingsDialog(FormCode code, const QString &defaultPrinter, QWidget *parent = nullptr);
    explicit FormPrintSettingsDialog(FormCode code, QWidget *parent = nullptr);

    // Shows the window over `parent` (modal to it), deleted once it ended
    // and `done` has been told how.
    static FormPrintSettingsDialog *open(FormCode code, QWidget *parent,
                                         std::function<void(FormOutcome outcome)> done);

    // The choice as the window shows it.
    FormPrintSettings values() const;

    const FormKind &kind() const { return m_kind; }
    QCheckBox *copyBox(CopySet set) const { return m_copies[std::size_t(set)]; }
    DropDownList *formTypeList() const { return m_formTypes; }
    PrinterPanel *printerPanel() const { return m_printer; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void display(const FormPrintSettings &values);
    void pickFormType(int formType);
    void saveAndClose();

    const FormKind &m_kind;
    Language m_language;
    std::array<QCheckBox *, kCopySetCount> m_copies{};
    DropDownList *m_formTypes;
    PrinterPanel *m_printer;
    QPushButton *m_continue;
    QPushButton *m_cancel;
    int m_formType = 1; // the entry in effect
};

} // namespace t4e
