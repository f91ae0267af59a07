// SPDX-License-Identifier: MIT
#include "feasts/catholic_easter.h"

#include "base/checked_int32.h"

namespace feastdates {

FeastDate CatholicEaster(std::int32_t year) {
  const Int32 Y = year;
  const Int32 A = Y % 19;                            // [0, 18] place in the 19-year lunar cycle
  const Int32 B = Y / 100;                           // [0, 21474836] century
  const Int32 C = Y % 100;                           // [0, 99] year of the century
  const Int32 D = B / 4;                             // [0, 5368709] leap centuries
  const Int32 E = B % 4;                             // [0, 3]
  const Int32 F = (B + 8) / 25;                      // [0, 858993] lunar correction
  const Int32 G = (B - F + 1) / 3;                   // [0, 6871948] solar correction
  const Int32 H = (19 * A + B - D - G + 15) % 30;    // [0, 29] epact: days to the full moon
  const Int32 I = C / 4;                             // [0, 24]
  const Int32 K = C % 4;                             // [0, 3]
  const Int32 L = (32 + 2 * E + 2 * I - H - K) % 7;  // [0, 6] days on to Sunday; never negative
  const Int32 M = (A + 11 * H + 22 * L) / 451;       // [0, 1]
  const Int32 N = (H + L - 7 * M + 114) / 31;        // [3, 4] the month
  const Int32 P = (H + L - 7 * M + 114) % 31;        // [0, 30] the day, less one
  return {(P + 1).value(), N == 3 ? Month::kMarch : Month::kApril};
}

}  // namespace feastdates
