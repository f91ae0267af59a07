// What the running program costs beyond its two buffers: no heap, whatever
// the number of years; no library but the C library; no static constructor.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "run_program.h"

namespace feastdates::testing {
namespace {

bool Unsanitized() {
#if defined(FEASTDATES_SANITIZED)
  return false;  // the sanitizer runtime brings its own allocator and libraries
#else
  return true;
#endif
}

std::string HeapUsage(int years) {
  const std::string input = ::testing::TempDir() + "feastdates_years";
  {
    std::ofstream out(input);
    for (int i = 0; i < years; ++i) out << 1900 + i % 200 << "\r\n";
    out << "0\n";
  }
  const std::string report =
      Capture("valgrind --tool=memcheck '" FEASTDATES_PROGRAM "' < " + input + " 2>&1 >/dev/null");
  std::remove(input.c_str());
  std::smatch usage;
  return std::regex_search(report, usage, std::regex("total heap usage: [^\n]*")) ? usage.str() : report;
}

TEST(Resources, NoHeapAllocationForOneYearOrForAThousand) {
  if (!Unsanitized() || Capture("command -v valgrind").empty()) GTEST_SKIP() << "needs valgrind, unsanitized";
  EXPECT_EQ(HeapUsage(1), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
  EXPECT_EQ(HeapUsage(1000), "total heap usage: 0 allocs, 0 frees, 0 bytes allocated");
}

TEST(Resources, StartsWithTheCLibraryAloneAndNoStaticConstructor) {
  if (!Unsanitized()) GTEST_SKIP() << "the sanitizer runtime is a library of its own";
  const std::string dynamic = Capture("readelf -d '" FEASTDATES_PROGRAM "'");
  std::string needed;
  static const std::regex kNeeded(R"(\(NEEDED\)[^\[]*\[([^\]]+)\])");
  for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), kNeeded); it != std::sregex_iterator(); ++it) {
    needed += (*it)[1].str() + " ";
  }
  EXPECT_EQ(needed, "libc.so.6 ");
  // One entry: the start files' frame_dummy.  A stream object or any other
  // static constructor would add its own.
  const std::string sections = Capture("readelf -W -S '" FEASTDATES_PROGRAM "'");
  std::smatch init;
  ASSERT_TRUE(std::regex_search(sections, init, std::regex(R"(\.init_array\s+INIT_ARRAY\s+\S+\s+\S+\s+(\S+))")));
  EXPECT_EQ(init[1].str(), "000008");
}

}  // namespace
}  // namespace feastdates::testing
