#pragma once

#include "core/report/reportpage.h"

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <vector>

namespace t4e {

// The pages of a run as a list of small pictures. A picture is drawn when
// the list asks for it, which a list view does only for the rows it shows,
// and kept in a cache of a bounded size: a run of thousands of pages costs
// the pictures on screen and a few more.
class PageThumbnails : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kCachedPictures = 64;

    // Not owned; must outlive the model.
    explicit PageThumbnails(const std::vector<ReportPage> &pages, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QSize pictureSize();
    // How many pictures were drawn so far, and how many are kept now.
    int drawnCount() const { return m_drawn; }
    int cachedCount() const { return int(m_cache.count()); }

private:
    QPixmap picture(int row) const;

    const std::vector<ReportPage> &m_pages;
    mutable QCache<int, QPixmap> m_cache;
    mutable int m_drawn = 0;
};

} // namespace t4e
