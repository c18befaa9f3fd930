/*
 * Answers questions about the operators on file; each function opens Users, reads what it needs
 * and closes it before returning. A file that cannot be opened gives the same answer as one
 * without a match, 0 or false.
 */
#include "core/session/operators.h"

#include "core/store/recordstore.h"

namespace t4e {

qint32 onlyOperator(RecordStore &store)
{
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return 0;
    qint32 user = 0;
    // Two records are enough to tell "exactly one" from "several".
    const QList<Record> first = users->page({.key = users->layout().autoKey(), .limit = 2});
    // With three operators the page holds two records, so the result stays 0.
    if (first.size() == 1)
        user = qint32(first.front().number(usr::AUTOINC));
    store.close(FileLabel::Users);
    return user;
}

bool hasOperators(RecordStore &store)
{
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return false;
    const bool any = !users->page({.key = users->layout().autoKey(), .limit = 1}).isEmpty();
    store.close(FileLabel::Users);
    return any;
}

qint32 operatorNamed(RecordStore &store, const QString &name)
{
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return 0;
    // The name is set in a scratch record and read back, so the lookup uses the field's form of
    // it.
    Record key(users->layout());
    key.setText(usr::USERNAME, name);
    const auto found = users->fetch(*users->layout().key(u"KeyUserName"), {key.clippedText(usr::USERNAME)});
    store.close(FileLabel::Users);
    return found ? qint32(found->number(usr::AUTOINC)) : 0;
}

} // namespace t4e
