// SPDX-License-Identifier: MIT
// What made the program under test, as CMake told the tests.  A figure
// checked exactly (an address, an offset, a source line) holds only for the
// toolchain it was taken from, and is checked by its form on any other: the
// build compares this one with the toolchain the platform's profile names
// for the figures (cmake/Toolchain.cmake), and defines
// FEASTDATES_EXACT_FIGURES to 1 on it.  The facts come in one header that the
// build writes (tests/DriverFacts.cmake, tests/e2e/CMakeLists.txt).  The
// platform's facts come as the profile states them (cmake/Platform.cmake),
// and the tests read them here, as values, so that every branch compiles on
// every build.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "this_build_facts.h"

namespace feastdates::testing {

inline constexpr bool kClang = std::string_view(FEASTDATES_PROGRAM_COMPILER) == "Clang";

// The kind of program file, as the profile's IMAGE names it.
enum class Image { kElf, kElfStatic, kPe, kCom, kWasm };

constexpr std::optional<Image> ImageNamed(std::string_view name) {
  constexpr std::pair<std::string_view, Image> kImages[] = {{"elf", Image::kElf},
                                                            {"elf-static", Image::kElfStatic},
                                                            {"pe", Image::kPe},
                                                            {"com", Image::kCom},
                                                            {"wasm", Image::kWasm}};
  for (const auto& [image_name, image] : kImages) {
    if (image_name == name) return image;
  }
  return std::nullopt;
}
static_assert(ImageNamed(FEASTDATES_IMAGE).has_value(), "an image kind that the tests do not know");
inline constexpr Image kImage = *ImageNamed(FEASTDATES_IMAGE);

// Whether `word` is one of the space-separated words of `words`.
constexpr bool HasWord(std::string_view words, std::string_view word) {
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    if (words.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
  return false;
}
// A word is whole: no prefix of it counts, wherever it stands.
static_assert(HasWord("pty", "pty") && HasWord("pipe pty", "pty") && HasWord("pty pipe", "pty"));
static_assert(!HasWord("", "pty") && !HasWord("pty-x", "pty") && !HasWord("a pt", "pty") && !HasWord("a ptyx", "pty"));

// Whether the profile says that the platform can do `ability` (and the tool
// it needs is installed).
constexpr bool Can(std::string_view ability) { return HasWord(FEASTDATES_CAN, ability); }

// How many instructions after a call run before the call's target does (the
// profile's DELAY_SLOTS): the return address lies past them.
inline constexpr std::size_t kDelaySlots = FEASTDATES_DELAY_SLOTS;

}  // namespace feastdates::testing
