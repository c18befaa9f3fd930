/*
 * Serves the pages of a run to a list view as numbered pictures. data() answers the view's
 * requests; for the picture role it goes through picture(), which looks in the cache first and
 * draws only on a miss. The cache and the drawing count change inside const methods.
 */
#include "widgets/report/pagethumbnails.h"

#include <QIcon>
#include <QPainter>

namespace t4e {

PageThumbnails::PageThumbnails(const std::vector<ReportPage> &pages, QObject *parent)
    : QAbstractListModel(parent), m_pages(pages), m_cache(kCachedPictures)
{
}

int PageThumbnails::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows hang only below the invalid root index, and a row has no children.
    return parent.isValid() ? 0 : int(m_pages.size());
}

QSize PageThumbnails::pictureSize()
{
    return {85, 110}; // a letter page at a hundredth of its size in mils
}

QVariant PageThumbnails::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_pages.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole: {
        // The same picture when selected: the list marks the row around it
        // instead of tinting the page.
        const QPixmap small = picture(index.row());
        QIcon icon;
        icon.addPixmap(small, QIcon::Normal);
        icon.addPixmap(small, QIcon::Selected);
        return icon;
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter);
    default:
        return {};
    }
}

QPixmap PageThumbnails::picture(int row) const
{
    if (const QPixmap *kept = m_cache.object(row))
        return *kept;
    const ReportPage &page = m_pages[std::size_t(row)];
    const QSize box = pictureSize();
    // The smaller ratio keeps the whole page inside the box: 11000 x 8500 mils gives min(0.0077,
    // 0.0129), a picture of 85 x 66.
    const double scale =
        std::min(double(box.width()) / page.size.width(), double(box.height()) / page.size.height());
    const QSize size(qRound(page.size.width() * scale), qRound(page.size.height() * scale));
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        paintReportPage(painter, page);
        painter.resetTransform();
        painter.setPen(QColor(150, 150, 150));
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    }
    ++m_drawn;
    // The cache owns this copy and may delete it on a later insert, hence the return by value.
    m_cache.insert(row, new QPixmap(pixmap));
    return pixmap;
}

} // namespace t4e
