// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "feasts/feast_date.h"

namespace feastdates {

// The first day of Passover (15 Nisan) in Gregorian year Y (Y > 0).
//
// Rule: Gauss's Passover formula on the Hebrew year A1 = Y + 3760, which
// yields a day of March in the Julian calendar, moved on by kJulianLagDays.
// The result is the real date for 1900-2099 (26 March to 25 April); outside
// that range the rule is applied unchanged and writes what it gives: 31 of
// April for 67, day 0 of March for 10525, -23 of March for 20000, always
// March once the day is not positive.
//
// Stops the program with the overflow error for every Y from 178953210 on:
// there 12 * A1 + 17 leaves the 32-bit range (from 178953211 the product
// already, from 2147479888 the sum Y + 3760).
FeastDate Passover(std::int32_t Y);

}  // namespace feastdates
