/*
 * Keeps two tables, one for the payer file and one for the employee file, that say through which
 * form control each field takes its value, and judges entered values by them. entryRule() builds
 * both tables on its first call and hands out pointers into them; the refusal texts and the lookup
 * choices all start from such a rule. What a drop-down list stores is worked out from the position
 * of each description in the text built from the lookup file, so the order of the lookup rows
 * decides the stored values.
 */
#include "core/records/entryrules.h"

#include "core/base/picture.h"
#include "core/forms/choicelist.h"
#include "core/records/lookupcodes.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The rule keeps the picture as a view and copies nothing, so the text passed in must live as long
// as the tables do; a string literal does.
EntryRule line(QStringView picture = {}, EntryOptions options = {})
{
    return {.control = EntryControl::Line, .picture = picture, .options = options};
}

EntryRule control(EntryControl kind, QStringView picture = {})
{
    return {.control = kind, .picture = picture};
}

EntryRule lookupList(qint64 topicNumber, int first, bool asText)
{
    return {.control = EntryControl::LookupList,
            .topic = topicNumber,
            .firstValue = first,
            .storedAsText = asText};
}

EntryRule withCode(int codeField)
{
    return {.control = EntryControl::SetWithCode, .codeField = codeField};
}

// The amount rules hold views of this text, so it must stay alive and unchanged for as long as the
// tables are used.
const QString kAmountPicture = u"@n12.2"_s;

// Indexed by pyr::Field.
std::vector<EntryRule> payerRules()
{
    // One slot per field of the layout, each starting as NotOnForm. A field that gets no rule
    // below therefore refuses entry, and a field added to the layout stays closed until it is
    // given a line here.
    std::vector<EntryRule> rules(layoutOf(FileLabel::Payer).fields.size());
    rules[pyr::AUTOINC] = control(EntryControl::Numbered);
    for (int field : {pyr::USER_ID, pyr::SLIPNAME_01, pyr::SLIPNAME_02, pyr::SLIPADDR_01, pyr::SLIPADDR_02,
                      pyr::SLIPCITY, pyr::SLIPPCODE, pyr::FILERNAME_03, pyr::CONTACTNAME, pyr::CERTIFYTITLE})
        rules[std::size_t(field)] = line();
    rules[pyr::SLIPPROV] = control(EntryControl::AddressEntry);
    rules[pyr::SLIPCOUNTRY_CODE] = control(EntryControl::AddressEntry);
    // The entered text must equal one of these strings, so accepting a further year means adding
    // it here.
    rules[pyr::YEAR] = {.control = EntryControl::RadioButtons, .choices = {u"2007"_s, u"2008"_s, u"2009"_s}};
    rules[pyr::NUMBERONFILE] = control(EntryControl::Shown, u"@n6");
    rules[pyr::NUMBERSLIPST4E] = control(EntryControl::Shown, u"@n6");
    rules[pyr::MEMO] = {.control = EntryControl::Memo, .options = {.multiLine = true}};
    rules[pyr::BUSNUMPD7A] = line(u"p##### #### RP####pB");
    rules[pyr::REMITTANCE_T4] = line(u"@n13.2");
    // Counting starts at 0 and the value is a number: the first choice stores 0, the second 1.
    rules[pyr::LANGUAGEISFRENCH] = lookupList(topic::Language, 0, false);
    // Counting starts at 1 and the value is text: the first choice stores "1", the second "2".
    rules[pyr::FILINGMETHOD] = lookupList(topic::FilingMethod, 1, true);
    rules[pyr::SUMMARYTYPE] = lookupList(topic::SummaryType, 0, true);
    rules[pyr::T1013_CONSENT] = control(EntryControl::NotOnForm);
    for (int field : {pyr::CONTACTDEFAULT, pyr::CERTIFYDATE, pyr::CERTIFYDEFAULT})
        rules[std::size_t(field)] = control(EntryControl::CheckBox);
    rules[pyr::CONTACTPHONE] = line(kPhonePicture);
    rules[pyr::CONTACTPHONEEXTN] = line(u"P####PB");
    rules[pyr::PDL_SLIPPROV] = withCode(pyr::SLIPPROV);
    rules[pyr::PDL_SLIPCOUNTRY] = withCode(pyr::SLIPCOUNTRY_CODE);
    return rules;
}

// Indexed by emp::Field.
std::vector<EntryRule> slipRules()
{
    std::vector<EntryRule> rules(layoutOf(FileLabel::Employee).fields.size());
    rules[emp::PAYERAUTOINC] = control(EntryControl::Numbered);
    rules[emp::AUTOINC] = control(EntryControl::Numbered);
    for (int field :
         {emp::USER_ID, emp::SURNAME_1, emp::GIVEN_1, emp::ADDR_01, emp::ADDR_02, emp::CITY, emp::PCODE})
        rules[std::size_t(field)] = line();
    // The return takes an initial that is a letter.
    rules[emp::INITIAL_1] = line({}, {.lettersOnly = true});
    rules[emp::NAME_01] = control(EntryControl::Derived);
    rules[emp::NAME_02] = control(EntryControl::Derived); // the form clears it
    rules[emp::PROV] = control(EntryControl::AddressEntry);
    rules[emp::COUNTRY_CODE] = control(EntryControl::AddressEntry);
    rules[emp::SIN_1] = line(u"@P###-###-###PB");
    rules[emp::PRINT_T4E] = control(EntryControl::Derived);
    rules[emp::LANGUAGEISFRENCH] = control(EntryControl::CheckBox);
    rules[emp::T4E_07_REPAYMENTRATE] = line(u"@n3");
    // Runs over consecutive enumerators, so it depends on the amount fields standing together in
    // emp::Field; a field inserted between these two would get the amount picture too.
    for (int field = emp::T4E_14_TOTALBENEFITSPAID; field <= emp::T4E_36_QUEPARENTAL; ++field)
        rules[std::size_t(field)] = line(kAmountPicture);
    // These two totals lie inside the range of the loop above, so their rules must be set after
    // it. They replace Line with Derived, which refuses entry, and keep the amount picture.
    rules[emp::T4E_14_TOTALBENEFITSPAID] = control(EntryControl::Derived, kAmountPicture);
    rules[emp::T4E_30_TOTALREPAYMENT] = control(EntryControl::Derived, kAmountPicture);
    rules[emp::PDL_PROV] = withCode(emp::PROV);
    rules[emp::PDL_COUNTRY] = withCode(emp::COUNTRY_CODE);
    return rules;
}

QString qualified(FileLabel label, int field)
{
    return layoutOf(label).qualifiedField(field);
}

} // namespace

bool EntryRule::typed() const
{
    // Without a default label, a compiler that checks switches over enums can report a control
    // that was added but not sorted into one of the two groups.
    switch (control) {
    case EntryControl::Line:
    case EntryControl::Memo:
    case EntryControl::CheckBox:
    case EntryControl::RadioButtons:
    case EntryControl::LookupList:
    case EntryControl::AddressEntry:
        return true;
    case EntryControl::Shown:
    case EntryControl::Derived:
    case EntryControl::Numbered:
    case EntryControl::SetWithCode:
    case EntryControl::NotOnForm:
        return false;
    }
    return false;
}

// The tables are built once, on the first call, and do not change afterwards, so the returned
// pointer stays good while the program runs. The caller does not own it.
const EntryRule *entryRule(FileLabel label, int field)
{
    static const std::vector<EntryRule> payer = payerRules();
    static const std::vector<EntryRule> slip = slipRules();
    const std::vector<EntryRule> *rules = label == FileLabel::Payer      ? &payer
                                          : label == FileLabel::Employee ? &slip
                                                                         : nullptr;
    // The sign is tested before the cast, since -1 would turn into a huge index.
    // parseAssignments() does pass -1, for an extra name that is not a field, and gets null back.
    if (!rules || field < 0 || std::size_t(field) >= rules->size())
        return nullptr;
    return &(*rules)[std::size_t(field)];
}

BilingualText notTypedText(FileLabel label, int field)
{
    const QString name = qualified(label, field);
    const EntryRule *rule = entryRule(label, field);
    // A field without a rule is answered like one that is not on the form. The cases that read
    // `rule` are reached only when it is not null.
    switch (rule ? rule->control : EntryControl::NotOnForm) {
    case EntryControl::Shown:
        return {u"%1 is a count the program keeps; it cannot be set."_s.arg(name),
                u"%1 est un compte que tient le programme\u00A0; on ne peut pas le fixer."_s.arg(name)};
    case EntryControl::Derived:
        return {u"%1 is worked out from other fields; it cannot be set."_s.arg(name),
                u"%1 est calculé d'après d'autres champs\u00A0; on ne peut pas le fixer."_s.arg(name)};
    case EntryControl::Numbered:
        return {u"%1 is numbered by the program; it cannot be set."_s.arg(name),
                u"%1 est numéroté par le programme\u00A0; on ne peut pas le fixer."_s.arg(name)};
    case EntryControl::SetWithCode: {
        // codeField is an index into the same layout, so a refused PDL_PROV of the employee file
        // points the user to PROV, by the name that is typed before the equals sign.
        const QString code = layoutOf(label).fields.at(std::size_t(rule->codeField)).name.toString();
        return {u"%1 is set with its code: give %2 instead."_s.arg(name, code),
                u"%1 découle de son code\u00A0: donnez plutôt %2."_s.arg(name, code)};
    }
    default:
        return {u"%1 is not entered on the form; it cannot be set."_s.arg(name),
                u"%1 ne se saisit pas sur le formulaire\u00A0; on ne peut pas le fixer."_s.arg(name)};
    }
}

// `choice` counts from 1. With firstValue 0, choice 2 gives 0 + 2 - 1 = 1; with firstValue 1 it
// gives 2. storedAsText then selects which type the returned variant holds, and readers must ask
// for that same type.
Record::Value lookupChoiceValue(const EntryRule &rule, int choice)
{
    const int value = rule.firstValue + choice - 1;
    return rule.storedAsText ? Record::Value(QString::number(value)) : Record::Value(qint64(value));
}

LookupChoices lookupChoices(const EntryRule &rule, RecordFile *lookup)
{
    LookupChoices choices;
    if (lookup)
        choices.descriptions = buildLookupList(*lookup, rule.topic);
    // The choices are counted in the joined text and not in the lookup rows, so the values line up
    // with the entries of the list: values[0] belongs to the first description.
    const qsizetype count = splitChoices(choices.descriptions).size();
    for (int choice = 1; choice <= count; ++choice)
        choices.values << lookupChoiceValue(rule, choice);
    return choices;
}

// The checks narrow down in order: a field without a rule passes, a field nobody types is refused
// whatever the value, and only then are the offered values compared. Line, Memo and AddressEntry
// fields pass here, so their content has to be checked by the caller, as storeValue() does by
// field type.
std::optional<BilingualText> offeredValueRefusal(FileLabel label, int field, QStringView value,
                                                 RecordFile *lookup)
{
    const EntryRule *rule = entryRule(label, field);
    if (!rule)
        return std::nullopt;
    if (!rule->typed())
        return notTypedText(label, field);
    QStringList offered;
    switch (rule->control) {
    case EntryControl::CheckBox:
        offered = {u"0"_s, u"1"_s};
        break;
    case EntryControl::RadioButtons:
        offered = rule->choices;
        break;
    case EntryControl::LookupList:
        // std::get throws when the variant holds the other type, so this test must use the same
        // flag as lookupChoiceValue().
        for (const Record::Value &choice : lookupChoices(*rule, lookup).values)
            offered << (rule->storedAsText ? std::get<QString>(choice)
                                           : QString::number(std::get<qint64>(choice)));
        break;
    default:
        return std::nullopt;
    }
    // The comparison is on exact text: where "1" is offered, "01" and " 1" are refused, and so is
    // an empty value.
    if (offered.contains(value.toString()))
        return std::nullopt;
    const QString name = qualified(label, field);
    const QString list = offered.join(u", "_s);
    return BilingualText{u"%1 takes one of the values its form offers: %2."_s.arg(name, list),
                         u"%1 accepte une des valeurs qu'offre son formulaire\u00A0: %2."_s.arg(name, list)};
}

} // namespace t4e
