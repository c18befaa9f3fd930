#pragma once

#include <QStringView>

namespace t4e {

// What is wrong with a postal code for its country and province, by the
// authority's rules for Canadian and US addresses; other countries' codes
// are not checked.
enum class PostalCodeFault {
    None,
    NotCanadian,         // not "A9A 9A9" (with or without the blank)
    OtherProvince,       // its first letter belongs to another province
    NotZip,              // not five digits, or five, a hyphen and four
    ProvinceNotCanadian, // a Canadian address whose province is not one of Canada's
    StateNotUs,          // a US address whose state is not one of the United States'
};

// `country` is the record's country code ("CAN", "USA"), `province` its
// province or state code, `code` the postal code as typed.
PostalCodeFault postalCodeFault(QStringView country, QStringView province, QStringView code);

bool isCanadianProvince(QStringView province);
bool isUsState(QStringView state);

} // namespace t4e
