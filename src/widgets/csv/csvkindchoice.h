#pragma once

#include "core/csv/csvcolumns.h"

class QRadioButton;
class QWidget;

namespace t4e {

// The two buttons that say what a file holds, payers or slips (slips
// chosen), in one group.
struct CsvKindChoice
{
    QRadioButton *payers;
    QRadioButton *slips;
    CsvKind kind() const;
};
CsvKindChoice makeCsvKindChoice(QWidget *parent, const QString &payersCaption, const QString &slipsCaption);

} // namespace t4e
