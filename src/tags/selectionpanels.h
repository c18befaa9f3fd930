#pragma once

#include <QString>
#include <QStringList>

class QLabel;

namespace t4e {

// The labels beside the selection lists: plain text, named for the tests.
QLabel *valueLabel(const QString &name);
// Five lines of 35 characters in a fixed-pitch font, so that the lines
// stand as the slips and labels print them.
QLabel *addressLabel();
void showAddressLines(QLabel *label, const QStringList &lines);

} // namespace t4e
