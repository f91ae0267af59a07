// SPDX-License-Identifier: MIT
// What made the program under test, as CMake told the tests.  A figure
// checked exactly (an address, an offset, a source line) holds only for the
// toolchain it was taken from, and is checked by its form on any other: the
// build compares this one with the toolchain the platform's profile names
// for the figures, and defines FEASTDATES_EXACT_FIGURES to 1 on it.
#pragma once

#include <string_view>

namespace feastdates::testing {

inline constexpr bool kClang = std::string_view(FEASTDATES_PROGRAM_COMPILER) == "Clang";

}  // namespace feastdates::testing
