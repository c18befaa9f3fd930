/*
 * Builds the payers-or-slips pair of radio buttons and reads the choice back from it.
 */
#include "widgets/csv/csvkindchoice.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace t4e {

CsvKind CsvKindChoice::kind() const
{
    return payers->isChecked() ? CsvKind::Payers : CsvKind::Slips;
}

CsvKindChoice makeCsvKindChoice(QWidget *parent, const QString &payersCaption, const QString &slipsCaption)
{
    CsvKindChoice choice{new QRadioButton(payersCaption, parent), new QRadioButton(slipsCaption, parent)};
    choice.slips->setChecked(true);
    // The parent owns group and buttons; the returned struct only points to them.
    auto *group = new QButtonGroup(parent);
    group->addButton(choice.payers);
    group->addButton(choice.slips);
    return choice;
}

} // namespace t4e
