/*
 * Runs the payer and slip form rules over values that arrive as text, stopping at the first
 * refusal. Each entry function changes the record it is given as it goes, so after a refusal the
 * record may hold some of the new values and should not be saved. An empty result means the record
 * passed, including the field checks the store would make; writing it is left to the caller.
 */
#include "core/records/recordentry.h"

#include "core/records/addressassignments.h"
#include "core/records/identifiers.h"
#include "core/records/payerrules.h"
#include "core/records/sliprules.h"
#include "core/store/recordrules.h"

namespace t4e {

namespace {

// The title is left blank; the assignment error carries only a field and a text.
EntryRefusal refusalOf(const AssignmentError &error)
{
    return {error.field, {.title = {}, .text = error.text}};
}

// The field checks the store makes before it writes, with the message the
// store would raise.
std::optional<EntryRefusal> fieldCheckRefusal(const Record &record)
{
    const std::optional<FieldCheckFailure> failure = checkRecord(record);
    if (!failure)
        return std::nullopt;
    // Composed, not presented: the caller decides how to show it.
    MessageRequest message = MessageService::instance().compose(
        failure->message, {.field = failure->fieldName, .message = failure->detail});
    return EntryRefusal{failure->field, message};
}

} // namespace

std::optional<EntryRefusal> applySlipEntries(Record &slip, RecordFile &lookup, QList<Assignment> assignments,
                                             Language language)
{
    if (const auto error =
            applyAssignments(slip, lookup, kRecipientAddress, std::move(assignments), language))
        return refusalOf(*error);
    if (!isValidSin(slip.number(emp::SIN_1)))
        return EntryRefusal{emp::SIN_1, invalidSinMessage()};
    // Works on the values just assigned, and on success also sets the name, the totals and the
    // print flag.
    if (const auto overflow = applySlipDerivations(slip))
        return EntryRefusal{overflow->field, {.title = {}, .text = overflow->text.in(language)}};
    if (isProvinceCountryMismatch(slip.text(emp::PROV), slip.text(emp::COUNTRY_CODE)))
        return EntryRefusal{emp::PROV, provinceCountryMismatchMessage(language)};
    // Must follow the derivations, because box 30 is one of the shared boxes and is computed
    // there. No single box is at fault, so the first shared one is named.
    if (sharedBoxesInUse(slip) > kSharedBoxPlaces)
        return EntryRefusal{sharedSlipBoxes().front(), sharedBoxLimitMessage(language)};
    refreshCountryCode(slip, lookup, emp::COUNTRY_CODE, emp::PDL_COUNTRY);
    return fieldCheckRefusal(slip);
}

std::optional<EntryRefusal> applyPayerEntries(Record &payer, RecordFile &lookup,
                                              QList<Assignment> assignments, Language language)
{
    if (const auto error = applyAssignments(payer, lookup, kPayerAddress, std::move(assignments), language))
        return refusalOf(*error);
    if (!isValidRemittanceNumber(payer.number(pyr::BUSNUMPD7A)))
        return EntryRefusal{pyr::BUSNUMPD7A, invalidSinMessage()};
    if (isProvinceCountryMismatch(payer.text(pyr::SLIPPROV), payer.text(pyr::SLIPCOUNTRY_CODE)))
        return EntryRefusal{pyr::SLIPPROV, provinceCountryMismatchMessage(language)};
    refreshCountryCode(payer, lookup, pyr::SLIPCOUNTRY_CODE, pyr::PDL_SLIPCOUNTRY);
    return fieldCheckRefusal(payer);
}

} // namespace t4e
