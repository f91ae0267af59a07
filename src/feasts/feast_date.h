// SPDX-License-Identifier: MIT
// A feast's date as the calculators give it: a day of the month and the
// month's English name.  The day is whatever the published rule yields; far
// outside 1900-2099 it need not be a day the month has (0, -23, 31 of April).
#pragma once

#include <cstdint>
#include <string_view>

namespace feastdates {

struct FeastDate {
  std::int32_t DATE;
  std::string_view MONTH;

  friend bool operator==(const FeastDate&, const FeastDate&) = default;
};

inline constexpr std::string_view kMarch = "March";
inline constexpr std::string_view kApril = "April";
inline constexpr std::string_view kMay = "May";

}  // namespace feastdates
