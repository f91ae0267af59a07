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
// same lag is applied unchanged (so 2100 gives 1 May, a day early).  Always April or May, from
// 4 April to 8 May.  Cannot overflow: no value exceeds a few hundred.
FeastDate OrthodoxEaster(std::int32_t Y);

}  // namespace feastdates
