/*
 * Asks for last year's folder and three import options, and returns them packed in a
 * PriorYearChoice. The folder starts from the shared settings file and is written back there when
 * Continue is pressed, before the check for a payer file. ask() runs the window and reads choice()
 * only after it was accepted, so Cancel yields nothing and saves nothing.
 */
#include "widgets/transfer/prioryeardialog.h"

#include "core/base/messageservice.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/transfer/transferfolders.h"
#include "core/transfer/transfermessages.h"
#include "widgets/services/help.h"
#include "widgets/transfer/folderrow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr QStringView kSection = u"Initialization";
constexpr QStringView kPriorYearKey = u"DataPathT4E07";

// Built anew on each call from the current settings directory, so the constructor and
// tryContinue() each work on their own IniFile object for the same file.
IniFile sharedSettings()
{
    return IniFile(settingsFilePath(globals().settingsDir, sharedSettingsFileName));
}

} // namespace

PriorYearDialog::PriorYearDialog(QWidget *parent) : QDialog(parent)
{
    const Globals g = globals();
    // The window's texts are English in both interface languages.
    setWindowTitle(u"Transfer Prior Year's Data"_s);
    setHelpTopic(this, u"Import_Old_Data.htm");
    m_year = new QCheckBox(u"  Set tax year 2007 and prior to 2008?"_s, this);
    m_money = new QCheckBox(u"  Set 2007 and prior financial data to zero?"_s, this);
    m_empty = new QCheckBox(u"  Delete employees with no financial data?"_s, this);
    // All three options start ticked; the import does the full clean-up unless the user takes one
    // off.
    for (QCheckBox *option : {m_year, m_money, m_empty})
        option->setChecked(true);

    auto *grid = new QGridLayout;
    // A key left empty counts as missing: "/" is no folder of last year's files.
    const QString remembered = sharedSettings().value(kSection, kPriorYearKey).trimmed();
    // A remembered "D:/old" starts the entry as "D:/old/"; a missing or blank value starts it as
    // the current data directory.
    const QString from = withTrailingSlash(remembered.isEmpty() ? g.dataPath : remembered);
    // Unlike the row below, this entry can be typed into, so its text is trimmed and given its
    // slash again wherever it is read.
    const FolderRow fromRow = addFolderRow(grid, 0, u"&From"_s, from, false, this);
    const FolderRow toRow = addFolderRow(grid, 1, u"&To"_s, g.dataPath, true, this);
    toRow.browse->hide(); // the data directory is changed in its own window
    m_from = fromRow.entry;
    m_browse = fromRow.browse;
    m_to = toRow.entry;

    const ContinueButtons buttons = addContinueButtons(this, u"&Continue"_s, u"Cancel"_s);
    m_continue = buttons.proceed;
    m_cancel = buttons.cancel;
    connect(m_continue, &QPushButton::clicked, this, &PriorYearDialog::tryContinue);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_year);
    layout->addWidget(m_money);
    layout->addWidget(m_empty);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
}

PriorYearDialog::~PriorYearDialog() = default;

std::optional<PriorYearChoice> PriorYearDialog::ask(QWidget *parent)
{
    PriorYearDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

PriorYearChoice PriorYearDialog::choice() const
{
    // The three flags go in by position: tax year, money, employees without data. All are bool, so
    // a changed order would still compile but switch the options' meanings.
    return {withTrailingSlash(m_from->text().trimmed()),
            packPriorYearOptions({m_year->isChecked(), m_money->isChecked(), m_empty->isChecked()})};
}

void PriorYearDialog::tryContinue()
{
    const QString from = withTrailingSlash(m_from->text().trimmed());
    // Put back into the entry so that the window shows the same form of the path that is saved and
    // tested below.
    m_from->setText(from);
    // The folder is remembered even when it holds nothing, as it was typed.
    IniFile settings = sharedSettings();
    QString error;
    // A failed write only brings a warning; the import can still go on with the folder, which is
    // then not remembered.
    if (!settings.setValue(kSection, kPriorYearKey, from, &error))
        MessageService::instance().show(
            {.title = windowTitle(), .text = error, .icon = MessageIcon::Warning});
    // Only the payer file's existence is tested here, not its contents. When it is missing the
    // window stays open, with the focus on the button that picks another folder.
    if (!QFileInfo::exists(priorYearPayerFileIn(from))) {
        QApplication::beep();
        MessageService::instance().show(noDataAvailableMessage(globals().language()));
        m_browse->setFocus();
        return;
    }
    accept();
}

} // namespace t4e
