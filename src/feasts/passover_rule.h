// SPDX-License-Identifier: MIT
// Gauss's Passover formula with its real steps evaluated in a real type of
// the caller's choice.  Passover() uses PassoverReal; the proof in
// tests/proof runs every form this target has against exact arithmetic.
#pragma once

#include <cfloat>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "feasts/feast_date.h"

namespace feastdates {

// KSI and M2 are stored as doubles in every form, and the binary64 form is
// what a target without x87 extended falls back on.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53 &&
                  std::numeric_limits<double>::round_style == std::round_to_nearest,
              "Passover stores KSI and M2 as IEEE 754 binary64, rounded to nearest");

// The formula is stated for x87 extended precision: every step rounded to a
// 64-bit mantissa.  Where long double is that format (x86-64, i686, x86-64
// Windows with mingw-w64) Passover evaluates it so.  Elsewhere long double is
// binary128 in software (aarch64, s390x) or binary64 itself (MSVC), and
// Passover evaluates the same steps in binary64 throughout: that gives the
// same M1 and the same outcome of both comparisons in every year from 1 to
// 178953209, the last before the overflow, as the proof shows year by year.
inline constexpr bool kLongDoubleIsX87Extended = std::numeric_limits<long double>::digits == 64;
using PassoverReal = std::conditional_t<kLongDoubleIsX87Extended, long double, double>;

// What the rule makes of a year: the day of March that KSI truncates to,
// before the postponements and the shift, and the date it ends with.
struct PassoverOutcome {
  std::int32_t M1;
  FeastDate date;
};

// The rule for year Y (Y > 0) with each real operation done in Real and
// rounded on its own; KSI and M2 are held as doubles.  Overflows as
// Passover() does, from 178953210 on.
template <typename Real>
PassoverOutcome PassoverIn(std::int32_t Y);

// Defined in passover.cpp for the forms this target has: binary64 always,
// x87 extended where long double is that (LDBL_MANT_DIG asks the question of
// kLongDoubleIsX87Extended in the form the preprocessor can read).
extern template PassoverOutcome PassoverIn<double>(std::int32_t Y);
#if LDBL_MANT_DIG == 64
extern template PassoverOutcome PassoverIn<long double>(std::int32_t Y);
#endif

}  // namespace feastdates
