// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "feasts/feast_date.h"

namespace feastdates {

// Orthodox Easter Sunday of year Y (Y > 0), as a Gregorian date.
//
// Rule: the Julian-calendar computus in Gauss's form (the Julian constants
// M = 15, N = 6), whose Julian date is moved on by kJulianLagDays.  The
// result is the real Orthodox Easter for 1900-2099; outside that range the
// same lag is applied unchanged (so 2100 gives 1 May, a day early).  Always
// April or May, from 4 April to 8 May.  Never stops the program: the year
// enters only through its remainders of 19, 4 and 7, and every step's value
// lies in [0, 357] (19 * 18 + 15 at most).  Its additions, subtractions and
// multiplications are checked all the same, as every one of Int32 is
// (checked_int32.h); for a positive year none of those checks can fire.
FeastDate OrthodoxEaster(std::int32_t Y);

}  // namespace feastdates
