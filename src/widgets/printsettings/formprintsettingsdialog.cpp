/*
 * Builds the window that edits how one kind of government form prints, and moves its values
 * between the widgets and the settings file. The constructor creates the widgets, connects them
 * and ends with display(), which fills them from the file. From then on the tick boxes and the
 * printer panel hold their own state, while the form type in effect lives in m_formType, kept up
 * by pickFormType(). values() gathers all of it, and saveAndClose() checks and writes that before
 * accept() ends the window through SettingsDialog::done().
 */
#include "widgets/printsettings/formprintsettingsdialog.h"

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
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Joins the type names with bars into the one string the list is built from, in the order of
// kind.formTypes: two types give "A|B", a single one no bar at all.
QString formTypeChoices(const FormKind &kind, Language language)
{
    QStringList names;
    for (const FormType type : kind.formTypes)
        names << formTypeName(type).in(language);
    return names.join(u'|');
}

// A list the user may not change shows its entry as plainly as one that
// may, flat on the window's colour, and takes no click, key or wheel.
void lookReadOnly(DropDownList *list)
{
    list->setAttribute(Qt::WA_TransparentForMouseEvents);
    list->setFocusPolicy(Qt::NoFocus);
    QPalette flat = list->palette();
    flat.setColor(QPalette::Button, flat.color(QPalette::Window));
    list->setPalette(flat);
}

} // namespace

FormPrintSettingsDialog::FormPrintSettingsDialog(FormCode code, QWidget *parent)
    : FormPrintSettingsDialog(code, defaultPrinterName(), parent)
{
}

// m_kind is a reference, so the object formKind() returns must outlive the window. The language is
// read once here; a later change of it does not reach an open window.
FormPrintSettingsDialog::FormPrintSettingsDialog(FormCode code, const QString &defaultPrinter,
                                                 QWidget *parent)
    : SettingsDialog(u"FnSelectPrinter"_s, parent), m_kind(formKind(code)), m_language(globals().language())
{
    setWindowTitle(m_kind.title);
    setHelpTopic(this, u"Overview.htm");

    auto *formData = new QGroupBox(tr("Form data"), this);
    m_formTypes = new DropDownList(formTypeChoices(m_kind, m_language), formData);
    m_formTypes->setObjectName(u"formType"_s);
    if (!m_kind.listEditable)
        lookReadOnly(m_formTypes);
    auto *formDataLayout = new QVBoxLayout(formData);
    formDataLayout->addWidget(m_formTypes);

    auto *copies = new QGroupBox(tr("Copies to print"), this);
    auto *copiesLayout = new QVBoxLayout(copies);
    const std::array<QString, kCopySetCount> copyTexts{tr("Government"), tr("Employee"), tr("Payer"),
                                                       tr("Office"), tr("Extra")};
    // Texts, boxes and saved copies share one index, the value of CopySet, so the order of
    // copyTexts must follow that enum. copyBox() rests on the same numbers.
    for (int i = 0; i < kCopySetCount; ++i) {
        auto *box = new QCheckBox(copyTexts[std::size_t(i)], copies);
        box->setObjectName(u"copy"_s + copySetKey(CopySet(i)));
        copiesLayout->addWidget(box);
        m_copies[std::size_t(i)] = box;
    }
    // The kind's excluded set shows what the file holds and saves it again.
    copyBox(m_kind.disabledCopy)->setEnabled(false);

    m_printer = new PrinterPanel({TrayNaming::Forms, m_language, true, true}, this);

    m_continue = new QPushButton(tr("&Continue"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);

    auto *columns = new QGridLayout;
    columns->addWidget(formData, 0, 0);
    columns->addWidget(copies, 1, 0);
    columns->addWidget(m_printer, 0, 1, 2, 1);
    columns->setRowStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttonRow({m_continue, m_cancel}));

    connect(m_formTypes, &DropDownList::choiceAccepted, this, &FormPrintSettingsDialog::pickFormType);
    connect(m_continue, &QPushButton::clicked, this, &FormPrintSettingsDialog::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    display(readFormPrintSettings(IniFile(programSettingsPath()), m_kind, defaultPrinter));
}

FormPrintSettingsDialog *FormPrintSettingsDialog::open(FormCode code, QWidget *parent,
                                                       std::function<void(FormOutcome outcome)> done)
{
    auto *window = new FormPrintSettingsDialog(code, parent);
    openModal(window, std::move(done));
    return window;
}

void FormPrintSettingsDialog::display(const FormPrintSettings &values)
{
    for (int i = 0; i < kCopySetCount; ++i)
        m_copies[std::size_t(i)]->setChecked(values.copies[std::size_t(i)]);
    // Set first, as the paper below is looked up from it and values() answers from it rather than
    // from the list.
    m_formType = values.formType;
    m_formTypes->setChoice(m_formType);
    m_printer->setChoice({values.printer, values.paperTray});
    m_printer->setPaperText(paperName(m_kind.paperFor(m_formType)).in(m_language));
}

FormPrintSettings FormPrintSettingsDialog::values() const
{
    FormPrintSettings values;
    for (int i = 0; i < kCopySetCount; ++i)
        values.copies[std::size_t(i)] = m_copies[std::size_t(i)]->isChecked();
    values.formType = m_formType;
    const PrinterChoice printer = m_printer->choice();
    values.printer = printer.printerName;
    values.paperTray = printer.paperBin;
    return values;
}

// The comparison needs the old m_formType, so the new one is stored last. With type 1 in effect
// and tray 3 chosen, accepting 2 resets the tray to kAutoSelectTray, and going back to 1 does not
// bring tray 3 back; accepting 1 again at once leaves it alone.
void FormPrintSettingsDialog::pickFormType(int formType)
{
    m_printer->setPaperText(paperName(m_kind.paperFor(formType)).in(m_language));
    // Another form type is loaded elsewhere: the printer picks its tray.
    if (formType != m_formType)
        m_printer->setPaperTray(kAutoSelectTray);
    m_formType = formType;
}

// Checks and writes one and the same snapshot. Both failures return before accept(), so the window
// stays open with the user's choice as it was, ready to be changed or tried again.
void FormPrintSettingsDialog::saveAndClose()
{
    const FormPrintSettings chosen = values();
    if (!chosen.anyCopy()) {
        MessageService::instance().show(noCopyChosenMessage(m_language));
        return;
    }
    IniFile settings(programSettingsPath());
    QString error;
    if (!writeFormPrintSettings(settings, m_kind, chosen, &error)) {
        MessageService::instance().show(settingsNotSavedMessage(m_language, error));
        return;
    }
    accept();
}

} // namespace t4e
