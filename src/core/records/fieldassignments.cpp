/*
 * Turns FIELD=VALUE texts into values stored in a record, and records back into such texts.
 * parseAssignments() resolves each name to a field index and turns away fields that may not be
 * set; assignValue() then takes one assignment at a time, checks it against the entry rules and
 * stores it through the reader that suits the field's type. Both report trouble through an
 * optional error, where an empty one means success. Assignments whose index is -1 are left to the
 * caller and must not reach assignValue().
 */
#include "core/records/fieldassignments.h"

#include "core/forms/fieldformat.h"
#include "core/records/entryrules.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Marks a refused value, not a usage error. The field index stays at -1 here and is filled in by
// assignValue().
AssignmentError refused(Language language, const QString &english, const QString &french)
{
    return {false, BilingualText{english, french}.in(language)};
}

} // namespace

// Stops at the first error. The list is appended to and never cleared, so after an error it still
// holds the assignments that came before the bad one.
std::optional<AssignmentError> parseAssignments(const QStringList &arguments, const FileLayout &layout,
                                                const QStringList &extraNames, QList<Assignment> &assignments,
                                                Language language)
{
    for (const QString &argument : arguments) {
        // Splits at the first equals sign, so the value may contain more of them: "MEMO=a=b" gives
        // the field MEMO and the value "a=b". A missing sign (-1) and an empty name (0) are both
        // malformed, while "CITY=" is accepted with an empty value.
        const qsizetype equals = argument.indexOf(u'=');
        if (equals <= 0)
            return AssignmentError{true, BilingualText{u"expected FIELD=VALUE, not \"%1\""_s.arg(argument),
                                                       u"FIELD=VALEUR attendu, et non « %1 »"_s.arg(argument)}
                                             .in(language)};
        Assignment assignment{argument.left(equals), -1, argument.mid(equals + 1)};
        assignment.index = layout.fieldIndex(assignment.field);
        // Only the typed name is raised to upper case, so the entries of extraNames must be in
        // upper case to match.
        const bool extra = extraNames.contains(assignment.field.toUpper());
        if (assignment.index < 0 && !extra)
            return AssignmentError{
                true, BilingualText{u"%1 has no field %2"_s.arg(layout.labelName, assignment.field),
                                    u"%1 n'a pas de champ %2"_s.arg(layout.labelName, assignment.field)}
                          .in(language)};
        // The payer and slip forms' table says which fields a person types.
        if (const EntryRule *rule = entryRule(layout.label, assignment.index); rule && !rule->typed())
            return AssignmentError{false, notTypedText(layout.label, assignment.index).in(language)};
        // The sign test keeps an extra name, whose index is -1, from ever being taken for the
        // numbered field. For files without entry rules this is the check that protects the record
        // number.
        if (assignment.index >= 0 && assignment.index == layout.autoField())
            return AssignmentError{true,
                                   BilingualText{u"%1 is numbered by the program"_s.arg(assignment.field),
                                                 u"%1 est numéroté par le programme"_s.arg(assignment.field)}
                                       .in(language)};
        assignments.append(assignment);
    }
    return std::nullopt;
}

namespace {

// Needs an index within the layout, since at() throws for -1. The offered values are checked
// first, then the field goes down one of three paths: text, a number read through a pattern
// picture, or a plain number or amount.
std::optional<AssignmentError> storeValue(Record &record, const Assignment &assignment, Language language,
                                          RecordFile *lookup)
{
    const FieldDef &field = record.layout().fields.at(std::size_t(assignment.index));
    // The field's name only when a refusal needs it (an import stores it for every cell).
    const auto name = [&] { return record.layout().qualifiedField(assignment.index); };
    const QString &value = assignment.value;
    // Null for files without entry rules; their values are then judged by the field's type and
    // size alone.
    const EntryRule *rule = entryRule(record.label(), assignment.index);
    const auto refusedAs = [&](const BilingualText &why) {
        return refused(language, name() + u": "_s + why.english, name() + u" : "_s + why.french);
    };

    // A check box, radio buttons or a drop-down list: one of their values.
    if (const auto notOffered = offeredValueRefusal(record.label(), assignment.index, value, lookup))
        return AssignmentError{false, notOffered->in(language)};
    // A line of the form reads the value through the form's own picture.
    const std::optional<FieldFormat> format = rule && rule->control == EntryControl::Line
                                                  ? FieldFormat::make(field, rule->picture, rule->options)
                                                  : std::nullopt;

    if (field.isText()) {
        // The width is checked below, in the command line's words.
        TextRules rules = format ? format->textRules() : TextRules{};
        // Only a Memo field may hold several lines; without a rule the text must fit on one.
        rules.multiLine = rule && rule->control == EntryControl::Memo;
        rules.width = int(value.size());
        if (const auto why = textRefusal(value, rules))
            return refusedAs(*why);
        if (value.size() > field.size)
            return refused(language, u"%1 takes at most %2 characters"_s.arg(name()).arg(field.size),
                           u"%1 accepte au plus %2 caractères"_s.arg(name()).arg(field.size));
        record.setText(assignment.index, value);
        return std::nullopt;
    }
    // A pattern picture on a field that is not text yields a whole number, which is why the entry
    // is read out as qint64. Other formats fall through to the number reader below.
    if (format && format->kind() == FieldFormat::Kind::Pattern) {
        const FieldEntry entry = format->readPlain(value);
        if (!entry.value)
            return refusedAs(entry.refusal);
        record.setNumber(assignment.index, std::get<qint64>(*entry.value));
        return std::nullopt;
    }

    // Whole numbers go through the same reader as amounts, without decimals.
    const bool amount = field.isAmount();
    // A Decimal field brings its own number of digits. Other types get ten, enough for the largest
    // 32-bit value, 4294967295; the field's real range is enforced when the value is stored.
    const DecimalWidth width{field.type == FieldType::Decimal ? field.size : 10, amount ? field.places : 0};
    // Telephone numbers, business numbers and counts are never negative.
    const qint64 lowest = amount || field.type != FieldType::Decimal ? field.minimum() : 0;
    // A minus sign is allowed only where the field can go below zero, so "-5" for a whole Decimal
    // field already fails in the parser and is answered with the range starting at 0.
    const MoneyParseOptions options{.allowGrouping = false, .allowNegative = lowest < 0};
    const ParsedMoney parsed = Money::parse(value, width, options);
    const auto outOfRange = [&] {
        return refused(
            language, u"%1 takes a whole number from %2 to %3"_s.arg(name()).arg(lowest).arg(field.maximum()),
            u"%1 accepte un nombre entier de %2 à %3"_s.arg(name()).arg(lowest).arg(field.maximum()));
    };
    // For a whole number, any parsing failure is answered with the accepted range; for an amount,
    // the parser's own reason is passed on in the user's language.
    if (!parsed.value) {
        if (!amount)
            return outOfRange();
        return refused(language,
                       name() + u": "_s + Money::describe(parsed.error, width, options, Language::English),
                       name() + u" : "_s + Money::describe(parsed.error, width, options, Language::French));
    }
    // The setter's result decides: false means the value did not fit the field, and the range
    // message below is returned for it.
    const bool stored = amount ? record.setAmount(assignment.index, *parsed.value)
                               : record.setNumber(assignment.index, parsed.value->wholeUnits());
    if (!stored || (!amount && parsed.value->wholeUnits() < lowest))
        return outOfRange();
    return std::nullopt;
}

} // namespace

std::optional<AssignmentError> assignValue(Record &record, const Assignment &assignment, Language language,
                                           RecordFile *lookup)
{
    // storeValue() leaves the field index out of its errors, so it is added here once for all its
    // refusals.
    std::optional<AssignmentError> error = storeValue(record, assignment, language, lookup);
    if (error)
        error->field = assignment.index;
    return error;
}

QString fieldValueText(const Record &record, int field)
{
    const FieldDef &def = record.layout().fields.at(std::size_t(field));
    if (def.isText())
        return record.clippedText(field);
    if (def.isAmount())
        return record.amount(field).toPlainString(def.places);
    return QString::number(record.number(field));
}

QStringList describeRecord(const Record &record)
{
    QStringList lines;
    const FileLayout &layout = record.layout();
    // Lines follow the layout's order and include fields that parseAssignments() refuses, such as
    // record numbers and derived totals, so the whole output cannot be passed back as arguments
    // for a payer or slip.
    for (std::size_t i = 0; i < layout.fields.size(); ++i)
        lines << layout.fields[i].name.toString() + u'=' + fieldValueText(record, int(i));
    return lines;
}

} // namespace t4e
