// SPDX-License-Identifier: MIT
// Gauss's Passover formula with its real steps evaluated in a real type of
// the caller's choice.  Passover() evaluates it in PassoverReal; the proof in
// tests/proof evaluates every form this target has against exact arithmetic.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

#include "base/checked_int32.h"
#include "base/compiler.h"
#include "feasts/feast_date.h"

namespace feastdates {

// KSI and M2 are stored as doubles in every form, and the binary64 form is
// what a target whose long double lacks a 64-bit mantissa falls back on.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53 &&
                  std::numeric_limits<double>::round_style == std::round_to_nearest,
              "Passover stores KSI and M2 as IEEE 754 binary64, rounded to nearest");

// The formula is stated for x87 extended precision: every step rounded to a
// 64-bit mantissa.  Where long double has that mantissa (x87 extended on
// x86-64, i686 and x86-64 Windows with mingw-w64; the 68881's extended format
// on m68k) Passover evaluates it so.  Elsewhere long double is binary128 (in
// hardware on s390x, in software on aarch64, mips64el and riscv64), IBM
// double-double (ppc64el) or binary64 itself (armel, armhf, mipsel), and
// Passover evaluates the same steps in binary64 throughout: that gives the
// same M1 and the same outcome of both comparisons in every year from 1 to
// 178953209, the last before the overflow, as the proof shows year by year.
using PassoverReal = std::conditional_t<kLongDoubleHas64BitMantissa, long double, double>;

// Never defined, and not constexpr: a decimal that Nearest could not divide
// exactly reaches this call, and so fails to compile.
void TheDecimalMustBeExactInItsRealType();

// The value of Real nearest to a decimal text such as "32.0440933": its
// digits and its power of ten are integers that Real holds exactly, and IEEE
// division rounds their quotient correctly.  A literal would be rounded to
// its suffix's type, and a long double literal rounded again to double is not
// always the double nearest to the text.  (A compiler that divides doubles in
// extended precision, FLT_EVAL_METHOD 2, rounds twice all the same; for the
// six decimals of this rule that still gives the nearest doubles.)
template <typename Real>
consteval Real Nearest(std::string_view decimal) {
  std::int64_t digits = 0;
  std::int64_t scale = 1;
  bool fraction = false;
  for (const char c : decimal) {
    if (c == '.') {
      fraction = true;
      continue;
    }
    digits = digits * 10 + (c - '0');
    if (fraction) scale = scale * 10;
  }
  constexpr std::int64_t kExactInEveryForm = std::int64_t{1} << std::numeric_limits<double>::digits;
  if (digits >= kExactInEveryForm || scale >= kExactInEveryForm) TheDecimalMustBeExactInItsRealType();
  return static_cast<Real>(digits) / static_cast<Real>(scale);
}

// What the formula makes of a year: the day of March that KSI truncates to,
// before the postponements and the shift, and the date it ends with.
struct PassoverOutcome {
  std::int32_t M1;
  FeastDate date;
};

// Gauss's formula for year Y (Y > 0), each real operation done in Real and
// rounded on its own; KSI and M2 are held as doubles.  Overflows as
// Passover() does, from 178953210 on.
//
// Every real operation below is rounded on its own: the build turns off the
// contraction of a multiplication and an addition into one fused operation
// (see feastdates_exact_real).  On i686 (FLT_EVAL_METHOD 2) the binary64 form
// is computed on the x87 in extended precision and rounded to binary64 only
// where stored; the calculator uses long double there anyway.
//
// Always inlined, so that each check below keeps a location of its own in
// the calculator that uses it, and Passover() drops the M1 it does not return.
template <typename Real>
[[gnu::always_inline]] inline PassoverOutcome PassoverFormula(std::int32_t year) {
  static_assert(std::numeric_limits<Real>::round_style == std::round_to_nearest,
                "each real step of Passover is rounded to nearest");
  const Int32 Y = year;
  const Int32 A1 = Y + 3760;  // [3761, 2147483647] the Hebrew year whose spring holds the feast
  // One operation a statement: each can overflow, and its error location
  // should name it alone.  A statement over two lines would not do: g++ gives
  // every call inlined into a statement the statement's last line.  Past them
  // A1 is at most 178956969, and no later operation can overflow.
  const Int32 twelve_A1 = 12 * A1;
  const Int32 A = (twelve_A1 + 17) % 19;  // [0, 18]
  const Int32 B = A1 % 4;                 // [0, 3]

  // M + m of the formula: a Julian day of March with its fraction.  The
  // integers enter exactly.
  Real t = Nearest<Real>("1.5542418") * static_cast<Real>(A.value());
  t = t + Nearest<Real>("32.0440933");
  t = t + Nearest<Real>("0.25") * static_cast<Real>(B.value());
  t = t - Nearest<Real>("0.00317779") * static_cast<Real>(A1.value());
  const double KSI = static_cast<double>(t);               // [-568655.45, 48.61]
  const std::int32_t M1 = static_cast<std::int32_t>(KSI);  // [-568655, 48] truncated toward zero
  // (-1, 1) the fraction, signed as KSI
  const double M2 = static_cast<double>(static_cast<Real>(KSI) - static_cast<Real>(M1));

  const Int32 C = (3 * A1 + M1 + 5 * B + 5) % 7;  // [0, 6] weekday of day M1
  // Passover never begins on a Monday, Wednesday or Friday (the postponement
  // rules); the fraction decides the two remaining cases.
  Int32 DATE = M1;  // [-568655, 49] the Julian day of March
  if (C == 2 || C == 4 || C == 6) {
    DATE = DATE + 1;
  } else if (C == 1 && A > 6 && static_cast<Real>(M2) >= Nearest<Real>("0.63287037")) {
    DATE = DATE + 2;
  } else if (C == 0 && A > 11 && static_cast<Real>(M2) >= Nearest<Real>("0.89772376")) {
    DATE = DATE + 1;
  }

  DATE = DATE + kJulianLagDays;  // [-568642, 62] the Gregorian day of March
  if (DATE > 31) return {M1, {(DATE - 31).value(), Month::kApril}};
  return {M1, {DATE.value(), Month::kMarch}};
}

}  // namespace feastdates
