/*
 * Cuts a text at each "|"; an empty text gives an empty list, while "A||B" gives three choices,
 * the middle one empty.
 */
#include "core/forms/choicelist.h"

namespace t4e {

QStringList splitChoices(QStringView choices)
{
    QStringList list;
    if (choices.isEmpty())
        return list;
    for (QStringView part : choices.split(u'|'))
        list << part.toString();
    return list;
}

} // namespace t4e
