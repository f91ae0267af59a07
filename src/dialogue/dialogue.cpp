// SPDX-License-Identifier: MIT
#include "dialogue/dialogue.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dialogue/check.h"
#include "dialogue/input_stream.h"
#include "dialogue/output_stream.h"
#include "dialogue/read_year.h"
#include "dialogue/system.h"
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

// Texts are at most 255 bytes; a longer join keeps the first 255.
constexpr std::size_t kTextCapacity = 255;

}  // namespace

void RunDialogue() {
  // A reader that has gone or a file at its size limit must show as a failed
  // write (error 101), not end the program before it can say so.
  system::PrepareStandardStreams();

  StandardInput standard_input;
  InputStream in(standard_input);
  OutputStream out;

  for (;;) {
    out << "Year (0 to quit) = ";
    out.EndStatement();
    CheckIo();

    const std::int32_t Y = ReadYear(in);
    if (Y > 0) {
      out << kLineEnd;
      out.EndStatement();
      CheckIo();

      for (const Report& report : kReports) {
        const FeastDate date = report.calculator(Y);

        out << report.heading << kLineEnd;
        out.EndStatement();
        CheckIo();

        constexpr std::string_view kOf = " of ";
        out << Decimal(date.DATE, 2) << kOf << date.MONTH.substr(0, kTextCapacity - kOf.size()) << kLineEnd;
        out.EndStatement();
        CheckIo();

        out << kLineEnd;
        out.EndStatement();
        CheckIo();
      }
    }
    if (Y == 0) return;
  }
}

}  // namespace feastdates
