#pragma once

#include "core/base/language.h"
#include "core/printsettings/printnames.h"
#include "widgets/services/printersetup.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace t4e {

// The printer part of the settings windows: the "Printer" group with
// "&Select a Different One", which opens the system's printer set-up, and
// the current selection (printer, paper tray and, for the government forms,
// the paper used), shown read-only.
class PrinterPanel : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        TrayNaming naming = TrayNaming::Forms;
        Language language = Language::English; // of the tray names
        bool translated = true;                // the label window is English only
        bool showsPaper = true;
    };

    PrinterPanel(const Options &options, QWidget *parent = nullptr);

    PrinterChoice choice() const { return m_choice; }
    void setChoice(const PrinterChoice &choice);
    void setPaperTray(int paperBin);
    void setPaperText(const QString &text);

    QPushButton *selectButton() const { return m_select; }
    QLineEdit *printerEntry() const { return m_printer; }
    QLineEdit *trayEntry() const { return m_tray; }
    QLineEdit *paperEntry() const { return m_paper; } // nullptr without the paper line

private:
    QString text(const char *source) const;
    void selectPrinter();

    Options m_options;
    PrinterChoice m_choice;
    QPushButton *m_select;
    QLineEdit *m_printer;
    QLineEdit *m_tray;
    QLineEdit *m_paper = nullptr;
};

} // namespace t4e
