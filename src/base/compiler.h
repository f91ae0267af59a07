// SPDX-License-Identifier: MIT
// What the program needs to know of its compiler and of the target's types,
// stated once, here: the one place outside the operating system seam
// (system_*.cpp) where the preprocessor decides.  Other files read these
// facts as constants (`if constexpr`) or use the macros, never an `#if` of
// their own.
#pragma once

#include <limits>

// FEASTDATES_AT_CALL_SITE marks an always-inlined helper whose code debug
// information attributes to the line that uses it (clang's nodebug does
// that), so that addr2line names the calculator's line and not the helper's.
// FEASTDATES_NOMERGE keeps clang from folding the Stop calls of many checks
// into one; for GCC, the build turns off the passes that would.
#if defined(__clang__)
#define FEASTDATES_AT_CALL_SITE [[gnu::always_inline, gnu::nodebug]]
#define FEASTDATES_NOMERGE [[clang::nomerge]]
#else
#define FEASTDATES_AT_CALL_SITE [[gnu::always_inline]]
#define FEASTDATES_NOMERGE
#endif

namespace feastdates {

// Whether long double rounds to a 64-bit mantissa, as x87 extended precision
// does (x86-64, i686, mingw-w64) and the 68881's extended format of m68k
// too.  Elsewhere it is binary128, IBM double-double or binary64 itself,
// which the compiler decides for the target (the DOS build asks for binary64
// with -mlong-double-64).
inline constexpr bool kLongDoubleHas64BitMantissa = std::numeric_limits<long double>::digits == 64;

}  // namespace feastdates
