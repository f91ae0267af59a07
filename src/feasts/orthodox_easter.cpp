// SPDX-License-Identifier: MIT
#include "feasts/orthodox_easter.h"

#include "base/checked_int32.h"

namespace feastdates {

FeastDate OrthodoxEaster(std::int32_t year) {
  const Int32 Y = year;
  // Days from 21 March (Julian) to the paschal full moon.
  const Int32 A = (19 * (Y % 19) + 15) % 30;  // [0, 29]
  // Days from that full moon to the Sunday after it, less one.
  const Int32 B = (2 * (Y % 4) + 4 * (Y % 7) + 6 * A + 6) % 7;  // [0, 6]

  if (A + B >= 10) {
    // Julian Easter is day A + B - 9 of April, the lag later in the Gregorian.
    const Int32 day = A + B - 9 + kJulianLagDays;  // [14, 38]
    if (day < 31) return {day.value(), Month::kApril};
    return {(day - 30).value(), Month::kMay};
  }
  // Julian Easter is day 22 + A + B of March, which the lag takes into April.
  return {(A + 22 + B + kJulianLagDays - 31).value(), Month::kApril};  // [4, 13]
}

}  // namespace feastdates
