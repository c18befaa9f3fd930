#pragma once

#include "core/filingcheck/filingproblem.h"

#include <QAbstractTableModel>
#include <QList>

namespace t4e {

// The problems of a check as a table: severity, payer, payer's name,
// recipient, recipient's name, field, value, rule. Numbers sort as numbers
// (Qt::UserRole holds the value to sort by).
class ProblemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Severity, Payer, PayerName, Recipient, RecipientName, Field, Value, Rule, ColumnCount };

    explicit ProblemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setProblems(QList<FilingProblem> problems, Language language);
    // The rows of payer `payer` and of the transmitter give way to `problems`,
    // a new check of that payer.
    void replacePayer(qint64 payer, const QList<FilingProblem> &problems);
    const FilingProblem &problem(int row) const { return m_problems[row]; }
    qint64 count(ProblemSeverity severity) const;

private:
    QList<FilingProblem> m_problems;
    Language m_language = Language::English;
};

} // namespace t4e
