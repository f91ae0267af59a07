// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "feasts/catholic_easter.h"
#include "feasts/orthodox_easter.h"
#include "feasts/passover.h"

namespace feastdates {

void PrintTo(const FeastDate& d, std::ostream* os) { *os << d.DATE << " of " << d.MONTH; }

namespace {

struct Known {
  std::int32_t year;
  FeastDate date;
};

void PrintTo(const Known& k, std::ostream* os) { *os << k.year; }

class OrthodoxEasterTable : public testing::TestWithParam<Known> {};
TEST_P(OrthodoxEasterTable, GivesThePublishedDate) { EXPECT_EQ(OrthodoxEaster(GetParam().year), GetParam().date); }
INSTANTIATE_TEST_SUITE_P(Years, OrthodoxEasterTable,
                         testing::Values(Known{1915, {4, kApril}}, Known{1947, {13, kApril}}, Known{1901, {14, kApril}},
                                         Known{1905, {30, kApril}}, Known{1910, {1, kMay}}, Known{1983, {8, kMay}},
                                         Known{2000, {30, kApril}}, Known{2024, {5, kMay}}, Known{1, {9, kApril}},
                                         Known{2100, {1, kMay}}));

class CatholicEasterTable : public testing::TestWithParam<Known> {};
TEST_P(CatholicEasterTable, GivesThePublishedDate) { EXPECT_EQ(CatholicEaster(GetParam().year), GetParam().date); }
INSTANTIATE_TEST_SUITE_P(Years, CatholicEasterTable,
                         testing::Values(Known{1598, {22, kMarch}}, Known{1666, {25, kApril}},
                                         Known{1619, {31, kMarch}}, Known{1584, {1, kApril}}, Known{2000, {23, kApril}},
                                         Known{2024, {31, kMarch}}, Known{2025, {20, kApril}}, Known{1, {1, kApril}}));

class PassoverTable : public testing::TestWithParam<Known> {};
TEST_P(PassoverTable, GivesThePublishedDate) { EXPECT_EQ(Passover(GetParam().year), GetParam().date); }
INSTANTIATE_TEST_SUITE_P(Years, PassoverTable,
                         testing::Values(Known{2000, {20, kApril}}, Known{2024, {23, kApril}},
                                         Known{2013, {26, kMarch}}, Known{1929, {25, kApril}},
                                         Known{1904, {31, kMarch}}, Known{1923, {1, kApril}}, Known{1906, {10, kApril}},
                                         Known{1977, {3, kApril}}, Known{1, {11, kApril}}, Known{10000, {14, kMarch}},
                                         Known{10525, {0, kMarch}}, Known{19676, {-12, kMarch}},
                                         Known{20000, {-23, kMarch}}, Known{67, {31, kApril}},
                                         Known{77385130, {-245863, kMarch}}, Known{178953209, {-568641, kMarch}}));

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
constexpr int kSaturday = 0, kSunday = 1, kMonday = 2, kWednesday = 4, kFriday = 6;

int MonthNumber(const FeastDate& d) { return d.MONTH == kMarch ? 3 : d.MONTH == kApril ? 4 : 5; }
int DayOfSpring(const FeastDate& d) { return d.DATE + (MonthNumber(d) == 3 ? 0 : MonthNumber(d) == 4 ? 31 : 61); }

TEST(CatholicEasterSweep, IsASundayFrom22MarchTo25AprilInEveryYearUpToAMillion) {
  for (std::int32_t Y = 1; Y <= 1'000'000; ++Y) {
    const FeastDate easter = CatholicEaster(Y);
    ASSERT_EQ(Weekday(Y, MonthNumber(easter), easter.DATE), kSunday) << Y;
    ASSERT_GE(DayOfSpring(easter), 22) << Y;
    ASSERT_LE(DayOfSpring(easter), 31 + 25) << Y;
  }
}

TEST(OrthodoxEasterSweep, IsASundayFrom4AprilTo8MayIn1900To2099) {
  for (std::int32_t Y = 1900; Y <= 2099; ++Y) {
    const FeastDate easter = OrthodoxEaster(Y);
    ASSERT_EQ(Weekday(Y, MonthNumber(easter), easter.DATE), kSunday) << Y;
    ASSERT_GE(DayOfSpring(easter), 31 + 4) << Y;
    ASSERT_LE(DayOfSpring(easter), 61 + 8) << Y;
    // Orthodox Easter never comes before the Western one.
    ASSERT_GE(DayOfSpring(easter), DayOfSpring(CatholicEaster(Y))) << Y;
  }
}

TEST(PassoverSweep, NeverBeginsOnMondayWednesdayOrFridayIn1900To2099) {
  for (std::int32_t Y = 1900; Y <= 2099; ++Y) {
    const FeastDate passover = Passover(Y);
    const int weekday = Weekday(Y, MonthNumber(passover), passover.DATE);
    ASSERT_NE(weekday, kMonday) << Y;
    ASSERT_NE(weekday, kWednesday) << Y;
    ASSERT_NE(weekday, kFriday) << Y;
    ASSERT_GE(DayOfSpring(passover), 26) << Y;
    ASSERT_LE(DayOfSpring(passover), 31 + 25) << Y;
  }
  constexpr int kThursday = 5;
  EXPECT_EQ(Weekday(2000, 4, 20), kThursday) << "the weekday formula itself";
  EXPECT_EQ(Weekday(2024, 3, 31), kSunday);
  EXPECT_EQ(Weekday(1900, 1, 1), kMonday);
  EXPECT_EQ(Weekday(2000, 1, 1), kSaturday);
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

// Dates printed by ncal (-o, -e) and hebcal ("Pesach I") for 1900-2099;
// tests/data/make_golden.sh made the file.
TEST(GoldenCalendars, AllThreeFeastsMatchNcalAndHebcalIn1900To2099) {
  std::ifstream golden(FEASTDATES_GOLDEN);
  ASSERT_TRUE(golden) << FEASTDATES_GOLDEN;
  std::string line;
  std::getline(golden, line);
  ASSERT_EQ(line, "year,orthodox_easter,western_easter,passover");
  int years = 0;
  while (std::getline(golden, line)) {
    std::istringstream row(line);
    std::string year, orthodox, western, passover;
    std::getline(row, year, ',');
    std::getline(row, orthodox, ',');
    std::getline(row, western, ',');
    std::getline(row, passover, ',');
    const std::int32_t Y = std::stoi(year);
    EXPECT_EQ(Y, 1900 + years);
    ++years;
    EXPECT_EQ(Iso(Y, OrthodoxEaster(Y)), orthodox);
    EXPECT_EQ(Iso(Y, CatholicEaster(Y)), western);
    EXPECT_EQ(Iso(Y, Passover(Y)), passover);
  }
  EXPECT_EQ(years, 200);
}

}  // namespace
}  // namespace feastdates
