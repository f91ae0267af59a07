// SPDX-License-Identifier: MIT
// Passover's real arithmetic decides every year as exact arithmetic does.
// For each year from 1 to the last one before the overflow, each real form
// this target has (binary64 always, long double where it has a 64-bit
// mantissa) gives the exact M1 and the exact date.  Not a sample: every year, unless
// FEASTDATES_PROOF_STRIDE thins the sweep for a run under an emulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/compiler.h"
#include "feasts/passover_formula.h"

namespace feastdates {
namespace {

using enum Month;

constexpr std::int32_t kFirstYear = 1;
constexpr std::int32_t kLastYear = 178'953'209;     // from the next year on, 12 * A1 + 17 overflows
constexpr std::int32_t kBoundaryYear = 77'385'130;  // exact KSI is the whole number -245876
constexpr std::int64_t kStride = FEASTDATES_PROOF_STRIDE;
static_assert(kStride >= 1, "FEASTDATES_PROOF_STRIDE counts years: 1 or more");

// The years a sweep finds: how many, and the first few of them in order.
struct Found {
  static constexpr std::size_t kKept = 8;
  std::int64_t count = 0;
  std::vector<std::int32_t> first;

  void Add(std::int32_t year) {
    ++count;
    if (first.size() < kKept) first.push_back(year);
  }
};

// The years from kFirstYear to kLastYear for which `holds` is true.  It
// visits every kStride-th year from the first, and the boundary year and the
// last year whatever the stride.  The years are shared out among the cores:
// one year costs little, but there are 178953209 of them, and far more time
// under sanitizers or an emulator.
template <typename Predicate>
Found YearsWhere(const Predicate& holds) {
  const std::int64_t steps = (kLastYear - kFirstYear) / kStride + 1;
  const std::int64_t parts = std::max(1U, std::thread::hardware_concurrency());
  std::vector<Found> found_in(static_cast<std::size_t>(parts));
  {
    std::vector<std::jthread> workers;
    for (std::int64_t part = 0; part < parts; ++part) {
      workers.emplace_back([&holds, &found = found_in[static_cast<std::size_t>(part)], begin = steps * part / parts,
                            end = steps * (part + 1) / parts] {
        for (std::int64_t step = begin; step < end; ++step) {
          const auto year = static_cast<std::int32_t>(kFirstYear + step * kStride);
          if (holds(year)) found.Add(year);
        }
      });
    }
  }
  Found all;
  for (const std::int32_t always : {kBoundaryYear, kLastYear}) {
    if ((always - kFirstYear) % kStride != 0 && holds(always)) all.Add(always);
  }
  for (const Found& part : found_in) {
    all.count += part.count;
    all.first.insert(all.first.end(), part.first.begin(), part.first.end());
  }
  // Each part keeps its own first years, so the first of all are among them.
  std::sort(all.first.begin(), all.first.end());
  if (all.first.size() > Found::kKept) all.first.resize(Found::kKept);
  return all;
}

// What the proof's claim rests on: the sweep reaches the years it must,
// each once, and with stride 1 every year.
TEST(ProofSweep, VisitsTheFirstTheBoundaryAndTheLastYearOnceAndNothingOutside) {
  const Found named = YearsWhere([](std::int32_t Y) {
    return Y == kFirstYear || Y == kBoundaryYear || Y == kLastYear || Y < kFirstYear || Y > kLastYear;
  });
  EXPECT_EQ(named.count, 3);
  EXPECT_EQ(named.first, (std::vector<std::int32_t>{kFirstYear, kBoundaryYear, kLastYear}));
  if (kStride == 1) {
    EXPECT_EQ(YearsWhere([](std::int32_t) { return true; }).count, kLastYear);
  }
}

// Gauss's formula in exact decimal arithmetic, written apart from the
// calculator.  Every constant times 10^8 is an integer, so KSI times 10^8 is
// one too: 64 bits hold it for every year here.
constexpr std::int64_t kScale = 100'000'000;
constexpr std::int64_t kFirstThreshold = 63'287'037;   // 0.63287037
constexpr std::int64_t kSecondThreshold = 89'772'376;  // 0.89772376

struct Exact {
  std::int64_t ksi;  // KSI * 10^8
  std::int32_t M1;
  bool on_boundary;  // KSI whole, or its fraction equal to a threshold the year is compared with
  FeastDate date;
};

Exact ExactPassover(std::int32_t year) {
  const std::int64_t hebrew_year = std::int64_t{year} + 3760;
  const std::int64_t cycle = (12 * hebrew_year + 17) % 19;
  const std::int64_t leap = hebrew_year % 4;
  const std::int64_t ksi = 155'424'180 * cycle + 3'204'409'330 + 25'000'000 * leap - 317'779 * hebrew_year;
  // C++ division truncates toward zero and its remainder has the dividend's
  // sign, as the rule's truncation and fraction do.
  const std::int64_t whole = ksi / kScale;
  const std::int64_t fraction = ksi % kScale;
  const std::int64_t weekday = (3 * hebrew_year + whole + 5 * leap + 5) % 7;
  const bool first_compared = weekday == 1 && cycle > 6;
  const bool second_compared = weekday == 0 && cycle > 11;

  std::int64_t julian_day = whole;
  if (weekday == 2 || weekday == 4 || weekday == 6) {
    julian_day += 1;
  } else if (first_compared && fraction >= kFirstThreshold) {
    julian_day += 2;
  } else if (second_compared && fraction >= kSecondThreshold) {
    julian_day += 1;
  }
  const std::int64_t day = julian_day + 13;
  return {ksi, static_cast<std::int32_t>(whole),
          fraction == 0 || (first_compared && fraction == kFirstThreshold) ||
              (second_compared && fraction == kSecondThreshold),
          day > 31 ? FeastDate{static_cast<std::int32_t>(day - 31), kApril}
                   : FeastDate{static_cast<std::int32_t>(day), kMarch}};
}

std::string Text(const FeastDate& date) {
  return std::to_string(date.DATE) + " of month " + std::to_string(static_cast<int>(date.MONTH));
}

struct Known {
  std::int32_t year;
  FeastDate date;
};

// The reference itself against known results: a year with two days added
// and one with none, the earliest in 1900-2099, and far years with days 31
// of April, 0 and below.
TEST(ExactPassover, GivesTheKnownDates) {
  const Known table[] = {
      {2000, {20, kApril}},           {1906, {10, kApril}},   {1977, {3, kApril}},
      {2013, {26, kMarch}},           {1, {11, kApril}},      {67, {31, kApril}},
      {10525, {0, kMarch}},           {20000, {-23, kMarch}}, {kBoundaryYear, {-245863, kMarch}},
      {kLastYear, {-568641, kMarch}},
  };
  for (const Known& known : table) EXPECT_EQ(Text(ExactPassover(known.year).date), Text(known.date)) << known.year;
  EXPECT_EQ(ExactPassover(2000).ksi, 3'705'364'990) << "the worked example: KSI = 37.0536499";
}

// Nowhere else can rounding decide: in every other year exact KSI is at
// least 10^-8 away from a whole number and from each threshold it meets.
TEST(ExactPassover, OnlyOneYearLiesOnADecisionBoundary) {
  const Found boundary_years = YearsWhere([](std::int32_t Y) { return ExactPassover(Y).on_boundary; });
  EXPECT_EQ(boundary_years.count, 1);
  EXPECT_EQ(boundary_years.first, std::vector<std::int32_t>{kBoundaryYear});
  EXPECT_EQ(ExactPassover(kBoundaryYear).ksi, -245'876 * kScale);
}

struct RealForm {
  std::string_view name;
  PassoverOutcome (*rule)(std::int32_t);
};

void PrintTo(const RealForm& form, std::ostream* os) { *os << form.name; }

// Real's form, where `kOnThisTarget`.  A template, so that elsewhere nothing
// of the form is instantiated: there the formula's constants need not even be
// computable at compile time in Real (GCC cannot fold IBM double-double
// division), and the program never evaluates it so.
template <typename Real, bool kOnThisTarget>
void AddForm(std::vector<RealForm>& forms, std::string_view name) {
  if constexpr (kOnThisTarget) {
    forms.push_back({name, [](std::int32_t Y) { return PassoverFormula<Real>(Y); }});
  }
}

std::vector<RealForm> RealForms() {
  std::vector<RealForm> forms;
  AddForm<double, true>(forms, "Binary64");
  AddForm<long double, kLongDoubleHas64BitMantissa>(forms, "Mantissa64");
  static_assert(kLongDoubleHas64BitMantissa == (LDBL_MANT_DIG == 64));
  return forms;
}

class PassoverProof : public testing::TestWithParam<RealForm> {};

TEST_P(PassoverProof, GivesTheExactDayAndDateInEveryYear) {
  const auto rule = GetParam().rule;
  const Found differing = YearsWhere([rule](std::int32_t Y) {
    const Exact exact = ExactPassover(Y);
    const PassoverOutcome real = rule(Y);
    return real.M1 != exact.M1 || real.date != exact.date;
  });
  std::ostringstream first;
  for (const std::int32_t Y : differing.first) {
    first << "\n  " << Y << ": M1 " << rule(Y).M1 << ", " << Text(rule(Y).date) << "; exactly M1 "
          << ExactPassover(Y).M1 << ", " << Text(ExactPassover(Y).date);
  }
  EXPECT_EQ(differing.count, 0) << "years that differ from exact arithmetic; the first:" << first.str();
}

// There exact KSI is the whole number -245876: a result a hair above it would
// truncate to -245875.
TEST_P(PassoverProof, TruncatesTheBoundaryYearsWholeKsiToItself) {
  EXPECT_EQ(GetParam().rule(kBoundaryYear).M1, -245'876);
}

INSTANTIATE_TEST_SUITE_P(RealForms, PassoverProof, testing::ValuesIn(RealForms()),
                         [](const testing::TestParamInfo<RealForm>& form) { return std::string(form.param.name); });

}  // namespace
}  // namespace feastdates
