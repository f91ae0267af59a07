// SPDX-License-Identifier: MIT
// What made the program under test, as CMake tells the tests.  The build
// writes the facts into one source file of its own, this_build.cpp, from its
// template this_build.cpp.in (tests/DriverFacts.cmake), with each fact as
// the platform's profile states it (cmake/Platform.cmake) or the build finds
// it; this header declares them.  Only that file differs from one build to
// another, so that every other file of the driver compiles the same for
// every preset, and a compiler cache serves it once made (tests/Driver.cmake).
// A fact is a string, but for the few that are a number or a truth; a list
// comes as CMake writes it, its items between ';'.  The tests read the facts
// as values, so that every branch compiles on every build.
//
// A figure checked exactly (an address, an offset, a source line) holds only
// for the toolchain it was taken from, and is checked by its form on any
// other: the build compares this one with the toolchain the profile names
// for the figures (cmake/Toolchain.cmake), and sets kExactFigures on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace feastdates::testing {

// The program and the tools for its target.
extern const char* const kSourceDir;
extern const char* const kProgram;
// The file with its debug information, for addr2line: the program itself,
// or the ELF a flat image came from.
extern const char* const kDebugFile;
// The command in front of it, if any (qemu-user, wine, the dosbox runner),
// its first word by its full path: the tests run it with an empty
// environment, and under strace, neither of which searches PATH.  A list.
extern const char* const kEmulator;
extern const char* const kAddr2line;
extern const char* const kObjdump;
extern const char* const kNm;
// What objdump needs to read the program's code (DISASSEMBLE).  A list.
extern const char* const kDisassemble;
extern const char* const kVersion;
// The preset that configured the build, if one did.
extern const char* const kPreset;
extern const bool kExactFigures;
// The tool that measures a run's peak memory, which the driver starts the
// program behind.
extern const char* const kPeakRss;

// The platform's, as its profile states them (cmake/Platform.cmake).
extern const char* const kFigures;
extern const char* const kCLibraryFile;
// EPERM;1;EIO;5;...: each name, then its number.
extern const char* const kErrorNumbers;
// The abilities this build has, a list: the profile's, less those whose tool
// is not installed (tests/DriverFacts.cmake).
extern const char* const kCan;
// How many instructions after a call run before the call's target does (the
// profile's DELAY_SLOTS): the return address lies past them.
extern const std::size_t kDelaySlots;

// Whether the compiler that built the program is Clang (else GNU's).
extern const bool kClang;

// The kind of program file, as the profile's IMAGE names it.
enum class Image { kElf, kElfStatic, kPe, kCom, kWasm };
extern const Image kImage;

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

// Whether `word` is one of the items of the CMake list `words`.
constexpr bool HasWord(std::string_view words, std::string_view word) {
  while (!words.empty()) {
    const std::size_t end = words.find(';');
    if (words.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    words.remove_prefix(end + 1);
  }
  return false;
}
// A word is whole: no prefix of it counts, wherever it stands.
static_assert(HasWord("pty", "pty") && HasWord("pipe;pty", "pty") && HasWord("pty;pipe", "pty"));
static_assert(!HasWord("", "pty") && !HasWord("pty-x", "pty") && !HasWord("a;pt", "pty") && !HasWord("a;ptyx", "pty"));

// Whether the profile says that the platform can do `ability` (and the tool
// it needs is installed).
inline bool Can(std::string_view ability) { return HasWord(kCan, ability); }

// The items of the CMake list `list`, in order.
inline std::vector<std::string> ListItems(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    items.emplace_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return items;
}

// The items of the CMake list `list` as words of a command line for
// /bin/sh: each in single quotes, a space before each.
inline std::string ShellWords(std::string_view list) {
  std::string words;
  for (const std::string& item : ListItems(list)) words += " '" + item + "'";
  return words;
}

// The number for the error `name` (EIO, EPERM) in `numbers`, a list of
// each name, then its number.  -1 for a name it does not give.
constexpr int ErrorNumberIn(std::string_view numbers, std::string_view name) {
  while (!numbers.empty()) {
    const std::size_t after_name = numbers.find(';');
    if (after_name == std::string_view::npos) break;
    const std::string_view given = numbers.substr(0, after_name);
    numbers.remove_prefix(after_name + 1);
    int number = 0;
    for (; !numbers.empty() && numbers.front() != ';'; numbers.remove_prefix(1)) {
      number = 10 * number + (numbers.front() - '0');
    }
    if (!numbers.empty()) numbers.remove_prefix(1);
    if (given == name) return number;
  }
  return -1;
}

// The C library's number for the error `name`, as the profile gives it.
inline int ErrorNumberNamed(std::string_view name) { return ErrorNumberIn(kErrorNumbers, name); }

}  // namespace feastdates::testing
