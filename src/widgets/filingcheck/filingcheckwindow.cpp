/*
 * Runs the filing check behind a progress window and shows what it found in a sortable table from
 * which the faulty record can be opened. openFilingCheck() selects payers, runs the first check
 * and hands its problems to a new window. From there a double-click leads through openRow() to a
 * form, and the end of the form leads to recheck(), which runs the same runCheck() for one payer
 * and swaps that payer's rows. The rows live in ProblemModel, while the table shows them through a
 * sorting proxy, so row numbers must be mapped between the two.
 */
#include "widgets/filingcheck/filingcheckwindow.h"

#include "core/base/messageservice.h"
#include "core/selection/jobnumbers.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "widgets/filingcheck/problemmodel.h"
#include "widgets/records/payerform.h"
#include "widgets/records/slipform.h"
#include "widgets/selection/selectionwindows.h"
#include "widgets/services/help.h"
#include "widgets/services/listform.h"
#include "widgets/services/progresswindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

// Keeps the request for later rechecks and opens its own store on the current locations, since the
// store used for the first check belongs to the caller.
FilingCheckWindow::FilingCheckWindow(const FilingCheckRequest &request, QList<FilingProblem> problems,
                                     QWidget *parent)
    : QWidget(parent), m_request(request), m_store(currentStoreLocations()), m_model(new ProblemModel(this)),
      m_sorted(new QSortFilterProxyModel(this)), m_table(new QTableView(this)), m_counts(new QLabel(this))
{
    setObjectName(u"FilingCheckWindow"_s);
    setWindowTitle(tr("Check T4E filing"));
    setHelpTopic(this, u"XML_Federal.htm#check");
    m_model->setProblems(std::move(problems), request.language);
    m_sorted->setSourceModel(m_model);
    // Sorting by the display text would put payer 10 before payer 9 and order the severities by
    // their wording in the current language.
    m_sorted->setSortRole(Qt::UserRole);
    m_table->setObjectName(u"filingCheckTable"_s);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // The model's sort value is 0 for an error and 1 for anything else, so ascending order puts
    // the errors on top.
    m_table->sortByColumn(ProblemModel::Severity, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_counts->setObjectName(u"filingCheckCounts"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_counts);
    layout->addWidget(m_table);
    // The index comes from the proxy, so its row is a row in the order shown, as openRow()
    // expects.
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { openRow(index.row()); });
    showCounts();
    resize(1100, 420);
}

FilingCheckWindow::~FilingCheckWindow() = default;

void FilingCheckWindow::showCounts()
{
    m_counts->setText(
        tr("Errors: %1    Warnings: %2 (an error stops the filing or the authority's acceptance)")
            .arg(m_model->count(ProblemSeverity::Error))
            .arg(m_model->count(ProblemSeverity::Warning)));
}

void FilingCheckWindow::openRow(int row)
{
    // One form at a time: while m_form is set, further double-clicks do nothing.
    if (m_form || row < 0 || row >= m_sorted->rowCount())
        return;
    // Copied, not held by reference, because a recheck replaces the model's list while these
    // values may still be in use.
    const FilingProblem problem = m_model->problem(m_sorted->mapToSource(m_sorted->index(row, 0)).row());
    if (problem.payer == 0)
        return; // the transmitter's: XML Service, Transmitter
    // A recipient number other than 0 marks a slip's row. Payer 12 with recipient 340 fetches
    // record 340 from the Employee file; payer 12 with recipient 0 fetches record 12 from the
    // Payer file.
    const FileLabel label = problem.recipient ? FileLabel::Employee : FileLabel::Payer;
    RecordFile *file = m_store.open(label);
    const std::optional<Record> record =
        file ? file->fetchNumber(problem.recipient ? problem.recipient : problem.payer) : std::nullopt;
    // Closed only if it was opened, and before the form starts, which works on the same store.
    if (file)
        m_store.close(label);
    if (!record) {
        // Deleted since the check: its rows go with a new check of its payer.
        recheck(problem.payer);
        return;
    }
    std::unique_ptr<EntryForm> form;
    if (problem.recipient)
        form = std::make_unique<SlipForm>(m_store, problem.payer);
    else
        form = std::make_unique<PayerForm>(m_store);
    // Read before the form is moved away, and set before it runs, so that the callback clears it
    // last.
    m_form = form.get();
    // The window may be deleted while the form is open; the callback then finds a null pointer and
    // leaves.
    QPointer<FilingCheckWindow> self = this;
    const qint64 payer = problem.payer;
    runListForm(std::move(form), FormRequest::Change, record, this,
                problem.recipient ? u"UpdateEmployee"_s : u"UpdatePayer"_s,
                [self, payer](const FormResult &) {
                    if (!self)
                        return;
                    // The form has ended, so the pointer is dropped before the recheck, which may
                    // return early. The recheck follows whatever the form's result was.
                    self->m_form = nullptr;
                    self->recheck(payer);
                });
}

void FilingCheckWindow::recheck(qint64 payer)
{
    // Works on a copy so that m_request keeps its own range of payers.
    FilingCheckRequest request = m_request;
    request.onlyPayer = payer;
    const std::optional<QList<FilingProblem>> problems = runCheck(m_store, request, this);
    // No result leaves the old rows in place, whereas an empty list means the payer has no
    // problems left and removes them.
    if (!problems)
        return;
    m_model->replacePayer(payer, *problems);
    showCounts();
}

std::optional<QList<FilingProblem>>
FilingCheckWindow::runCheck(RecordStore &store, const FilingCheckRequest &request, QWidget *parent)
{
    QList<FilingProblem> problems;
    FilingCheckResult result;
    ProgressWindow window(tr("Check T4E filing"), parent);
    // The job fills result and problems by reference; both are read only after run() has returned.
    const JobEnd end = window.run([&](JobProgress &progress) {
        result = runFilingCheck(store, request, progress,
                                [&problems](const FilingProblem &problem) { problems.append(problem); });
        return result.cancelled ? JobEnd::Cancelled : JobEnd::Finished;
    });
    // Problems gathered before a cancel are dropped, as a partial list would pass for a complete
    // one. A message appears only if the check did not run and gave a reason.
    if (end == JobEnd::Cancelled || !result.ran) {
        if (!result.ran && !result.failure.isEmpty()) {
            MessageRequest message;
            message.title = tr("Check T4E filing");
            message.text = tr("The check could not run: %1").arg(result.failure);
            message.icon = MessageIcon::Warning;
            MessageService::instance().show(message);
        }
        return std::nullopt;
    }
    return problems;
}

QWidget *openFilingCheck(QWidget *parent)
{
    if (runTagPayers(job::Filing, true) <= 0)
        return nullptr;
    const Globals start = globals();
    const FilingCheckRequest request{start.user, start.language(), 0};
    RecordStore store(currentStoreLocations());
    std::optional<QList<FilingProblem>> problems = FilingCheckWindow::runCheck(store, request, parent);
    if (!problems)
        return nullptr;
    // Made without a parent; the one passed in serves only the progress window.
    return new FilingCheckWindow(request, std::move(*problems));
}

} // namespace t4e
