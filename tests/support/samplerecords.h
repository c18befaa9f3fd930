/*
 * Puts fixed values into a Record the caller owns, varying only the names passed in. The functions
 * share no state and save nothing, so they can run in any order and the caller stores the record
 * afterwards. Fields they do not set are left alone.
 */
#pragma once

#include "core/store/record.h"

#include <QString>

namespace t4e::test {

// A recipient, a payer and a transmitter in Victoria, with the fields a
// filing carries filled in; tests change what they are about.
inline void fillSampleRecipient(Record &slip, const QString &surname, const QString &given)
{
    slip.setText(emp::SURNAME_1, surname);
    slip.setText(emp::GIVEN_1, given);
    slip.setText(emp::ADDR_01, QStringLiteral("12 Oak St"));
    slip.setText(emp::CITY, QStringLiteral("Victoria"));
    slip.setText(emp::PROV, QStringLiteral("BC"));
    slip.setText(emp::COUNTRY_CODE, QStringLiteral("CAN"));
    slip.setText(emp::PCODE, QStringLiteral("V8W 2B2"));
    // Set as a number, so a leading zero cannot be kept; writing 046454286 would not compile,
    // since a leading 0 means octal and 8 is no octal digit.
    slip.setNumber(emp::SIN_1, 46454286);
}

inline void fillSamplePayer(Record &payer, const QString &name)
{
    payer.setText(pyr::SLIPNAME_01, name);
    payer.setText(pyr::SLIPADDR_01, QStringLiteral("1 Main St"));
    payer.setText(pyr::SLIPCITY, QStringLiteral("Victoria"));
    payer.setText(pyr::SLIPPROV, QStringLiteral("BC"));
    payer.setText(pyr::SLIPCOUNTRY_CODE, QStringLiteral("CAN"));
    payer.setText(pyr::SLIPPCODE, QStringLiteral("V8V 1A1"));
    // Text, unlike the numeric fields below: a test that changes the year passes a string.
    payer.setText(pyr::YEAR, QStringLiteral("2008"));
    payer.setNumber(pyr::BUSNUMPD7A, 1234567890001LL);
    payer.setText(pyr::CONTACTNAME, QStringLiteral("Paul Roy"));
    // Ten digits, yet above 2147483647, the largest signed 32-bit value.
    payer.setNumber(pyr::CONTACTPHONE, 2505550000LL);
}

// Sets no province or country, unlike the other two; a test that needs them adds them.
inline void fillSampleTransmitter(Record &transmitter, const QString &name)
{
    transmitter.setNumber(tra::FEDMMNUMBER, 123456);
    transmitter.setText(tra::FEDTRANSMITTERTYPE, QStringLiteral("1"));
    transmitter.setText(tra::NAME01, name);
    transmitter.setText(tra::ADDR01, QStringLiteral("100 Government St"));
    transmitter.setText(tra::CITY, QStringLiteral("Victoria"));
    transmitter.setText(tra::POSTCODE, QStringLiteral("V8W 1A1"));
    transmitter.setText(tra::TECHNAME, QStringLiteral("Marie Tremblay"));
    transmitter.setNumber(tra::TECHPHONE, 2505551234LL);
}

} // namespace t4e::test
