/*
 * Formats an operator's contact and decides who stays current after the operator list closes,
 * looking in the users file only when a sole operator does not settle it.
 */
#include "core/records/operatorrules.h"

#include "core/session/operators.h"
#include "core/store/recordstore.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString operatorContactLine(const Record &op)
{
    return op.clippedText(usr::CONTACTGIVENNAME) + u' ' + op.clippedText(usr::CONTACTSURNAME);
}

qint32 currentOperatorAfterList(RecordStore &store, qint32 chosen)
{
    if (const qint32 only = onlyOperator(store))
        return only;
    if (chosen <= 0)
        return 0;
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return 0;
    // Reduced to a bool so the file can be closed before returning.
    const bool exists = users->fetchNumber(chosen).has_value();
    store.close(FileLabel::Users);
    return exists ? chosen : 0;
}

} // namespace t4e
