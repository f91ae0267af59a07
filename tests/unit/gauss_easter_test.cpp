// SPDX-License-Identifier: MIT
// Western Easter computed a second time, in another published form and apart
// from the calculator, and the two compared over the whole range of years the
// program takes.  The calculator is the anonymous Gregorian computus
// (Meeus/Jones/Butcher); the reference here is Gauss's Easter algorithm for
// the Gregorian calendar, with Gauss's later correction of the lunar term p
// and the two exceptions that keep Easter on or before 25 April.  The two
// share no intermediate value, so a slip in one of them shows as a
// difference in some year, however far from 1900-2099 it lies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "feasts/catholic_easter.h"

namespace feastdates {
namespace {

struct Gregorian {
  std::int64_t day;
  int month;  // 3 or 4

  friend bool operator==(const Gregorian&, const Gregorian&) = default;
};

void PrintTo(const Gregorian& d, std::ostream* os) { *os << d.day << "/" << d.month; }

// Gauss's Easter algorithm, Gregorian calendar.  64-bit throughout, so that
// it holds for every 32-bit year without a check.
Gregorian GaussEaster(std::int64_t year) {
  const std::int64_t a = year % 19;
  const std::int64_t b = year % 4;
  const std::int64_t c = year % 7;
  const std::int64_t k = year / 100;
  const std::int64_t p = (13 + 8 * k) / 25;  // the lunar equation (Gauss, 1816)
  const std::int64_t q = k / 4;              // the solar equation
  const std::int64_t M = (15 - p + k - q) % 30;
  const std::int64_t N = (4 + k - q) % 7;
  const std::int64_t d = (19 * a + M) % 30;                          // days from 21 March to the paschal full moon
  const std::int64_t e = (2 * b + 4 * c + 6 * d + N) % 7;            // days from it to the Sunday after
  if (d == 29 && e == 6) return {19, 4};                             // not 26 April
  if (d == 28 && e == 6 && (11 * M + 11) % 30 < 19) return {18, 4};  // not 25 April
  if (22 + d + e <= 31) return {22 + d + e, 3};
  return {d + e - 9, 4};
}

Gregorian Calculated(std::int32_t year) {
  const FeastDate date = CatholicEaster(year);
  EXPECT_TRUE(date.MONTH == Month::kMarch || date.MONTH == Month::kApril)
      << year << ": month " << static_cast<int>(date.MONTH);
  return {date.DATE, static_cast<int>(date.MONTH)};
}

// Years where the reference itself can be seen to be right: each as ncal -e
// (BSD calendar) prints it, among them the years of both of Gauss's
// exceptions (1609, 1981: 19 April; 1954, 2049: 18 April) and the far years
// where small slips in the calculator first show (1707: 24 April).
TEST(GaussEaster, ReferenceGivesTheDatesNcalPrints) {
  struct Printed {
    std::int64_t year;
    Gregorian date;
  };
  const Printed printed[] = {
      {1583, {10, 4}}, {1609, {19, 4}}, {1700, {11, 4}}, {1707, {24, 4}}, {1800, {13, 4}}, {1818, {22, 3}},
      {1954, {18, 4}}, {1981, {19, 4}}, {2049, {18, 4}}, {2076, {19, 4}}, {2285, {22, 3}}, {2400, {16, 4}},
      {3000, {13, 4}}, {4000, {9, 4}},  {5000, {30, 3}}, {5700, {4, 4}},  {7000, {13, 4}}, {9999, {28, 3}},
  };
  for (const Printed& p : printed) EXPECT_EQ(GaussEaster(p.year), p.date) << p.year;
}

TEST(GaussEaster, CalculatorAgreesInEveryYearUpToTwoMillion) {
  for (std::int32_t year = 1; year <= 2'000'000; ++year) {
    // ASSERT: one wrong term shows in thousands of years; the first is enough.
    ASSERT_EQ(Calculated(year), GaussEaster(year)) << year;
  }
}

// Beyond: a prime stride through the whole positive 32-bit range, which
// meets every residue of the 19-year, 4-year, 7-year and century cycles, and
// the last years before the largest, where an overflow of the calculator's
// checked arithmetic would stop the test.
TEST(GaussEaster, CalculatorAgreesAcrossThe32BitRangeUpToTheLargestYear) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  std::vector<std::int32_t> years;
  for (std::int64_t year = 2'000'001; year <= kLargest; year += 9'973) years.push_back(static_cast<std::int32_t>(year));
  for (std::int32_t year = kLargest - 100'000; year < kLargest; ++year) years.push_back(year);
  years.push_back(kLargest);
  for (const std::int32_t year : years) ASSERT_EQ(Calculated(year), GaussEaster(year)) << year;
}

}  // namespace
}  // namespace feastdates
