#pragma once

#include "core/base/language.h"
#include "core/forms/browsecolumn.h"

#include <QAbstractTableModel>
#include <vector>

namespace t4e {

class BrowsePager;

// The visible page of a list as a table: one row per record of the pager's
// page, the columns chosen for the current order. The model follows the
// pager; it reads nothing itself.
class BrowseModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    BrowseModel(const BrowsePager &pager, std::vector<BrowseColumn> columns, Language language,
                QObject *parent = nullptr);

    // The columns shown, as indices into the columns given; empty shows
    // them all in their given order.
    void setColumnOrder(std::vector<int> order);
    const BrowseColumn &columnAt(int section) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const BrowsePager &m_pager;
    std::vector<BrowseColumn> m_columns;
    std::vector<int> m_order;
    Language m_language;
};

} // namespace t4e
