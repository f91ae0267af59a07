// SPDX-License-Identifier: MIT
// What made the program under test, as CMake told the tests.  A figure
// checked exactly (an address, an offset, a source line) holds only for the
// toolchain it was taken from, and is checked by its form on any other.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace feastdates::testing {

inline constexpr bool kClang = std::string_view(FEASTDATES_PROGRAM_COMPILER) == "Clang";

// A build as the documents name one: "the release build made with clang
// 14.0.6 for x86-64 with glibc 2.36".
struct Toolchain {
  std::string compiler, version, processor, c_library;
};

// This build in the documents' words, if it is in the release
// configuration, the only one they speak of.
inline std::optional<Toolchain> ThisBuild() {
  if (std::string_view(FEASTDATES_PROGRAM_BUILD_TYPE) != "RelWithDebInfo" ||
      std::string_view(FEASTDATES_PROGRAM_FLAGS) != "")
    return std::nullopt;
  std::string compiler = FEASTDATES_PROGRAM_COMPILER;
  if (compiler == "Clang") compiler = "clang";
  if (compiler == "GNU") compiler = "g++";
  std::string processor = FEASTDATES_PROGRAM_PROCESSOR;
  std::replace(processor.begin(), processor.end(), '_', '-');
  return Toolchain{compiler, FEASTDATES_PROGRAM_COMPILER_VERSION, processor, FEASTDATES_C_LIBRARY};
}

// Whether `named` is this build.
inline bool IsThisBuild(const Toolchain& named) {
  const std::optional<Toolchain> build = ThisBuild();
  return build && build->compiler == named.compiler && build->version == named.version &&
         build->processor == named.processor && build->c_library == named.c_library;
}

}  // namespace feastdates::testing
