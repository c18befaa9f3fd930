/*
 * Formats an operator's contact name and settles which operator is current after the operator list
 * was used.
 */
#include "maint/operatorrules.h"

#include "data/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString operatorContactLine(const Record &op)
{
    return op.clippedText(usr::CONTACTGIVENNAME) + u' ' + op.clippedText(usr::CONTACTSURNAME);
}

qint32 currentOperatorAfterList(RecordStore &store, qint32 chosen)
{
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return 0;
    qint32 current = chosen;
    // Two rows are enough to tell a lone operator from several. A lone one becomes current
    // whatever was chosen: 0 with one row gives that row's number.
    const QList<Record> firstTwo = users->page({.key = users->layout().autoKey(), .limit = 2});
    if (firstTwo.size() == 1)
        current = qint32(firstTwo.front().number(usr::AUTOINC));
    else if (current > 0 && !users->fetchNumber(current))
        current = 0;
    store.close(FileLabel::Users);
    return current;
}

} // namespace t4e
