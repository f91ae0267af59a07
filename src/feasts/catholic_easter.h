// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "feasts/feast_date.h"

namespace feastdates {

// Western (Catholic) Easter Sunday of year Y (Y > 0), in the Gregorian calendar.
//
// Rule: the anonymous Gregorian computus (Meeus/Jones/Butcher), applied to
// every positive year, also to those before the reform of 1582.  Always
// March or April, from 22 March to 25 April.  Never stops the program: the
// century B is at most 21474836, and every step's value lies in
// [0, 21475178] (19 * A + B at most), far inside 32 bits.  Its additions,
// subtractions and multiplications are checked all the same, as every one
// of Int32 is (checked_int32.h); for a positive year none of those checks
// can fire.
FeastDate CatholicEaster(std::int32_t Y);

}  // namespace feastdates
