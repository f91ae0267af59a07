// SPDX-License-Identifier: MIT
// Error locations: each check site has its own, the same in every run, and
// addr2line turns it into the line of that check.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check_line.h"
#include "needs.h"
#include "run_program.h"
#include "this_build.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

struct Site {
  std::string name;
  Run run;
  int exit_status;
  std::string file;     // where the check lies
  std::string snippet;  // what its line holds
  std::string needs;    // of the platform (needs.h)
};

void PrintTo(const Site& s, std::ostream* os) { *os << s.name; }

// The check after the n-th write statement of a year's dialogue.
Site WriteSite(const std::string& name, int n) {
  return {name,
          {.input = "2000\n", .under = FailStandardOutputWrite(n)},
          101,
          "src/dialogue/dialogue.cpp",
          "WriteStatement(",
          "strace-write"};
}

const std::vector<Site>& Sites() {
  static const std::vector<Site> sites = {
      {"AdditionOf3760", {.input = "2147479888\n"}, 215, "src/feasts/passover_formula.h", "Y + 3760", ""},
      {"MultiplicationBy12", {.input = "178953211\n"}, 215, "src/feasts/passover_formula.h", "12 * A1", ""},
      {"AdditionOf17", {.input = "178953210\n"}, 215, "src/feasts/passover_formula.h", "+ 17", ""},
      {"ReadOfTheYear", {.input = "x\n"}, 106, "src/dialogue/read_year.cpp", "CheckIo()", ""},
      WriteSite("WriteOfThePrompt", 1),
      WriteSite("WriteOfTheEmptyLine", 2),
      WriteSite("WriteOfAHeading", 3),
      WriteSite("WriteOfADateLine", 4),
      WriteSite("WriteOfAReportsEmptyLine", 5),
  };
  return sites;
}

bool NeedsStrace(const Site& site) { return !site.run.under.empty(); }

class CheckSiteTest : public ::testing::TestWithParam<Site> {};

// The documented rule, on every build: the first line of the chain outside
// src/base/ is the check's own, in the check's file (with clang, it is the
// first line printed).  A chain read from its end, or a rule that names the
// helper's line, gives another line.
TEST_P(CheckSiteTest, AddrToLineNamesTheLineOfTheCheck) {
  const Site& site = GetParam();
  const Outcome outcome = RunFeastdates(site.run);
  ASSERT_EQ(outcome.exit_status, site.exit_status) << Visible(outcome.output);
  const std::string location = ErrorLocation(outcome.output);
  ASSERT_NE(location, "") << Visible(outcome.output);

  const std::vector<SourceLine> chain = Chain(location);
  std::string shown;
  for (const SourceLine& line : chain) shown += "\n  " + line.file + ":" + std::to_string(line.number);
  const std::optional<SourceLine> check = CheckLine(chain);
  ASSERT_TRUE(check.has_value()) << location << shown;
  EXPECT_EQ(check->file, site.file) << location << shown;
  EXPECT_NE(check->text.find(site.snippet), std::string::npos) << location << shown << "\nholds: " << check->text;
  if (kClang) {
    EXPECT_EQ(chain.front().file + ":" + std::to_string(chain.front().number),
              check->file + ":" + std::to_string(check->number))
        << "clang attributes the helpers to the line that uses them" << shown;
  }
  // On Windows the location is the return address of the check's own call
  // of the error stop, less the image base that the module's header names:
  // one byte off still names the line, but not the call.
  if (kImage == Image::kPe) {
    const std::string instruction = PeInstructionBefore(location);
    EXPECT_TRUE(std::regex_search(instruction, std::regex(R"(^call +[0-9a-f]+ <_ZN10feastdates4Stop)")))
        << location << " follows no call of the stop, but: " << instruction;
  }
  // A WebAssembly module has no return addresses to print: the location is
  // the code offset of the check's own call of the error stop, as the
  // module's code holds it, with nothing added or taken away on the way.
  if (kImage == Image::kWasm) {
    const std::string instruction = WasmInstructionAt(location);
    EXPECT_TRUE(std::regex_search(instruction, std::regex(R"(^call [0-9]+ <feastdates::StopAtSite\()")))
        << location << " is no call of the stop, but: " << instruction;
  }
}

// The location is the very address the call of Stop returns to, as the
// target's objdump lists the program: where an instruction starts, right
// after a direct call of Stop (and its delay slots).  addr2line takes an
// address inside an instruction as well, so the test above cannot tell.
FEASTDATES_NEEDS(CheckSiteTest, TheLocationIsWhereTheCallOfStopReturnsTo, "return-address");
TEST_P(CheckSiteTest, TheLocationIsWhereTheCallOfStopReturnsTo) {
  const Site& site = GetParam();
  const Outcome outcome = RunFeastdates(site.run);
  ASSERT_EQ(outcome.exit_status, site.exit_status) << Visible(outcome.output);
  const std::string location = ErrorLocation(outcome.output);
  const std::optional<Instruction> call = CallReturningTo(location);
  ASSERT_TRUE(call.has_value()) << "no instruction starts at " << AddressOf(location);
  EXPECT_NE(call->text.find("<feastdates::Stop("), std::string::npos)
      << "before " << AddressOf(location) << " lies " << call->text;
}

INSTANTIATE_TEST_SUITE_P(Sites, CheckSiteTest, ::testing::ValuesIn(Sites()), RowName<Site>);

// The checks after a year's five write statements lie on five lines of the
// dialogue, in the order of the statements: a rule that lands on a shared
// line (a helper's, or a call further out) cannot pass for all of them.
FEASTDATES_NEEDS(CheckLines, TheWriteChecksLieInTheOrderOfTheirStatements, "strace-write");
TEST(CheckLines, TheWriteChecksLieInTheOrderOfTheirStatements) {
  int previous = 0;
  for (const Site& site : Sites()) {
    if (!NeedsStrace(site)) continue;
    SCOPED_TRACE(site.name);
    const std::string location = ErrorLocation(RunFeastdates(site.run).output);
    ASSERT_NE(location, "");
    const std::optional<SourceLine> check = CheckLine(Chain(location));
    ASSERT_TRUE(check.has_value()) << location;
    EXPECT_EQ(check->file, site.file);
    EXPECT_GT(check->number, previous) << "the check of an earlier statement is at line " << previous;
    previous = check->number;
  }
}

TEST(ErrorLocations, EveryCheckSiteHasItsOwnAndAllShareTheCallerOfMain) {
  std::set<std::string> locations, callers;
  std::size_t sites = 0;
  for (const Site& site : Sites()) {
    if (NeedsStrace(site) && !CanFailAChosenRequest()) continue;
    const std::string output = RunFeastdates(site.run).output;
    ++sites;
    locations.insert(ErrorLocation(output));
    callers.insert(output.substr(output.size() - 14, 8));
  }
  EXPECT_EQ(locations.size(), sites) << "two check sites print the same location";
  EXPECT_EQ(callers.size(), 1U);
}

TEST(ErrorLocations, TheSameFailurePrintsTheSameReportInEveryRun) {
  for (const auto& [input, number] : {std::pair{"178953210\n", 215}, std::pair{"x\n", 106}}) {
    const Outcome first = RunFeastdates({.input = input});
    // Two runs that write nothing are alike too: first, a whole report.
    const std::string report = ErrorReport(number);
    ASSERT_EQ(first.exit_status, number) << input;
    ASSERT_GE(first.output.size(), report.size()) << Visible(first.output);
    ASSERT_TRUE(SameForm(first.output.substr(first.output.size() - report.size()), report));
    EXPECT_EQ(RunFeastdates({.input = input}).output, first.output) << input;
  }
}

}  // namespace
}  // namespace feastdates::testing
