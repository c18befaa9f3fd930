#include "maint/lookuplists.h"

#include "maint/lookupcodes.h"
#include "ui/choicelist.h"
#include "ui/entryform.h"

namespace t4e {

DropDownList *bindLookupList(EntryForm &form, RecordFile *lookup, int field, qint64 topicNumber,
                             const std::function<Record::Value(int choice)> &valueOf)
{
    const QString choices = lookup ? buildLookupList(*lookup, topicNumber) : QString();
    QList<Record::Value> values;
    const qsizetype count = splitChoices(choices).size();
    for (int choice = 1; choice <= count; ++choice)
        values << valueOf(choice);
    return form.bindChoice(field, choices, values);
}

std::function<Record::Value(int)> digitFrom(int first)
{
    return [first](int choice) { return Record::Value(QString::number(first + choice - 1)); };
}

} // namespace t4e
