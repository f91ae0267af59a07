#include "feasts/passover.h"

#include <limits>

#include "dialogue/trapping_int.h"

namespace feastdates {

// Gauss's real arithmetic is done in x87 extended precision, each step rounded
// to a 64-bit mantissa; its two stored results are doubles.  Evaluated so,
// the formula gives the same days as exact decimal arithmetic for every year
// up to the overflow.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Passover needs long double to be the x87 extended format (64-bit mantissa)");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "Passover stores KSI and M2 as IEEE 754 binary64");

FeastDate Passover(std::int32_t year) {
  const Int32 Y = year;
  const Int32 A1 = Y + 3760;  // the Hebrew year whose spring holds the feast
  // One operation a line: each can overflow, and its error location should
  // name it alone.  Past them A1 is at most 178956969, and no later
  // operation can overflow.
  // clang-format off
  const Int32 A = (12 * A1
                   + 17) % 19;  // [0, 18]
  // clang-format on
  const Int32 B = A1 % 4;  // [0, 3]

  // M + m of the formula: a Julian day of March with its fraction.
  long double t = 1.5542418L * A.value();
  t = t + 32.0440933L;
  t = t + 0.25L * B.value();
  t = t - 0.00317779L * A1.value();
  const double KSI = static_cast<double>(t);
  const std::int32_t M1 = static_cast<std::int32_t>(KSI);                     // truncated toward zero
  const double M2 = static_cast<double>(static_cast<long double>(KSI) - M1);  // the fraction, signed as KSI

  const Int32 C = (3 * A1 + M1 + 5 * B + 5) % 7;  // [0, 6] weekday of day M1
  // Passover never begins on a Monday, Wednesday or Friday (the postponement
  // rules); the fraction decides the two remaining cases.
  Int32 DATE = M1;
  if (C == 2 || C == 4 || C == 6) {
    DATE = DATE + 1;
  } else if (C == 1 && A > 6 && static_cast<long double>(M2) >= 0.63287037L) {
    DATE = DATE + 2;
  } else if (C == 0 && A > 11 && static_cast<long double>(M2) >= 0.89772376L) {
    DATE = DATE + 1;
  }

  DATE = DATE + 13;  // Julian to Gregorian, fixed for every year
  if (DATE > 31) return {(DATE - 31).value(), kApril};
  return {DATE.value(), kMarch};
}

}  // namespace feastdates
