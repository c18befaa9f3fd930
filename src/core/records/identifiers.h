#pragma once

#include "core/base/messageservice.h"

namespace t4e {

// The mod-10 check of a social insurance number or a business number: 0
// ("not known") passes; fewer than nine digits or a negative number fails;
// otherwise the Luhn check over the nine digits, the last one the check digit.
bool isValidSin(qint64 number);

// What the user is told when a number fails the check.
MessageRequest invalidSinMessage();

// The same check, telling the user when it fails ("SIN and GST validation",
// in English in both languages). Returns whether the number passed.
bool checkSinNumber(qint64 number);

// A payroll remittance number is the business number followed by the four
// digits of the account; only the business number is checked.
bool isValidRemittanceNumber(qint64 remittanceNumber);
bool checkRemittanceNumber(qint64 remittanceNumber);

} // namespace t4e
