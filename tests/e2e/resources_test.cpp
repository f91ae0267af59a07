// SPDX-License-Identifier: MIT
// What the running program costs beyond its two buffers: no heap, whatever
// the number of years; no library but the C library; no static constructor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "needs.h"
#include "run_program.h"
#include "this_build.h"

namespace feastdates::testing {
namespace {

// What valgrind's memcheck says of the heap, for a dialogue of `years` years.
std::string HeapUsage(int years) {
  std::string input;
  for (int i = 0; i < years; ++i) input += std::to_string(1900 + i % 200) + "\r\n";
  const std::string report = RunFeastdates({.input = input + "0\n", .under = {kValgrind, "--tool=memcheck"}}).errors;
  std::smatch usage;
  return std::regex_search(report, usage, std::regex("total heap usage: [^\n]*")) ? usage.str() : report;
}

FEASTDATES_NEEDS(Resources, NoHeapAllocationForOneYearOrForAThousand, "valgrind");
TEST(Resources, NoHeapAllocationForOneYearOrForAThousand) {
  EXPECT_EQ(HeapUsage(1), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
  EXPECT_EQ(HeapUsage(1000), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
}

// The libraries the program loads, as its image names them; for a
// WebAssembly module, the modules it imports from.
std::string Libraries() {
  if (kImage == Image::kWasm) {
    const std::string imports = Capture(std::string("'") + kObjdump + "' -x -j Import '" + kProgram + "'");
    std::string modules;
    static const std::regex kImport(R"(<- ([^.\s]+)\.)");
    for (auto it = std::sregex_iterator(imports.begin(), imports.end(), kImport); it != std::sregex_iterator(); ++it) {
      if (modules.find((*it)[1].str() + " ") == std::string::npos) modules += (*it)[1].str() + " ";
    }
    return modules;
  }

  const std::string headers = Capture(std::string("'") + kObjdump + "' -p '" + kProgram + "'");
  std::string libraries;
  static const std::regex kLibrary(R"((?:NEEDED|DLL Name:)\s+(\S+))");
  for (auto it = std::sregex_iterator(headers.begin(), headers.end(), kLibrary); it != std::sregex_iterator(); ++it) {
    // The dynamic loader runs every dynamic program anyway; where the stack
    // protector's canary lives in it (aarch64, mipsel) the program names it:
    // ld-linux-aarch64.so.1, ld.so.1, ld64.so.2 and the like.
    static const std::regex kDynamicLoader(R"(ld(64)?([-.].*)?\.so\.[0-9]+)");
    if (std::regex_match((*it)[1].str(), kDynamicLoader)) continue;
    libraries += (*it)[1].str() + " ";
  }
  return libraries;
}

FEASTDATES_NEEDS(Resources, StartsWithTheCLibraryAloneAndNoStaticConstructor, "plain-runtime");
TEST(Resources, StartsWithTheCLibraryAloneAndNoStaticConstructor) {
  switch (kImage) {
    case Image::kPe:
      // The system's own DLLs only: nothing of the toolchain's (libstdc++,
      // libgcc, winpthread) that a user would have to install beside it.
      EXPECT_EQ(Libraries(), "KERNEL32.dll msvcrt.dll ");
      break;
    case Image::kElfStatic:
      EXPECT_EQ(Libraries(), "") << "linked statically";
      break;
    case Image::kWasm:
      // The system interface alone, so that any WASI runtime runs the module.
      EXPECT_EQ(Libraries(), "wasi_snapshot_preview1 ");
      break;
    case Image::kElf:
      // The C library as the profile names it (C_LIBRARY_FILE, cmake/Platform.cmake).
      EXPECT_EQ(Libraries(), std::string(kCLibraryFile) + " ");
      break;
    case Image::kCom:
      FAIL() << "a .COM names no library: the build leaves this test out";
  }
  // Each translation unit that needs code run before main gets a function
  // _GLOBAL__sub_I_<file> (a stream object, any other static constructor).
  // A linked module has no symbol table; its name section names every function.
  const std::string symbols = kImage == Image::kWasm
                                  ? Capture(std::string("'") + kObjdump + "' -x -j name '" + kProgram + "'")
                                  : Capture(std::string("'") + kNm + "' '" + kProgram + "'");
  if (kImage == Image::kWasm) {
    EXPECT_NE(symbols.find("RunDialogue"), std::string::npos) << symbols;
  }
  ASSERT_NE(symbols, "");
  EXPECT_EQ(symbols.find("_GLOBAL__sub_I"), std::string::npos);
}

}  // namespace
}  // namespace feastdates::testing
