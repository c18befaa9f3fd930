/*
 * Presents the pager's current page as a read-only table. The pager's two signals bracket a page
 * change as a model reset, so views drop their indexes before the rows are replaced. Texts and
 * images are computed from the record whenever a view asks, and sections reach their columns
 * through an order list that a change of tab replaces.
 */
#include "widgets/services/browsemodel.h"

#include "core/forms/browsepager.h"

#include <numeric>

namespace t4e {

BrowseModel::BrowseModel(const BrowsePager &pager, std::vector<BrowseColumn> columns, Language language,
                         QObject *parent)
    : QAbstractTableModel(parent), m_pager(pager), m_columns(std::move(columns)), m_language(language)
{
    setColumnOrder({});
    connect(&pager, &BrowsePager::pageAboutToChange, this, &BrowseModel::beginResetModel);
    connect(&pager, &BrowsePager::pageChanged, this, &BrowseModel::endResetModel);
}

void BrowseModel::setColumnOrder(std::vector<int> order)
{
    // With three columns, an empty order becomes 0, 1, 2.
    if (order.empty()) {
        order.resize(m_columns.size());
        std::iota(order.begin(), order.end(), 0);
    }
    // The variable is unused where Q_ASSERT compiles to nothing.
    for ([[maybe_unused]] int column : order)
        Q_ASSERT(column >= 0 && std::size_t(column) < m_columns.size());
    beginResetModel();
    m_order = std::move(order);
    endResetModel();
}

const BrowseColumn &BrowseModel::columnAt(int section) const
{
    // With the order {2, 0}, section 0 shows the third column given and section 1 the first.
    return m_columns.at(std::size_t(m_order.at(std::size_t(section))));
}

int BrowseModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_pager.records().size());
}

int BrowseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

QVariant BrowseModel::data(const QModelIndex &index, int role) const
{
    // This rejects indexes outside the present page, so the record lookups below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BrowseColumn &column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column.text ? column.text(m_pager.records().at(index.row())) : QString();
    case Qt::DecorationRole:
        return column.decoration ? column.decoration(m_pager.records().at(index.row())) : QVariant();
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const BrowseColumn &column = columnAt(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.title.in(m_language);
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

Qt::ItemFlags BrowseModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace t4e
