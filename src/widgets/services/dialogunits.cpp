#include "widgets/services/dialogunits.h"

#include <QFontMetrics>

namespace t4e {

QSize dialogUnitsToPixels(QSize units, const QFontMetrics &metrics)
{
    // Rounded to the nearest pixel, as the dialog-unit conversion does.
    const int width = (units.width() * metrics.averageCharWidth() + 2) / 4;
    const int height = (units.height() * metrics.height() + 4) / 8;
    return {width, height};
}

} // namespace t4e
