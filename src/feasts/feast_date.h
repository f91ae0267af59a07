// SPDX-License-Identifier: MIT
// A feast's date as the calculators give it, DATE of MONTH as the published
// rules name them, and the one fact of the calendars that all three
// calculators use.
#pragma once

#include <cstdint>

namespace feastdates {

// The months a feast can fall in, numbered as the calendar numbers them.
enum class Month : std::uint8_t { kMarch = 3, kApril = 4, kMay = 5 };

// The day is whatever the published rule yields; far outside 1900-2099 it
// need not be a day the month has (0, -23, 31 of April).
struct FeastDate {
  std::int32_t DATE;
  Month MONTH;

  friend bool operator==(const FeastDate&, const FeastDate&) = default;
};

// How many days the Julian calendar runs behind the Gregorian: 13 from
// 1 March 1900 to 28 February 2100 (12 before, 14 after).  Each rule yields
// a Julian date, and its calculator moves it on by these days in every year:
// the result is the real Gregorian date in 1900-2099, and outside that span
// the rule applied unchanged, a day or more off what the calendars print.
inline constexpr std::int32_t kJulianLagDays = 13;

}  // namespace feastdates
