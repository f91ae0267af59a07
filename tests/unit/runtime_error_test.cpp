// SPDX-License-Identifier: MIT
// The stop at a given address, as an interrupt handler makes it: the report
// names that address, and the exit status the number.  The stop ends the
// process, so each runs in a death test whose report goes to a file, which
// the test then reads.
#include "base/runtime_error.h"

#include <gtest/gtest.h>
#include <unistd.h>  // dup2, which the C library has on every target

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "base/io_result.h"

namespace feastdates {
namespace {

// Some code of this program, to stop at.
[[gnu::noinline]] int CodeToStopAt(int x) { return x * 3 + 1; }

const char* CodeAddress() { return reinterpret_cast<const char*>(&CodeToStopAt); }

// The file the report of the current test goes to, in the working folder.
std::string ReportFile() {
  return std::string("stop_at_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".report";
}

// In the child: standard output into the report file, then the stop.
[[noreturn]] void StopWithReportInFile(ErrorNumber number, const void* address) {
  std::FILE* file = std::fopen(ReportFile().c_str(), "wb");
  if (file == nullptr || ::dup2(::fileno(file), 1) < 0) std::abort();
  StopAt(number, address);
}

std::string ReadReport() {
  std::ifstream file(ReportFile(), std::ios::binary);
  std::string report{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  file.close();
  std::remove(ReportFile().c_str());
  return report;
}

// The location the report names first, after checking the report's form:
// four CR LF lines, the first two naming the same location.
std::uint32_t FirstLocation(const std::string& report, ErrorNumber number) {
  const std::regex form("Runtime error " + std::to_string(number) +
                        " at 0x([0-9A-F]{8})\r\n  0x([0-9A-F]{8})\r\n  0x[0-9A-F]{8}\r\n\r\n");
  std::smatch match;
  EXPECT_TRUE(std::regex_match(report, match, form)) << report;
  if (match.size() != 3) return 0;
  EXPECT_EQ(match[1], match[2]);
  return static_cast<std::uint32_t>(std::stoul(match[1], nullptr, 16));
}

using StopAtDeathTest = testing::Test;

TEST_F(StopAtDeathTest, NamesTheGivenAddressAndExitsWithTheNumber) {
  EXPECT_EXIT(StopWithReportInFile(kOverflow, CodeAddress()), testing::ExitedWithCode(215), "");
  const std::uint32_t at_code = FirstLocation(ReadReport(), kOverflow);
  EXPECT_EXIT(StopWithReportInFile(kOverflow, CodeAddress() + 0x30), testing::ExitedWithCode(215), "");
  const std::uint32_t further_on = FirstLocation(ReadReport(), kOverflow);
  EXPECT_EQ(further_on - at_code, 0x30U) << "a location is the address's offset in its image";
  EXPECT_NE(at_code, 0U);
}

// An interrupt can come between a failed request and its I/O check: the
// report is written all the same, with the stop's own number.
TEST_F(StopAtDeathTest, WritesTheReportThoughAFailureAwaitsItsCheck) {
  EXPECT_EXIT(
      {
        IoFailure = kFailedWrite;
        StopWithReportInFile(0, CodeAddress());
      },
      testing::ExitedWithCode(0), "");
  EXPECT_NE(FirstLocation(ReadReport(), 0), 0U);
}

}  // namespace
}  // namespace feastdates
