// SPDX-License-Identifier: MIT
#include "dialogue/dialogue.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/system.h"
#include "dialogue/read_year.h"
#include "dialogue/text.h"
#include "feasts/catholic_easter.h"
#include "feasts/orthodox_easter.h"
#include "feasts/passover.h"

namespace feastdates {
namespace {

struct Report {
  std::string_view heading;
  FeastDate (*calculator)(std::int32_t Y);
};

constexpr Report kReports[] = {
    {"Orthodox:", OrthodoxEaster},
    {"Catholic:", CatholicEaster},
    {"Jewish:", Passover},
};

constexpr std::string_view kOf = " of ";

// A date line is the day, " of " and the month: no join of them comes near
// the length at which a text is cut, so none is cut.
// (std::all_of rather than the ranges form: libc++ 14 has no ranges
// algorithms.)
constexpr std::initializer_list<std::string_view> kMonths{kMarch, kApril, kMay};
static_assert(std::all_of(kMonths.begin(), kMonths.end(), [](std::string_view month) {
  return NumberText::kCapacity + kOf.size() + month.size() <= kTextCapacity;
}));

}  // namespace

void RunDialogue() {
  // A reader that has gone or a file at its size limit must show as a failed
  // write (error 101), not end the program before it can say so.
  system::PrepareStandardStreams();

  InputStream in;
  OutputStream out;

  for (;;) {
    WriteStatement(out, "Year (0 to quit) = ");

    const std::int32_t Y = ReadYear(in);
    if (Y > 0) {
      WriteStatement(out, kLineEnd);

      for (const Report& report : kReports) {
        const FeastDate date = report.calculator(Y);
        WriteStatement(out, report.heading, kLineEnd);
        WriteStatement(out, Decimal(date.DATE, 2), kOf, date.MONTH, kLineEnd);
        WriteStatement(out, kLineEnd);
      }
    }
    if (Y == 0) return;
  }
}

}  // namespace feastdates
