// SPDX-License-Identifier: MIT
#include "dialogue/dialogue.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "dialogue/read_year.h"
#include "feasts/catholic_easter.h"
#include "feasts/orthodox_easter.h"
#include "feasts/passover.h"

namespace feastdates {
namespace {

// Pairs a heading with the function that computes its feast's date, so that RunDialogue can treat
// the feasts alike.
struct Report {
  std::string_view heading;
  FeastDate (*calculator)(std::int32_t Y);
};

// The order of the entries is the order in which the reports are written.
constexpr Report kReports[] = {
    {"Orthodox:", OrthodoxEaster},
    {"Catholic:", CatholicEaster},
    {"Jewish:", Passover},
};

// The English names of the months, in the order of their numbers from March.
constexpr std::array<std::string_view, 3> kMonthNames = {"March", "April", "May"};
// A month added between March and May without a name fails the build here.
static_assert(static_cast<std::size_t>(Month::kMay) - static_cast<std::size_t>(Month::kMarch) + 1 ==
              kMonthNames.size());

// The month must lie from March to May: its distance from March is the index, so May gives 2.
std::string_view EnglishName(Month month) {
  return kMonthNames[static_cast<std::size_t>(month) - static_cast<std::size_t>(Month::kMarch)];
}

constexpr std::string_view kPrompt = "Year (0 to quit) = ";
constexpr std::string_view kOf = " of ";

// Every statement below goes to the system in one request.
constexpr std::size_t kLongestHeading = [] {
  std::size_t longest = 0;
  for (const Report& report : kReports) longest = std::max(longest, report.heading.size());
  return longest;
}();
constexpr std::size_t kLongestMonthName = [] {
  std::size_t longest = 0;
  for (const std::string_view name : kMonthNames) longest = std::max(longest, name.size());
  return longest;
}();
// The longest parts are summed, so a new heading or month name that outgrows one request stops the
// build.
static_assert(FitsOneRequest({kPrompt.size()}));
static_assert(FitsOneRequest({kLineEnd.size()}));
static_assert(FitsOneRequest({kLongestHeading, kLineEnd.size()}));
static_assert(FitsOneRequest({NumberText::kCapacity, kOf.size(), kLongestMonthName, kLineEnd.size()}));

}  // namespace

void RunDialogue() {
  InputStream in;
  OutputStream out;

  for (;;) {
    WriteStatement(out, kPrompt);

    const std::int32_t Y = ReadYear(in);
    // A negative year matches neither this test nor the one for 0, so it only brings the prompt
    // again.
    if (Y > 0) {
      WriteStatement(out, kLineEnd);

      for (const Report& report : kReports) {
        const FeastDate date = report.calculator(Y);
        WriteStatement(out, report.heading, kLineEnd);
        // Padding the day to two places writes the fifth of April as " 5 of April".
        WriteStatement(out, Decimal(date.DATE, 2), kOf, EnglishName(date.MONTH), kLineEnd);
        WriteStatement(out, kLineEnd);
      }
    }
    if (Y == 0) return;
  }
}

}  // namespace feastdates
