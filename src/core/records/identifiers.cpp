/*
 * Checks nine-digit numbers by their check digit, with a silent form and one that shows a message
 * for each kind of number. The remittance checks drop the account digits and reuse the plain
 * check.
 */
#include "core/records/identifiers.h"

#include "core/base/messageservice.h"

using namespace Qt::StringLiterals;

namespace t4e {

bool isValidSin(qint64 number)
{
    if (number == 0)
        return true;
    if (number < 100'000'000 || number > 999'999'999)
        return false;
    int sum = 0;
    // Takes digits from the right, so position 9 is the check digit. For 100600006, the 6 in
    // position 4 doubles to 12 and counts 1 + 2 = 3; 1 + 3 + 6 = 10, which passes.
    for (int position = 9; position >= 1; --position) {
        int digit = int(number % 10);
        number /= 10;
        if (position % 2 == 0) { // d2, d4, d6, d8 count twice, digit by digit
            digit *= 2;
            digit = digit / 10 + digit % 10;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

MessageRequest invalidSinMessage()
{
    return {.title = u"SIN and GST validation"_s,
            .text = u"This number is not valid.|Use zero if you can't correct it."_s,
            .icon = MessageIcon::Information};
}

bool checkSinNumber(qint64 number)
{
    if (isValidSin(number))
        return true;
    MessageService::instance().show(invalidSinMessage());
    return false;
}

bool isValidRemittanceNumber(qint64 remittanceNumber)
{
    return isValidSin(remittanceNumber / 10000);
}

bool checkRemittanceNumber(qint64 remittanceNumber)
{
    return checkSinNumber(remittanceNumber / 10000);
}

} // namespace t4e
