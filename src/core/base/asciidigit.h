#pragma once

#include <QChar>

namespace t4e {

// Only ASCII digits: QChar::isDigit() would also take digits of other scripts.
inline bool isAsciiDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

} // namespace t4e
