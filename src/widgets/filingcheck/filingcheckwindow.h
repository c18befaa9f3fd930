#pragma once

#include "core/filingcheck/filingcheck.h"
#include "core/store/recordstore.h"

#include <QWidget>
#include <memory>

class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace t4e {

class EntryForm;
class ProblemModel;

// FilingCheckWindow: "Check T4E filing", the problems a filing of the
// chosen payers would meet, in a table sorted by any column, with the
// counts of errors and warnings above it. A double-click opens the slip
// form (a slip's row) or the payer form (a payer's row) on that record;
// once the form ends, that payer is checked again and its rows replaced.
class FilingCheckWindow : public QWidget
{
    Q_OBJECT

public:
    FilingCheckWindow(const FilingCheckRequest &request, QList<FilingProblem> problems,
                      QWidget *parent = nullptr);
    ~FilingCheckWindow() override;

    QTableView *table() const { return m_table; }
    QLabel *counts() const { return m_counts; }
    // The form a double-click opened, while it is open.
    EntryForm *openForm() const { return m_form; }
    // Opens the form of the problem on the table's row `row` (in the order shown).
    void openRow(int row);

    // The check of the current operator's filing selection, with a progress
    // window; nothing when it could not run (the user was told) or was cancelled.
    static std::optional<QList<FilingProblem>> runCheck(RecordStore &store, const FilingCheckRequest &request,
                                                        QWidget *parent);

private:
    void showCounts();
    void recheck(qint64 payer);

    FilingCheckRequest m_request;
    RecordStore m_store;
    ProblemModel *m_model;
    QSortFilterProxyModel *m_sorted;
    QTableView *m_table;
    QLabel *m_counts;
    EntryForm *m_form = nullptr;
};

// The menu item: the filing's payer selection, the check, then its window
// (nullptr when nothing was selected or the check did not run).
QWidget *openFilingCheck(QWidget *parent);

} // namespace t4e
