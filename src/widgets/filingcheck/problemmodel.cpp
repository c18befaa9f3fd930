/*
 * Holds the problems of a check as a flat table and answers the view and the sorting proxy from
 * one list. Display and sort values come from the same switch in data() and differ only for the
 * severity and the two number columns. Changes to the list go through a model reset, which makes
 * the proxy sort and map its rows afresh.
 */
#include "widgets/filingcheck/problemmodel.h"

using namespace Qt::StringLiterals;

namespace t4e {

ProblemModel::ProblemModel(QObject *parent) : QAbstractTableModel(parent) {}

int ProblemModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_problems.size());
}

int ProblemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_problems.size())
        return {};
    const FilingProblem &p = m_problems[index.row()];
    const bool error = p.severity == ProblemSeverity::Error;
    if (role == Qt::DisplayRole || role == Qt::UserRole) {
        switch (index.column()) {
        case Severity:
            // Errors sort before the rest in ascending order, whatever the language.
            if (role == Qt::UserRole)
                return error ? 0 : 1;
            return severityText(p.severity).in(m_language);
        case Payer:
            if (role == Qt::UserRole)
                return p.payer;
            // Number 0 stands for no payer and is shown blank, but it still sorts as 0, ahead of
            // real numbers.
            return p.payer ? QVariant(p.payer) : QVariant(QString());
        case PayerName:
            return p.payerName;
        case Recipient:
            if (role == Qt::UserRole)
                return p.recipient;
            return p.recipient ? QVariant(p.recipient) : QVariant(QString());
        case RecipientName:
            return p.recipientName;
        case Field:
            return p.field;
        case Value:
            return p.value;
        case Rule:
            return p.rule;
        default:
            return {};
        }
    }
    // Gives the whole rule even where the column is too narrow for it.
    if (role == Qt::ToolTipRole && index.column() == Rule)
        return p.rule;
    if (role == Qt::ForegroundRole && index.column() == Severity && error)
        return QColor(Qt::darkRed);
    return {};
}

QVariant ProblemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Severity:
        return tr("Severity");
    case Payer:
        return tr("Payer");
    case PayerName:
        return tr("Payer's name");
    case Recipient:
        return tr("Recipient");
    case RecipientName:
        return tr("Recipient's name");
    case Field:
        return tr("Field");
    case Value:
        return tr("Value");
    case Rule:
        return tr("Rule");
    default:
        return {};
    }
}

void ProblemModel::setProblems(QList<FilingProblem> problems, Language language)
{
    beginResetModel();
    m_problems = std::move(problems);
    m_language = language;
    endResetModel();
}

void ProblemModel::replacePayer(qint64 payer, const QList<FilingProblem> &problems)
{
    beginResetModel();
    // Payer 0 marks the transmitter's rows, which the new check reports again; left in, they would
    // appear twice. With rows for payers 0, 5 and 7, replacing payer 5 keeps only those of 7 and
    // appends the new ones.
    m_problems.removeIf([payer](const FilingProblem &p) { return p.payer == payer || p.payer == 0; });
    m_problems.append(problems);
    endResetModel();
}

qint64 ProblemModel::count(ProblemSeverity severity) const
{
    // Counted afresh at each call, so callers must ask again after a change.
    return std::count_if(m_problems.begin(), m_problems.end(),
                         [severity](const FilingProblem &p) { return p.severity == severity; });
}

} // namespace t4e
