// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "feasts/feast_date.h"

namespace feastdates {

// Western (Catholic) Easter Sunday of year Y (Y > 0), in the Gregorian calendar.
//
// Rule: the anonymous Gregorian computus (Meeus/Jones/Butcher), applied to
// every positive year, also to those before the reform of 1582.  Always
// March or April, from 22 March to 25 April.  Cannot overflow: no value
// exceeds 2.2e7.
FeastDate CatholicEaster(std::int32_t Y);

}  // namespace feastdates
