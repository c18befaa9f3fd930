/*
 * Lets the user choose which mailing labels print, on which stock and from which tray, and saves
 * that for one kind of label. The constructor builds and connects the widgets, then display()
 * fills them from the settings file. pickStock() keeps m_stockInEffect and the tray in step with
 * the list, values() collects the choice, and saveAndClose() writes it only if it asks for some
 * labels. Until that write the window leaves the file alone, so cancelling needs no undoing.
 */
#include "widgets/printsettings/labelprintsettingsdialog.h"

#include "core/base/messageservice.h"
#include "core/printsettings/printsettingsmessages.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "printing/printertarget.h"
#include "widgets/printsettings/printerpanel.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/help.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Zero is the lowest entry; the spin box holds a larger value at kLargestLabelQuantity, one passed
// in by display() included.
QSpinBox *quantityEntry(QWidget *parent, const QString &objectName)
{
    auto *entry = new QSpinBox(parent);
    entry->setObjectName(objectName);
    entry->setRange(0, kLargestLabelQuantity);
    return entry;
}

} // namespace

LabelPrintSettingsDialog::LabelPrintSettingsDialog(LabelCode code, QWidget *parent)
    : LabelPrintSettingsDialog(code, defaultPrinterName(), parent)
{
}

// The texts are plain literals instead of tr(), which keeps them English; m_language goes on to
// the printer panel alone, for the tray names. m_kind is a reference, so what labelKind() returns
// must outlive the window.
LabelPrintSettingsDialog::LabelPrintSettingsDialog(LabelCode code, const QString &defaultPrinter,
                                                   QWidget *parent)
    : SettingsDialog(u"FnSelectPrinterLabels"_s, parent), m_kind(labelKind(code)),
      m_language(globals().language())
{
    setWindowTitle(m_kind.title);
    setHelpTopic(this, u"Mailing_Labels.htm");

    auto *formData = new QGroupBox(u"Form data"_s, this);
    auto *formRows = new QFormLayout(formData);
    m_stock = new DropDownList(labelStockChoices(), formData);
    m_stock->setObjectName(u"labelStock"_s);
    formRows->addRow(u"Labels"_s, m_stock);

    auto *labels = new QGroupBox(u"Labels to print"_s, this);
    auto *labelRows = new QFormLayout(labels);
    m_onFile = new QCheckBox(u"On file"_s, labels);
    m_slips = new QCheckBox(u"T4E slips"_s, labels);
    m_extras = quantityEntry(labels, u"extras"_s);
    m_skip = quantityEntry(labels, u"skip"_s);
    labelRows->addRow(m_onFile);
    labelRows->addRow(m_slips);
    labelRows->addRow(u"Extras"_s, m_extras);
    labelRows->addRow(u"Skip"_s, m_skip);
    m_extras->setEnabled(m_kind.extrasOffered);

    // The last two options turn off translation and the paper line, so the panel makes no paper
    // entry here.
    m_printer = new PrinterPanel({TrayNaming::Labels, m_language, false, false}, this);

    m_continue = new QPushButton(u"&Continue"_s, this);
    m_cancel = new QPushButton(u"Cancel"_s, this);

    auto *columns = new QGridLayout;
    columns->addWidget(formData, 0, 0);
    columns->addWidget(labels, 1, 0);
    columns->addWidget(m_printer, 0, 1, 2, 1);
    columns->setRowStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow({m_continue, m_cancel}));

    connect(m_stock, &DropDownList::choiceAccepted, this, &LabelPrintSettingsDialog::pickStock);
    connect(m_continue, &QPushButton::clicked, this, &LabelPrintSettingsDialog::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    display(readLabelPrintSettings(IniFile(programSettingsPath()), m_kind, defaultPrinter));
}

LabelPrintSettingsDialog *LabelPrintSettingsDialog::open(LabelCode code, QWidget *parent,
                                                         std::function<void(FormOutcome outcome)> done)
{
    auto *window = new LabelPrintSettingsDialog(code, parent);
    openModal(window, std::move(done));
    return window;
}

void LabelPrintSettingsDialog::display(const LabelPrintSettings &values)
{
    m_slips->setChecked(values.slips);
    m_onFile->setChecked(values.onFile);
    m_extras->setValue(values.extras);
    m_skip->setValue(values.skip);
    // values() and pickStock() rely on this number, not on the list, so the two must be set
    // together.
    m_stockInEffect = values.stock;
    m_stock->setChoice(values.stock);
    m_printer->setChoice({values.printer, values.paperTray});
}

LabelPrintSettings LabelPrintSettingsDialog::values() const
{
    LabelPrintSettings values;
    values.slips = m_slips->isChecked();
    values.onFile = m_onFile->isChecked();
    // With extras not offered and a 5 passed to display(), the greyed entry shows 5 but the choice
    // holds 0. Those 5 can then neither pass the anyLabels() check nor be written back.
    values.extras = m_kind.extrasOffered ? m_extras->value() : 0;
    values.skip = m_skip->value();
    values.stock = m_stockInEffect;
    const PrinterChoice printer = m_printer->choice();
    values.printer = printer.printerName;
    values.paperTray = printer.paperBin;
    return values;
}

// The old stock is needed for the comparison, so it is replaced last. Going from stock 1 to 2 and
// back leaves the tray on automatic, whatever it was before.
void LabelPrintSettingsDialog::pickStock(int stock)
{
    // Another stock is loaded elsewhere: the printer picks its tray.
    if (stock != m_stockInEffect)
        m_printer->setPaperTray(kAutoSelectTray);
    m_stockInEffect = stock;
}

// Each early return leaves the window open with its entries untouched, and only a successful write
// reaches accept().
void LabelPrintSettingsDialog::saveAndClose()
{
    const LabelPrintSettings chosen = values();
    if (!chosen.anyLabels()) {
        MessageService::instance().show(noLabelChosenMessage());
        return;
    }
    IniFile settings(programSettingsPath());
    QString error;
    if (!writeLabelPrintSettings(settings, m_kind, chosen, &error)) {
        MessageService::instance().show(settingsNotSavedMessage(Language::English, error));
        return;
    }
    accept();
}

} // namespace t4e
