/*
 * Gathers what to export, for whom and into which file, and lets the dialog close as accepted only
 * once the path is not blank and any existing file may be replaced. ask() runs the dialog and
 * turns its state into a CsvExportChoice, or into nothing when it is dismissed. The export itself
 * is left to the caller. An agreement to replace a file, given in the file dialog, is remembered
 * so that the same question is not put twice.
 */
#include "widgets/csv/csvexportdialog.h"

#include "core/base/messageservice.h"
#include "core/session/globals.h"
#include "widgets/csv/csvkindchoice.h"
#include "widgets/services/help.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

CsvExportDialog::CsvExportDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Export to CSV"));
    setHelpTopic(this, u"Transfer_data.htm#csv");
    setObjectName(u"csvExportDialog"_s);
    const Globals g = globals();
    const CsvKindChoice kinds = makeCsvKindChoice(this, tr("&Payers"), tr("&Slips"));
    m_payers = kinds.payers;
    m_slips = kinds.slips;
    m_all = new QRadioButton(tr("&All payers"), this);
    m_current = new QRadioButton(g.currentPayer > 0 ? tr("The &current payer: %1").arg(g.currentPayerName)
                                                    : tr("The &current payer"),
                                 this);
    // Radio buttons under one parent exclude each other unless grouped: without this group and the
    // one for the kinds, choosing a payer scope would clear the choice of payers or slips.
    auto *scope = new QButtonGroup(this);
    scope->addButton(m_all);
    scope->addButton(m_current);
    // With no current payer the button cannot be chosen, and the next line starts on all payers
    // instead.
    m_current->setEnabled(g.currentPayer > 0);
    (g.currentPayer > 0 ? m_current : m_all)->setChecked(true);
    m_file = new QLineEdit(QDir(g.programDir).filePath(u"t4e.csv"_s), this);
    m_browse = new QPushButton(tr("&Browse..."), this);
    m_export = new QPushButton(tr("&Export"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_export->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Export"), this), 0, 0);
    grid->addWidget(m_payers, 0, 1);
    grid->addWidget(m_slips, 0, 2);
    grid->addWidget(new QLabel(tr("Of"), this), 1, 0);
    grid->addWidget(m_all, 1, 1);
    grid->addWidget(m_current, 1, 2);
    auto *fileLabel = new QLabel(tr("&File"), this);
    fileLabel->setBuddy(m_file);
    grid->addWidget(fileLabel, 2, 0);
    grid->addWidget(m_file, 2, 1, 1, 2);
    grid->addWidget(m_browse, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("UTF-8, a header of the field names, one record a line."), this));
    layout->addLayout(buttons);

    connect(m_browse, &QPushButton::clicked, this, &CsvExportDialog::browse);
    // A blank path or a "No" to replacing the file leaves the dialog open with its entries, so
    // another name can be given.
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (!m_file->text().trimmed().isEmpty() && mayWrite(m_file->text().trimmed()))
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CsvExportDialog::~CsvExportDialog() = default;

std::optional<CsvExportChoice> CsvExportDialog::ask(QWidget *parent)
{
    CsvExportDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The choices are read while the dialog still exists; its widgets go when this function
    // returns.
    return dialog.choice();
}

CsvExportChoice CsvExportDialog::choice() const
{
    // The path is trimmed just as it was when mayWrite() tested it, so the name agreed to is the
    // name handed on.
    return {m_payers->isChecked() ? CsvKind::Payers : CsvKind::Slips,
            m_current->isChecked() ? qint64(globals().currentPayer) : 0, m_file->text().trimmed()};
}

void CsvExportDialog::browse()
{
    // The file dialog asks itself before it names a file that exists.
    const QString path = QFileDialog::getSaveFileName(this, windowTitle(), m_file->text(),
                                                      tr("CSV files (*.csv);;All files (*)"));
    if (!path.isEmpty()) {
        m_file->setText(path);
        // Agreement holds for this exact text only: typing the name of another existing file
        // afterwards brings the question back.
        m_replaceAgreed = path;
    }
}

bool CsvExportDialog::mayWrite(const QString &path)
{
    // A new file needs no question. Before any browsing m_replaceAgreed is empty, and the Export
    // button never passes an empty path.
    if (path == m_replaceAgreed || !QFileInfo::exists(path))
        return true;
    MessageRequest question;
    question.title = windowTitle();
    question.text =
        tr("The file %1 exists already.|Do you want to replace it?").arg(QDir::toNativeSeparators(path));
    question.icon = MessageIcon::Question;
    question.buttons = {MessageButton::Yes, MessageButton::No};
    // Pressing Enter at the question keeps the existing file.
    question.defaultButton = MessageButton::No;
    return MessageService::instance().show(question) == MessageButton::Yes;
}

} // namespace t4e
