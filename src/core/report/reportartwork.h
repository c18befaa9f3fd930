#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace t4e {

// The artwork of a form (an SVG file or resource) as the image every page
// draws: rendered once per artwork and size, at 300 dots an inch, and kept.
// Drawing the one image on every page lets a PDF store it once. A null
// image when the artwork cannot be read. Safe from any thread.
QImage reportArtwork(const QString &path, QSize mils);

// 300: fine lines of a form stay sharp on paper; a letter page is 2550 by 3300 dots.
inline constexpr int kArtworkDotsPerInch = 300;

} // namespace t4e
