// SPDX-License-Identifier: MIT
// Bad input at scale: a line of 10 MiB with no line end, behind every
// runner.  The program reads requests of 256 bytes and keeps one word of at
// most 255 of them, so neither its output nor its memory depends on how long
// the line is; and neither may the memory of the runner it runs behind
// (qemu-user, wine, Node.js, dosbox and its script): one that took in all
// of its input before handing it on would hold 10 MiB more at its peak.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "needs.h"
#include "run_program.h"
#include "this_build.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

constexpr std::size_t kLong = 10 * 1024 * 1024;
constexpr std::size_t kShort = 1024;
// What a runner's peak may grow by, in KiB, from the short line to the long
// one.  The runs measured grew by 0.3 MiB or less (the native program at
// about 1 MiB, qemu-user 15, wine 7, dosbox with its script 74), and
// Node.js (43 MiB) by up to 0.9 MiB, or shrank as much; a runner that held
// the line grew by 10 MiB (Node.js reading all of its standard input first)
// to 60 MiB (the dosbox script's shell).  A bound on the peak itself would
// be a figure of each runner's version, and would have to leave room for
// more than the line.
constexpr long kGrowthBound = 4 * 1024;

// One line, `size` bytes long but for a few, and what the program writes for
// it whatever its length.
struct LongLine {
  std::string name;
  std::string (*line)(std::size_t size);
  std::string output;
  std::string needs;  // of the platform (needs.h)
};

void PrintTo(const LongLine& row, std::ostream* os) { *os << row.name; }

struct Peak {
  Outcome outcome;
  long kib;  // the peak resident memory of the runner and the program
};

// The run of `input`, its peak memory measured by peak_rss, which the build
// makes beside this driver.
Peak RunMeasured(const std::string& input) {
  // A file of this run's own: the suite's tests run side by side.
  std::string report = ::testing::TempDir() + "feastdates_peak_rss_XXXXXX";
  const int fd = ::mkstemp(report.data());
  if (fd < 0) throw std::runtime_error("mkstemp " + report);
  ::close(fd);
  Peak peak{RunFeastdates({.input = input, .under = {kPeakRss, report}}), -1};
  std::ifstream(report) >> peak.kib;
  std::remove(report.c_str());
  return peak;
}

class LongLineTest : public ::testing::TestWithParam<LongLine> {};

TEST_P(LongLineTest, EndsAsAShortOneDoesAndTheRunnersMemoryStaysFlat) {
  const LongLine& row = GetParam();
  const Peak shorter = RunMeasured(row.line(kShort));
  const Peak longer = RunMeasured(row.line(kLong));
  for (const Peak* run : {&shorter, &longer}) {
    EXPECT_TRUE(SameForm(run->outcome.output, row.output));
    EXPECT_EQ(run->outcome.exit_status, 106);
    EXPECT_EQ(run->outcome.errors, "");
  }
  ASSERT_GT(shorter.kib, 0) << "peak_rss measured nothing";
  EXPECT_LE(longer.kib - shorter.kib, kGrowthBound)
      << "peak memory: " << shorter.kib << " KiB for " << kShort << " bytes, " << longer.kib << " KiB for " << kLong
      << ": the runner holds its input";
}

// A word longer than 255 bytes is cut after its 255th, and is no number: the
// program stops at its first word.  A year's line is answered, and its rest
// skipped to the end of the input; so is a line of blanks.  Either way the
// input ends where a year is due.
INSTANTIATE_TEST_SUITE_P(Lines, LongLineTest,
                         ::testing::Values(LongLine{"OneWord", [](std::size_t size) { return std::string(size, '7'); },
                                                    kPrompt + ErrorReport(106), ""},
                                           LongLine{"NegativeYearThenWords",
                                                    [](std::size_t size) { return "-7 " + std::string(size, 'x'); },
                                                    kPrompt + kPrompt + ErrorReport(106), ""},
                                           LongLine{"Blanks", [](std::size_t size) { return std::string(size, ' '); },
                                                    kPrompt + ErrorReport(106), ""}),
                         RowName<LongLine>);

}  // namespace
}  // namespace feastdates::testing
