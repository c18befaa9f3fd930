#pragma once

#include <QSize>

class QFontMetrics;

namespace t4e {

// Window sizes are given in dialog units: a horizontal unit is a quarter
// of the font's average character width, a vertical one an eighth of its
// height.
QSize dialogUnitsToPixels(QSize units, const QFontMetrics &metrics);

} // namespace t4e
