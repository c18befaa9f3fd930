#pragma once

#include "core/base/language.h"
#include "core/base/messageservice.h"
#include "core/store/record.h"

#include <optional>

namespace t4e {

class RecordFile;

// The country a province code implies: Canada for a Canadian province or
// territory, the United States for any other code but "ZZ"; for "ZZ" the
// user picks the country (the entry becomes editable, the country is kept).
struct DerivedCountry
{
    std::optional<Record> country; // the lookup row to show; empty for "ZZ"
    bool editable = false;         // whether the country entry takes input
};
DerivedCountry deriveCountryFromProvince(RecordFile &lookup, QStringView province);

// Whether an address breaks the rule of its completion check: province "ZZ"
// with the country Canada or the United States.
bool isProvinceCountryMismatch(QStringView province, QStringView countryCode);

// The refusal of that mismatch, in `language`.
MessageRequest provinceCountryMismatchMessage(Language language);

// The completion check of an address: "ZZ" cannot go with Canada or the
// United States. Tells the user when it refuses, in the interface language.
bool checkProvinceCountry(QStringView province, QStringView countryCode, Language language);

// The province and country fields of a record, as its form's lookup entries
// fill them: a code and its lookup id each. The transmitter keeps no country
// code (country = -1).
struct AddressFields
{
    int province = -1;    // the province code (PYR:SLIPPROV, EMP:PROV, TRA:PROV)
    int provinceId = -1;  // its lookup id (PYR:PDL_SLIPPROV, ...)
    int countryCode = -1; // the country code; -1 where the record keeps none (the transmitter)
    int countryId = -1;   // the country's lookup id (PYR:PDL_SLIPCOUNTRY, ..., TRA:PDL_COUNTRY)
};

// Sets the province (code and lookup id) and the country it implies.
void applyProvince(Record &record, RecordFile &lookup, const AddressFields &fields, const QString &province,
                   qint64 provinceId);

// The record's country code copied again from the lookup row its country id
// names; Canada when the id names no row.
void refreshCountryCode(Record &record, RecordFile &lookup, int codeField, int idField);

} // namespace t4e
