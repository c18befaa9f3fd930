#pragma once

#include "core/base/language.h"

#include <span>

namespace t4e {

// One amount line of the slip facts shown beside the recipient lists: the
// recipient field and its short box label.
struct SlipFactBox
{
    int field; // an emp:: field
    BilingualText label;
};

// The repayment rate, then the amounts in the order the lists show them.
std::span<const SlipFactBox> slipFactBoxes();

} // namespace t4e
