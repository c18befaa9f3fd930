/*
 * Renders an SVG at a size given in mils and keeps the result in a cache shared by all threads,
 * whose copies keep one QImage::cacheKey(), by which PdfResources::image() knows them as the same
 * image.
 */
#include "core/report/reportartwork.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>

namespace t4e {

namespace {

struct ArtworkKey
{
    QString path;
    QSize size;
    friend bool operator==(const ArtworkKey &, const ArtworkKey &) = default;
};

size_t qHash(const ArtworkKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.path, key.size.width(), key.size.height());
}

} // namespace

QImage reportArtwork(const QString &path, QSize mils)
{
    static QMutex mutex;
    static QHash<ArtworkKey, QImage> cache;
    const ArtworkKey key{path, mils};
    // Held while rendering too, so a second thread wanting the same artwork waits for it instead
    // of rendering it again.
    QMutexLocker lock(&mutex);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QImage image;
    QSvgRenderer renderer(path);
    if (renderer.isValid() && !mils.isEmpty()) {
        // 1000 by 500 mils become 300 by 150 dots.
        const QSize dots(qRound(mils.width() * kArtworkDotsPerInch / 1000.0),
                         qRound(mils.height() * kArtworkDotsPerInch / 1000.0));
        image = QImage(dots, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(dots)));
        painter.end();
        const qreal dotsPerMetre = kArtworkDotsPerInch / 0.0254;
        image.setDotsPerMeterX(qRound(dotsPerMetre));
        image.setDotsPerMeterY(qRound(dotsPerMetre));
    }
    // A null image is kept as well, so unreadable artwork is tried only once.
    cache.insert(key, image);
    return image;
}

} // namespace t4e
