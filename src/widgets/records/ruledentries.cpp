/*
 * Binds a form's fields as the entry rules table describes them, so that a form names only the
 * field and the kind of control. Each binder fetches the rule through one checked lookup and
 * passes what it needs to the form.
 */
#include "widgets/records/ruledentries.h"

#include "core/records/entryrules.h"
#include "widgets/records/lookuplists.h"
#include "widgets/services/entryform.h"

namespace t4e {

namespace {

// The field must have a rule of the kind asked for. The assertions test this in debug builds only,
// so try a newly bound field in one.
const EntryRule &ruleOf(const EntryForm &form, int field, EntryControl control)
{
    const EntryRule *rule = entryRule(form.label(), field);
    Q_ASSERT_X(rule, "ruledentries", "the form's file has no entry rules");
    // A derived total is shown through its picture in a line of its own.
    Q_ASSERT_X(rule->control == control ||
                   (control == EntryControl::Line && rule->control == EntryControl::Derived),
               "ruledentries", "the field's control is another one");
    return *rule;
}

} // namespace

QLineEdit *bindRuledField(EntryForm &form, int field)
{
    const EntryRule &rule = ruleOf(form, field, EntryControl::Line);
    return form.bindField(field, rule.picture, rule.options);
}

QCheckBox *bindRuledCheck(EntryForm &form, int field, const QString &text)
{
    // Called for its assertions alone; a check box takes nothing else from the rule.
    ruleOf(form, field, EntryControl::CheckBox);
    return form.bindCheck(field, text);
}

DropDownList *bindRuledList(EntryForm &form, RecordFile *lookup, int field)
{
    return bindLookupList(form, lookup, field, ruleOf(form, field, EntryControl::LookupList));
}

} // namespace t4e
