/*
 * Takes a CSV file from reading through column mapping to a checked import. loadFile() fills
 * m_read, showMap() builds one table row per column from it, and columnMap() reads the user's
 * choices back out of the combo boxes. run() serves both Check and Import, differing only in its
 * dryRun flag, and hands its report to showReport(). Import is enabled only by a successful check,
 * and is withdrawn by a new file, another kind, or a change to the map or payer option.
 */
#include "widgets/csv/csvimportwindow.h"

#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/csv/csvkindchoice.h"
#include "widgets/services/help.h"
#include "widgets/services/progresswindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The refusals shown one a line; a file of thousands of bad rows shows
// the first ones and says how many more there are.
constexpr int kRefusalsShown = 1'000;

} // namespace

CsvImportWindow::CsvImportWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Import from CSV"));
    setHelpTopic(this, u"Transfer_data.htm#csv");
    setObjectName(u"csvImportWindow"_s);
    const Globals g = globals();

    const CsvKindChoice kinds = makeCsvKindChoice(this, tr("&Payers"), tr("&Slips"));
    m_payers = kinds.payers;
    m_slips = kinds.slips;
    m_file = new QLineEdit(this);
    m_browse = new QPushButton(tr("&Browse..."), this);
    m_encoding = new QLabel(this);
    m_currentPayer = new QCheckBox(this);
    m_currentPayer->setText(g.currentPayer > 0 ? tr("Into the current payer: %1").arg(g.currentPayerName)
                                               : tr("No payer is current: each row names its payer"));
    // The option starts checked when there is a current payer, so slips go there unless the user
    // clears it. Without one it can only stay off.
    m_currentPayer->setChecked(g.currentPayer > 0);
    m_currentPayer->setEnabled(g.currentPayer > 0);

    m_table = new QTableWidget(0, 3, this);
    m_table->setHorizontalHeaderLabels({tr("Column"), tr("First value"), tr("Field")});
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setPlaceholderText(tr("Check shows here what the import would do; nothing is written."));

    m_check = new QPushButton(tr("&Check"), this);
    m_import = new QPushButton(tr("&Import"), this);
    m_close = new QPushButton(tr("Close"), this);
    // Nothing has been read yet; showMap() enables Check, and run() enables Import.
    m_import->setEnabled(false);
    m_check->setEnabled(false);

    auto *grid = new QGridLayout;
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(m_payers);
    kindRow->addWidget(m_slips);
    kindRow->addStretch();
    grid->addWidget(new QLabel(tr("The file holds"), this), 0, 0);
    grid->addLayout(kindRow, 0, 1, 1, 2);
    auto *fileLabel = new QLabel(tr("&File"), this);
    fileLabel->setBuddy(m_file);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(m_file, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    grid->addWidget(new QLabel(tr("Character set"), this), 2, 0);
    grid->addWidget(m_encoding, 2, 1, 1, 2);
    grid->addWidget(m_currentPayer, 3, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_check);
    buttons->addWidget(m_import);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(tr("Columns of the file and the fields they go into"), this));
    layout->addWidget(m_table, 3);
    layout->addWidget(new QLabel(tr("Report"), this));
    layout->addWidget(m_report, 2);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(m_browse, &QPushButton::clicked, this, &CsvImportWindow::browse);
    // editingFinished also comes when the field merely loses focus. Reading only a changed path
    // keeps the user's column choices from being rebuilt by the guess.
    connect(m_file, &QLineEdit::editingFinished, this, [this] {
        if (m_file->text() != m_read.path)
            loadFile(m_file->text());
    });
    // The two kinds are exclusive, so this one button toggles on a switch either way. The file is
    // read again because its guessed fields depend on the kind.
    connect(m_payers, &QRadioButton::toggled, this, [this] { loadFile(m_file->text()); });
    // The target payer is part of what was checked, so changing it calls for a new check as a
    // changed column does.
    connect(m_currentPayer, &QCheckBox::toggled, this, &CsvImportWindow::mapChanged);
    connect(m_check, &QPushButton::clicked, this, [this] { run(true); });
    connect(m_import, &QPushButton::clicked, this, [this] { run(false); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Slips are the starting kind, so the payer option shows; loadFile() hides it for payers.
    m_currentPayer->setVisible(true);
}

CsvImportWindow::~CsvImportWindow() = default;

CsvKind CsvImportWindow::kind() const
{
    return m_payers->isChecked() ? CsvKind::Payers : CsvKind::Slips;
}

void CsvImportWindow::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), QFileInfo(m_file->text()).path(),
                                                      tr("CSV files (*.csv *.txt);;All files (*)"));
    if (!path.isEmpty())
        loadFile(path);
}

void CsvImportWindow::loadFile(const QString &path)
{
    // setText() does not emit editingFinished, so this does not start a second load.
    m_file->setText(path);
    m_currentPayer->setVisible(kind() == CsvKind::Slips);
    if (path.trimmed().isEmpty()) {
        // Clearing m_read empties its path, which makes showMap() clear the table and disable
        // Check.
        m_read = {};
        showMap();
        return;
    }
    // A refused file is kept in m_read too: its refusal is what showMap() tests and what the
    // report shows.
    m_read = readCsvImportFile(kind(), path);
    m_encoding->setText(m_read.refusal ? QString() : encodingName(m_read.encoding));
    showMap();
    m_report->setPlainText(m_read.refusal ? m_read.refusal->in(globals().language()) : QString());
}

void CsvImportWindow::showMap()
{
    // Dropping all rows first removes the old combo boxes with them, so no choice made for an
    // earlier file survives into the new map.
    m_table->setRowCount(0);
    const bool readable = !m_read.path.isEmpty() && !m_read.refusal;
    m_check->setEnabled(readable);
    m_import->setEnabled(false);
    if (!readable)
        return;
    // The kind the file was read as decides the fields, since the guess and the later import use
    // that kind too.
    const FileLayout &layout = csvLayout(m_read.kind);
    m_table->setRowCount(int(m_read.header.size()));
    for (int column = 0; column < m_read.header.size(); ++column) {
        m_table->setItem(column, 0, new QTableWidgetItem(m_read.header[column]));
        // No rows, or a first row shorter than the header, gives an empty sample here instead of
        // an index out of range.
        const QString first = m_read.rows.isEmpty() ? QString() : m_read.rows.front().fields.value(column);
        // simplified() turns line breaks inside a value into blanks, keeping the sample on one
        // line.
        m_table->setItem(column, 1, new QTableWidgetItem(first.simplified()));
        // Each item carries its field number as data, because fields that cannot be imported are
        // skipped and positions no longer match numbers: if field 0 is skipped, field 1 sits at
        // index 1 only by way of "(not read)".
        auto *choice = new QComboBox(m_table);
        choice->addItem(tr("(not read)"), -1);
        for (int field = 0; field < int(layout.fields.size()); ++field) {
            if (isImportableField(m_read.kind, field))
                choice->addItem(csvFieldName(m_read.kind, field), field);
        }
        // A guess of -1 finds "(not read)" at index 0. A guessed field that is not offered makes
        // findData() return -1, which max() also turns into 0.
        choice->setCurrentIndex(std::max(0, choice->findData(m_read.guessed.fields.value(column, -1))));
        // Connected after the guess is set, so only later changes reach mapChanged().
        connect(choice, &QComboBox::currentIndexChanged, this, &CsvImportWindow::mapChanged);
        m_table->setCellWidget(column, 2, choice);
    }
}

QComboBox *CsvImportWindow::fieldChoice(int column) const
{
    return qobject_cast<QComboBox *>(m_table->cellWidget(column, 2));
}

ColumnMap CsvImportWindow::columnMap() const
{
    ColumnMap map;
    // Entry i of the map belongs to column i of the file, so a column without a combo box still
    // adds its -1.
    for (int column = 0; column < m_table->rowCount(); ++column)
        map.fields << (fieldChoice(column) ? fieldChoice(column)->currentData().toInt() : -1);
    return map;
}

// A map changed since its check must be checked again before it imports.
void CsvImportWindow::mapChanged()
{
    m_import->setEnabled(false);
}

void CsvImportWindow::run(bool dryRun)
{
    const ColumnMap map = columnMap();
    // A field may be filled from one column only. If columns 0 and 2 both choose field 5,
    // columnOf(5) can equal just one of them, and the other is caught here. Unread columns, at -1,
    // may repeat.
    for (int column = 0; column < map.fields.size(); ++column) {
        const int field = map.fields[column];
        if (field >= 0 && map.columnOf(field) != column) {
            m_report->setPlainText(
                tr("The field %1 is chosen for two columns.").arg(csvFieldName(m_read.kind, field)));
            return;
        }
    }
    // The kind is tested as well because the box stays checked while hidden for payers. 0 leaves
    // the payer to each row.
    const qint64 payer =
        m_read.kind == CsvKind::Slips && m_currentPayer->isChecked() ? globals().currentPayer : 0;
    // Declared outside the job, which fills it by reference, so it can be shown after the progress
    // window is done.
    CsvImportReport report;
    const CsvImportFile &read = m_read;
    ProgressWindow progress(csvImportTitle().in(globals().language()), this);
    progress.run([&](JobProgress &job) {
        // The store session is opened inside the job and ends with it.
        RecordStore store(currentStoreLocations());
        report = importCsv(store, read, map, payer, dryRun, job);
        return report.end;
    });
    showReport(report);
    // A check that found rows to import offers the import; an import done is not offered twice.
    m_import->setEnabled(dryRun && !report.refusal && report.end == JobEnd::Finished && report.imported > 0);
}

void CsvImportWindow::showReport(const CsvImportReport &report)
{
    const Language language = globals().language();
    // A refusal of the whole import stands alone, with no summary or row list.
    if (report.refusal) {
        m_report->setPlainText(report.refusal->in(language));
        return;
    }
    QStringList lines;
    lines << summaryText(report, language);
    if (report.end == JobEnd::Failed)
        lines << tr("The import stopped on a failure of the files: the payers not written are not on file.");
    else if (report.end == JobEnd::Cancelled)
        lines << tr("The import was cancelled: the payers written stay on file, the others are not.");
    // With 1,200 refusals, 1,000 are listed and the last line says 200 more.
    for (qsizetype i = 0; i < report.refusals.size() && i < kRefusalsShown; ++i)
        lines << describeRefusal(report.refusals[i], language);
    if (report.refusals.size() > kRefusalsShown)
        lines << tr("... and %1 more refused rows.").arg(report.refusals.size() - kRefusalsShown);
    m_report->setPlainText(lines.join(u'\n'));
}

} // namespace t4e
