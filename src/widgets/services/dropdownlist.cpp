/*
 * Adapts a combo box to choice numbers that count from 1, while Qt counts its rows from 0.
 */
#include "widgets/services/dropdownlist.h"

#include "core/forms/choicelist.h"

namespace t4e {

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated follows only a user's pick, so setChoice() and setChoices() do not emit
    // choiceAccepted.
    connect(this, &QComboBox::activated, this, [this](int index) { emit choiceAccepted(index + 1); });
}

DropDownList::DropDownList(QStringView choices, QWidget *parent) : DropDownList(parent)
{
    setChoices(choices);
}

void DropDownList::setChoices(QStringView choices)
{
    clear();
    addItems(splitChoices(choices));
}

bool DropDownList::setChoice(int number)
{
    if (number < 1 || number > count())
        return false;
    setCurrentIndex(number - 1);
    return true;
}

} // namespace t4e
