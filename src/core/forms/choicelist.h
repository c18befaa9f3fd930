#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace t4e {

// The choices of a drop-down list, given as one text with "|" between
// them ("English|French"). Choices are numbered from 1 in that order.
QStringList splitChoices(QStringView choices);

} // namespace t4e
