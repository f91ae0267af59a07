// SPDX-License-Identifier: MIT
// What the running program costs beyond its two buffers: no heap, whatever
// the number of years; no library but the C library; no static constructor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "run_program.h"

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

TEST(Resources, NoHeapAllocationForOneYearOrForAThousand) {
  if (::access(kValgrind, X_OK) != 0) GTEST_SKIP() << "needs valgrind";
  EXPECT_EQ(HeapUsage(1), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
  EXPECT_EQ(HeapUsage(1000), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
}

// The libraries the program loads, as its image names them.
std::string Libraries() {
  const std::string headers = Capture(std::string("'") + FEASTDATES_OBJDUMP + "' -p '" + FEASTDATES_PROGRAM + "'");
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

TEST(Resources, StartsWithTheCLibraryAloneAndNoStaticConstructor) {
#if defined(FEASTDATES_IMAGE_PE)
  // The system's own DLLs only: nothing of the toolchain's (libstdc++,
  // libgcc, winpthread) that a user would have to install beside it.
  EXPECT_EQ(Libraries(), "KERNEL32.dll msvcrt.dll ");
#elif defined(FEASTDATES_IMAGE_ELF_STATIC)
  EXPECT_EQ(Libraries(), "") << "linked statically";
#else
  EXPECT_EQ(Libraries(), "libc.so.6 ");
#endif
  // Each translation unit that needs code run before main gets a function
  // _GLOBAL__sub_I_<file> (a stream object, any other static constructor).
  const std::string symbols = Capture(std::string("'") + FEASTDATES_NM + "' '" + FEASTDATES_PROGRAM + "'");
  ASSERT_NE(symbols, "");
  EXPECT_EQ(symbols.find("_GLOBAL__sub_I"), std::string::npos);
}

}  // namespace
}  // namespace feastdates::testing
