// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue.h"
#include "feasts/catholic_easter.h"
#include "feasts/orthodox_easter.h"
#include "feasts/passover.h"
#include "golden_dates.h"

namespace feastdates {

void PrintTo(const FeastDate& d, std::ostream* os) { *os << d.DATE << " of month " << static_cast<int>(d.MONTH); }

namespace {

using enum Month;

// Where a case's date comes from.  A calendar program printed it (ncal -o,
// ncal -e, hebcal "Pesach I"), or the rule alone gives it: the program
// applies its rules unchanged outside 1900-2099, and there it must write what
// they yield, not what the calendars print.
enum class Source { kCalendar, kRuleAlone };

struct Known {
  const char* feast;
  FeastDate (*calculator)(std::int32_t year);
  std::int32_t year;
  FeastDate date;
  Source source;
};

void PrintTo(const Known& k, std::ostream* os) { *os << k.feast << " " << k.year; }

std::string KnownName(const testing::TestParamInfo<Known>& info) {
  const Known& k = info.param;
  return std::string(k.feast) + std::to_string(k.year) + (k.source == Source::kCalendar ? "Printed" : "RuleAlone");
}

Known Orthodox(std::int32_t year, FeastDate date, Source source = Source::kCalendar) {
  return {"Orthodox", OrthodoxEaster, year, date, source};
}
Known Catholic(std::int32_t year, FeastDate date, Source source = Source::kCalendar) {
  return {"Catholic", CatholicEaster, year, date, source};
}
Known Jewish(std::int32_t year, FeastDate date, Source source = Source::kCalendar) {
  return {"Passover", Passover, year, date, source};
}
constexpr Source kRuleAlone = Source::kRuleAlone;

class FeastTable : public testing::TestWithParam<Known> {};
TEST_P(FeastTable, GivesThisDate) { EXPECT_EQ(GetParam().calculator(GetParam().year), GetParam().date); }
INSTANTIATE_TEST_SUITE_P(Years, FeastTable,
                         testing::Values(
                             // Orthodox Easter: both ends of its range (4 April, 8 May) and the turn of the month.
                             Orthodox(1915, {4, kApril}), Orthodox(1947, {13, kApril}), Orthodox(1901, {14, kApril}),
                             Orthodox(1905, {30, kApril}), Orthodox(1910, {1, kMay}), Orthodox(1983, {8, kMay}),
                             Orthodox(2000, {30, kApril}), Orthodox(2024, {5, kMay}),
                             Orthodox(1, {9, kApril}, kRuleAlone),
                             // The calendars print 2 May: from 1 March 2100 the Julian calendar is
                             // 14 days behind, and the fixed 13-day shift lands a day early.
                             Orthodox(2100, {1, kMay}, kRuleAlone),
                             // Western: the earliest (22 March) and latest (25 April) Easters
                             // after the reform, and far years where small slips in the computus
                             // first show (1707).  Before 1583 the calendars give the Julian date.
                             Catholic(1598, {22, kMarch}), Catholic(1666, {25, kApril}), Catholic(1619, {31, kMarch}),
                             Catholic(1584, {1, kApril}), Catholic(1707, {24, kApril}), Catholic(1818, {22, kMarch}),
                             Catholic(1886, {25, kApril}), Catholic(2285, {22, kMarch}), Catholic(4000, {9, kApril}),
                             Catholic(9999, {28, kMarch}), Catholic(2000, {23, kApril}), Catholic(2024, {31, kMarch}),
                             Catholic(2025, {20, kApril}), Catholic(1, {1, kApril}, kRuleAlone),
                             // Passover: the calendars' dates in 1900-2099; beyond, the formula's
                             // own days, past April's end and down to 0 and below.
                             Jewish(2000, {20, kApril}), Jewish(2024, {23, kApril}), Jewish(2013, {26, kMarch}),
                             Jewish(1929, {25, kApril}), Jewish(1904, {31, kMarch}), Jewish(1923, {1, kApril}),
                             Jewish(1906, {10, kApril}), Jewish(1977, {3, kApril}), Jewish(1, {11, kApril}, kRuleAlone),
                             Jewish(10000, {14, kMarch}, kRuleAlone), Jewish(10525, {0, kMarch}, kRuleAlone),
                             Jewish(19676, {-12, kMarch}, kRuleAlone), Jewish(20000, {-23, kMarch}, kRuleAlone),
                             Jewish(67, {31, kApril}, kRuleAlone), Jewish(77385130, {-245863, kMarch}, kRuleAlone),
                             Jewish(178953209, {-568641, kMarch}, kRuleAlone)),
                         KnownName);

// Weekday by Zeller's congruence for the Gregorian calendar, written apart
// from the calculators: 0 is Saturday, 1 Sunday, 2 Monday ... 6 Friday.
int Weekday(std::int64_t year, int month, std::int64_t day) {
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  const std::int64_t k = year % 100;
  const std::int64_t j = year / 100;
  return static_cast<int>((day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7);
}
constexpr int kSaturday = 0, kSunday = 1, kMonday = 2, kTuesday = 3, kThursday = 5;

int MonthNumber(const FeastDate& d) { return static_cast<int>(d.MONTH); }
// 1 March is day 1 of spring, 1 April day 32, 1 May day 62.
int DayOfSpring(const FeastDate& d) { return d.DATE + (d.MONTH == kMarch ? 0 : d.MONTH == kApril ? 31 : 61); }

TEST(Weekday, GivesTheWeekdaysOfKnownDates) {
  EXPECT_EQ(Weekday(2000, 4, 20), kThursday);
  EXPECT_EQ(Weekday(2024, 3, 31), kSunday);
  EXPECT_EQ(Weekday(1900, 1, 1), kMonday);
  EXPECT_EQ(Weekday(2000, 1, 1), kSaturday);
}

// What a feast's rule promises in every year of a span: the weekdays it may
// fall on, and its earliest and latest day of spring.
struct Sweep {
  const char* feast;
  FeastDate (*calculator)(std::int32_t year);
  std::int32_t first_year;
  std::int32_t last_year;
  std::vector<int> weekdays;
  int earliest;
  int latest;
};

void PrintTo(const Sweep& s, std::ostream* os) { *os << s.feast << " " << s.first_year << "-" << s.last_year; }

std::string SweepName(const testing::TestParamInfo<Sweep>& info) { return info.param.feast; }

class FeastSweep : public testing::TestWithParam<Sweep> {};
TEST_P(FeastSweep, FallsOnItsWeekdaysAndWithinItsDaysInEveryYear) {
  const Sweep& sweep = GetParam();
  for (std::int32_t Y = sweep.first_year; Y <= sweep.last_year; ++Y) {
    const FeastDate date = sweep.calculator(Y);
    const int weekday = Weekday(Y, MonthNumber(date), date.DATE);
    ASSERT_TRUE(std::ranges::count(sweep.weekdays, weekday) == 1) << Y << ": weekday " << weekday;
    ASSERT_GE(DayOfSpring(date), sweep.earliest) << Y;
    ASSERT_LE(DayOfSpring(date), sweep.latest) << Y;
  }
}
INSTANTIATE_TEST_SUITE_P(
    Spans, FeastSweep,
    testing::Values(
        // Western Easter: a Sunday from 22 March to 25 April, up to a million.
        Sweep{"Catholic", CatholicEaster, 1, 1'000'000, {kSunday}, 22, 31 + 25},
        // Orthodox Easter: a Sunday from 4 April to 8 May, where the lag holds.
        Sweep{"Orthodox", OrthodoxEaster, 1900, 2099, {kSunday}, 31 + 4, 61 + 8},
        // Passover: never on a Monday, Wednesday or Friday, from 26 March to 25 April.
        Sweep{"Passover", Passover, 1900, 2099, {kSaturday, kSunday, kTuesday, kThursday}, 26, 31 + 25}),
    SweepName);

TEST(OrthodoxEaster, NeverComesBeforeTheWesternIn1900To2099) {
  for (std::int32_t Y = 1900; Y <= 2099; ++Y)
    ASSERT_GE(DayOfSpring(OrthodoxEaster(Y)), DayOfSpring(CatholicEaster(Y))) << Y;
}

// Far from 1900-2099 the rule runs unchanged: the day falls to 0 and below,
// and stays March, from 19676 on.
TEST(PassoverSweep, IsMarchAndNotPositiveFrom19676On) {
  for (std::int32_t Y = 19676; Y <= 1'019'676; ++Y) {
    const FeastDate passover = Passover(Y);
    ASSERT_LE(passover.DATE, 0) << Y;
    ASSERT_EQ(passover.MONTH, kMarch) << Y;
  }
}

std::string Iso(std::int32_t year, const FeastDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, MonthNumber(d), d.DATE);
  return text;
}

// The calculator of each report's feast, by its name in tests/data/dialogue.txt.
FeastDate (*CalculatorOf(const std::string& feast))(std::int32_t) {
  if (feast == "orthodox") return OrthodoxEaster;
  if (feast == "catholic") return CatholicEaster;
  if (feast == "jewish") return Passover;
  return nullptr;
}

// Dates printed by ncal (-o, -e) and hebcal ("Pesach I") for 1900-2099;
// tests/data/make_golden.sh made the file.  Every report the dialogue
// writes has its feast's dates there.
TEST(GoldenCalendars, EveryReportsFeastMatchesNcalAndHebcalIn1900To2099) {
  const std::vector<golden::Year> years = golden::ReadDates(FEASTDATES_GOLDEN);
  ASSERT_EQ(years.size(), 200u) << FEASTDATES_GOLDEN;
  for (const dialogue::Heading& heading : dialogue::Said().headings) {
    SCOPED_TRACE(heading.text);
    const auto calculator = CalculatorOf(heading.feast);
    ASSERT_NE(calculator, nullptr) << "no calculator of " << heading.feast << " is tested here";
    std::int32_t expected_year = 1900;
    for (const golden::Year& row : years) {
      const std::int32_t Y = std::stoi(row.year);
      EXPECT_EQ(Y, expected_year++);
      ASSERT_NE(golden::DateOf(row, heading.feast), "") << FEASTDATES_GOLDEN << " has no dates of " << heading.feast;
      EXPECT_EQ(Iso(Y, calculator(Y)), golden::DateOf(row, heading.feast)) << Y;
    }
  }
}

}  // namespace
}  // namespace feastdates
