/*
 * Lets the user choose the financial columns of the reconciliation and keeps the choice in the
 * program settings. The static open reads the items from the lookup file and the last choice from
 * the settings, then shows one drop-down list per column. Each list carries the lookup id of its
 * rows under a private role, and values() collects those ids again. The choice reaches the report
 * through the settings alone, so the dialog ends as accepted just after they have been written.
 */
#include "widgets/reports/reconcolumnsdialog.h"

#include "core/base/messageservice.h"
#include "core/printsettings/printsettingsmessages.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/services/help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The role under which the description cell of a row keeps its lookup id.
constexpr int kIdRole = Qt::UserRole + 1;

// One column's list: the items with their box beside them, shown in a
// two-column drop-down under the headings "Description" and "Box".
QComboBox *makeColumnList(const QList<ReconItem> &items, qint64 chosen, QWidget *parent)
{
    auto *model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({ReconColumnsDialog::tr("Description"), ReconColumnsDialog::tr("Box")});
    // The blank row stands for no column and has the id 0, so choosing it needs no special case
    // when the values are read.
    auto *none = new QStandardItem;
    none->setData(qint64(0), kIdRole);
    model->appendRow({none, new QStandardItem});
    // A saved id that is no longer among the items leaves the list on the blank row.
    int current = 0;
    for (const ReconItem &item : items) {
        auto *description = new QStandardItem(item.description);
        // The id sits on the description because the combo box reads its current data from the
        // first column of the model.
        description->setData(item.lookupId, kIdRole);
        auto *box = new QStandardItem(item.box);
        box->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model->appendRow({description, box});
        // The blank row counts too: a match on the third item finds 4 rows and gives index 3. The
        // test against 0 keeps "no column" on the blank row even if an item had the id 0.
        if (item.lookupId == chosen && chosen != 0)
            current = model->rowCount() - 1;
    }
    auto *list = new QComboBox(parent);
    auto *view = new QTreeView(list);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    // The model and the view go in before the header is set up, because the resize modes below are
    // set on sections that exist only once the view shows the two columns.
    list->setModel(model);
    list->setView(view);
    // Otherwise the last section would take up the spare width that is meant for the description.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->setCurrentIndex(current);
    list->setMinimumContentsLength(32);
    return list;
}

} // namespace

ReconColumnsDialog::ReconColumnsDialog(const QList<ReconItem> &items, const ReconColumns &chosen,
                                       QWidget *parent)
    : SettingsDialog(u"SelectReconItems"_s, parent)
{
    setWindowTitle(tr("Financial Data to be Reported"));
    setHelpTopic(this, u"Overview.htm");

    auto *explanation = new QLabel(tr("This report has") + u'\n' + tr("a maximum of six") + u'\n' +
                                       tr("columns of financial data"),
                                   this);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *grid = new QGridLayout;
    grid->addWidget(explanation, 0, 0, int(m_lists.size()), 1);
    // The position in the array ties a list to its saved column. Object names count from 1, so
    // index 0 is "column1" and index 5 is "column6".
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        m_lists[i] = makeColumnList(items, chosen[i], this);
        m_lists[i]->setObjectName(u"column%1"_s.arg(i + 1));
        grid->addWidget(m_lists[i], int(i), 1);
    }
    grid->setColumnStretch(1, 1);

    m_print = new QPushButton(tr("&Print"), this);
    m_print->setObjectName(u"print"_s);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(u"cancel"_s);
    connect(m_print, &QPushButton::clicked, this, &ReconColumnsDialog::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttonRow({m_print, m_cancel}));
}

void ReconColumnsDialog::open(QWidget *parent, std::function<void(FormOutcome outcome)> done)
{
    // Unset means the items could not be read, which differs from an empty list: with an empty
    // list the window still opens, with blank rows only.
    std::optional<QList<ReconItem>> items;
    {
        RecordStore store(currentStoreLocations());
        if (RecordFile *lookup = store.open(FileLabel::Lookup))
            items = readReconItems(*lookup);
    } // the file is closed before the window waits for the user
    if (!items) {
        // Here `done` is called before open returns, so a caller must be ready to hear the outcome
        // at once.
        done(FormOutcome::Cancelled);
        return;
    }
    openModal(new ReconColumnsDialog(*items, readReconColumns(IniFile(programSettingsPath())), parent),
              std::move(done));
}

// The ids come in column order, with 0 for a list left blank. Nothing checks for the same item
// chosen in two lists.
ReconColumns ReconColumnsDialog::values() const
{
    ReconColumns columns{};
    for (std::size_t i = 0; i < m_lists.size(); ++i)
        columns[i] = m_lists[i]->currentData(kIdRole).toLongLong();
    return columns;
}

void ReconColumnsDialog::saveAndClose()
{
    // The settings are written first and the dialog is accepted last, because accepting tells the
    // caller to go on and read the columns back.
    IniFile settings(programSettingsPath());
    QString error;
    if (!writeReconColumns(settings, values(), &error)) {
        // The window stays open with the choice, for another try or Cancel.
        MessageService::instance().show(settingsNotSavedMessage(globals().language(), error));
        return;
    }
    accept();
}

} // namespace t4e
