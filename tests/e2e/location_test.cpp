// SPDX-License-Identifier: MIT
// Error locations: each check site has its own, the same in every run, and
// addr2line turns it into the line of that check.  And the system requests
// the dialogue makes: one write per statement, reads only when needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check_line.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// The address that addr2line takes for a location.  An ELF program's
// locations are offsets from its load address, which addr2line takes as they
// are; a PE image's addresses start at the image base its header names.
std::string AddressOf(const std::string& location) {
#if defined(FEASTDATES_IMAGE_PE)
  static const std::uint64_t image_base = [] {
    const std::string header = Capture(std::string("'") + FEASTDATES_OBJDUMP + "' -p '" + FEASTDATES_PROGRAM + "'");
    std::smatch base;
    EXPECT_TRUE(std::regex_search(header, base, std::regex(R"(ImageBase\s+([0-9a-fA-F]+))"))) << header;
    return std::stoull(base[1].str(), nullptr, 16);
  }();
  std::ostringstream address;
  address << std::hex << "0x" << image_base + std::stoull(location, nullptr, 16);
  return address.str();
#else
  return "0x" + location;
#endif
}

// addr2line's inlined-by chain for a location of the program.
std::vector<SourceLine> Chain(const std::string& location) {
  return SourceLines(Capture(std::string("'") + FEASTDATES_ADDR2LINE + "' -i -e '" + FEASTDATES_DEBUG_FILE + "' " +
                             AddressOf(location)));
}

constexpr bool kClang = std::string_view(FEASTDATES_PROGRAM_COMPILER) == "Clang";

// Makes the n-th write request fail with ENOSPC, and only that one, so that
// the error report of its statement can be written after it.
std::vector<std::string> FailWrite(int n) {
  return {"-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:error=ENOSPC:when=" + std::to_string(n)};
}

struct Site {
  std::string name;
  Run run;
  int exit_status;
  std::string file;     // where the check lies
  std::string snippet;  // what its line holds
};

void PrintTo(const Site& s, std::ostream* os) { *os << s.name; }

// The check after the n-th write statement of a year's dialogue.
Site WriteSite(const std::string& name, int n) {
  return {
      name, {.input = "2000\n", .strace_options = FailWrite(n)}, 101, "src/dialogue/dialogue.cpp", "WriteStatement("};
}

const std::vector<Site>& Sites() {
  static const std::vector<Site> sites = {
      {"AdditionOf3760", {.input = "2147479888\n"}, 215, "src/feasts/passover_formula.h", "Y + 3760"},
      {"MultiplicationBy12", {.input = "178953211\n"}, 215, "src/feasts/passover_formula.h", "12 * A1"},
      {"AdditionOf17", {.input = "178953210\n"}, 215, "src/feasts/passover_formula.h", "+ 17"},
      {"ReadOfTheYear", {.input = "x\n"}, 106, "src/dialogue/read_year.cpp", "CheckIo()"},
      WriteSite("WriteOfThePrompt", 1),
      WriteSite("WriteOfTheEmptyLine", 2),
      WriteSite("WriteOfAHeading", 3),
      WriteSite("WriteOfADateLine", 4),
      WriteSite("WriteOfAReportsEmptyLine", 5),
  };
  return sites;
}

bool NeedsStrace(const Site& site) { return !site.run.strace_options.empty(); }

class CheckSiteTest : public ::testing::TestWithParam<Site> {};

// The documented rule, on every build: the first line of the chain outside
// src/base/ is the check's own, in the check's file (with clang, it is the
// first line printed).  A chain read from its end, or a rule that names the
// helper's line, gives another line.
TEST_P(CheckSiteTest, AddrToLineNamesTheLineOfTheCheck) {
  const Site& site = GetParam();
  if (NeedsStrace(site) && !CanFailAChosenWrite())
    GTEST_SKIP() << "needs strace, on an unsanitized build, to make a single write fail";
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
}

INSTANTIATE_TEST_SUITE_P(Sites, CheckSiteTest, ::testing::ValuesIn(Sites()),
                         [](const ::testing::TestParamInfo<Site>& site) { return site.param.name; });

// The checks after a year's five write statements lie on five lines of the
// dialogue, in the order of the statements: a rule that lands on a shared
// line (a helper's, or a call further out) cannot pass for all of them.
TEST(CheckLines, TheWriteChecksLieInTheOrderOfTheirStatements) {
  if (!CanFailAChosenWrite()) GTEST_SKIP() << "needs strace, on an unsanitized build, to make a single write fail";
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
    if (NeedsStrace(site) && !CanFailAChosenWrite()) continue;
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
    ASSERT_TRUE(MatchesByForm(first.output.substr(first.output.size() - report.size()), report))
        << Visible(first.output);
    EXPECT_EQ(RunFeastdates({.input = input}).output, first.output) << input;
  }
}

// After a failed write the report is attempted, once, on the same output;
// the bytes of the failed statement are gone, earlier ones stay.
TEST(ErrorLocations, AFailedWriteIsReportedRightAfterTheLinesBeforeIt) {
  if (!CanFailAChosenWrite()) GTEST_SKIP() << "needs strace, on an unsanitized build";
  const Outcome outcome = RunFeastdates({.input = "2000\n", .strace_options = FailWrite(4)});
  EXPECT_TRUE(MatchesByForm(outcome.output, kPrompt + "\r\nOrthodox:\r\n" + ErrorReport(101)))
      << Visible(outcome.output);
  EXPECT_EQ(outcome.exit_status, 101);
}

// The requests themselves, as strace sees them: each statement is one write
// to descriptor 1; the input is read in one request of 256 bytes, and after
// the LF that ends a line nothing more is asked for until it is needed.
// The read and write requests the program makes on its standard input and
// output for `input`, as strace records them, with descriptors 0 and 1.
std::vector<std::string> StandardRequests(const std::string& input, int exit_status) {
  // A folder of this run's own: other runs of the suite share the machine.
  std::string traces = ::testing::TempDir() + "feastdates_trace_XXXXXX";
  if (::mkdtemp(traces.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << traces;
  // One file per thread: under wine the program's requests are made by one
  // thread of wine's, on descriptors of wine's choosing, among wine's own.
  const Outcome outcome = RunFeastdates(
      {.input = input, .strace_options = {"-ff", "-s", "256", "-o", traces + "/t", "-e", "trace=read,write"}});
  EXPECT_EQ(outcome.exit_status, exit_status) << input;
  std::vector<std::string> requests;
  static const std::regex kPrompt(R"(^write\(([0-9]+), "Year \(0 to quit\) = ")");
  for (const auto& file : std::filesystem::directory_iterator(traces)) {
    std::ifstream in(file.path());
    std::vector<std::string> lines;
    std::string out;  // the descriptor of standard output: the one the prompt goes to
    for (std::string line; std::getline(in, line);) {
      std::smatch prompt;
      if (out.empty() && std::regex_search(line, prompt, kPrompt)) out = prompt[1].str();
      lines.push_back(line);
    }
    if (out.empty()) continue;
    // Standard input is read 256 bytes at a time; nothing else here is.
    static const std::regex kRead(R"(^read\([0-9]+, (.*, 256\).*))");
    for (const std::string& line : lines) {
      std::smatch read;
      if (line.starts_with("write(" + out + ",")) requests.push_back("write(1," + line.substr(7 + out.size()));
      if (std::regex_match(line, read, kRead)) requests.push_back("read(0, " + read[1].str());
    }
  }
  std::filesystem::remove_all(traces);
  return requests;
}

// A dialogue, and the requests it makes; '#' stands for a hexadecimal digit
// of an error location.  The error report is four statements of its own.
struct Requests {
  std::string input;
  int exit_status;
  std::vector<std::string> expected;
};

TEST(SystemRequests, OneWritePerStatementAndOneReadPerNeededDelivery) {
  if (!CanRecordRequests()) GTEST_SKIP() << "needs strace, on an unsanitized build";
  const Requests dialogues[] = {
      {"2000\n-5\n0\n",
       0,
       {
           R"(write(1, "Year (0 to quit) = ", 19) = 19)",
           R"(read(0, "2000\n-5\n0\n", 256) = 10)",
           R"(write(1, "\r\n", 2) = 2)",
           R"(write(1, "Orthodox:\r\n", 11) = 11)",
           R"(write(1, "30 of April\r\n", 13) = 13)",
           R"(write(1, "\r\n", 2) = 2)",
           R"(write(1, "Catholic:\r\n", 11) = 11)",
           R"(write(1, "23 of April\r\n", 13) = 13)",
           R"(write(1, "\r\n", 2) = 2)",
           R"(write(1, "Jewish:\r\n", 9) = 9)",
           R"(write(1, "20 of April\r\n", 13) = 13)",
           R"(write(1, "\r\n", 2) = 2)",
           R"(write(1, "Year (0 to quit) = ", 19) = 19)",
           R"(write(1, "Year (0 to quit) = ", 19) = 19)",
       }},
      {"x\n",
       106,
       {
           R"(write(1, "Year (0 to quit) = ", 19) = 19)",
           R"(read(0, "x\n", 256) = 2)",
           R"(write(1, "Runtime error 106 at 0x########\r\n", 33) = 33)",
           R"(write(1, "  0x########\r\n", 14) = 14)",
           R"(write(1, "  0x########\r\n", 14) = 14)",
           R"(write(1, "\r\n", 2) = 2)",
       }},
  };
  // strace pads its answers to a column: one blank stands for a run of them
  // after the quoted bytes (inside, the report's two blanks are data).
  auto squeeze = [](const std::string& s) {
    const std::size_t quoted = s.rfind('"') + 1;
    return s.substr(0, quoted) + std::regex_replace(s.substr(quoted), std::regex(" +"), " ");
  };
  for (const Requests& dialogue : dialogues) {
    const std::vector<std::string> requests = StandardRequests(dialogue.input, dialogue.exit_status);
    std::string got;
    for (const std::string& request : requests) got += squeeze(request) + "\n";
    std::string wanted;
    for (const std::string& request : dialogue.expected) wanted += squeeze(request) + "\n";
    EXPECT_TRUE(MatchesByForm(got, wanted)) << "for " << Visible(dialogue.input) << " got:\n"
                                            << got << "wanted:\n"
                                            << wanted;
  }
}

// The program on two pipes, as a terminal session or a script would drive it.
class PipeSession {
 public:
  PipeSession() {
    int to_program[2], from_program[2];
    if (::pipe2(to_program, O_CLOEXEC) != 0 || ::pipe2(from_program, O_CLOEXEC) != 0) return;
    // Standard error is the runner's, as a terminal would be.
    child_ = StartFeastdates({}, to_program[0], from_program[1], STDERR_FILENO);
    ::close(to_program[0]);
    ::close(from_program[1]);
    input_ = to_program[1];
    output_ = from_program[0];
  }
  ~PipeSession() {
    CloseInput();
    CloseOutput();
    if (child_ > 0) ExitStatus();
  }

  void Type(std::string_view line) {
    EXPECT_EQ(::write(input_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }

  // What the program writes until it has written `ending`, waiting at most
  // ten seconds for each piece.
  std::string ReadUntil(const std::string& ending) {
    std::string got;
    while (!got.ends_with(ending)) {
      pollfd ready{output_, POLLIN, 0};
      if (::poll(&ready, 1, 10'000) != 1) break;
      char chunk[512];
      const ssize_t n = ::read(output_, chunk, sizeof chunk);
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }

  void CloseInput() { Close(input_); }
  void CloseOutput() { Close(output_); }

  int ExitStatus() { return WaitForExit(std::exchange(child_, -1)); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(std::exchange(fd, -1));
  }
  pid_t child_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// The first prompt, the year 2000 typed, and its answer with the next
// prompt, each read as soon as it is due.
void AnswerTheYear2000(PipeSession& session) {
  EXPECT_EQ(session.ReadUntil(kPrompt), kPrompt);
  session.Type("2000\n");
  EXPECT_EQ(session.ReadUntil(kPrompt), Reports("30 of April", "23 of April", "20 of April") + kPrompt);
}

// On a pipe, as from a terminal, a year is answered before any more input
// comes: the program must not ask for more than the line it was given.
TEST(SystemRequests, AYearOnAPipeIsAnsweredAtOnce) {
  PipeSession session;
  AnswerTheYear2000(session);
  session.Type("0\n");
  session.CloseInput();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// A writer that goes away is the end of the input: before a year, 106.
TEST(SystemRequests, APipeWhoseWriterHasClosedIsEndOfInput) {
  PipeSession session;
  AnswerTheYear2000(session);
  session.CloseInput();
  EXPECT_TRUE(MatchesByForm(session.ReadUntil("\r\n\r\n"), ErrorReport(106)));
  EXPECT_EQ(session.ExitStatus(), 106);
}

// A reader that goes away mid-dialogue: what it read stays read, and the
// program's next write ends it with 101, not with SIGPIPE.
TEST(WriteFaults, AReaderThatLeavesMidDialogueGetsEverythingBeforeAndTheProgramStopsWith101) {
  PipeSession session;
  AnswerTheYear2000(session);
  session.CloseOutput();
  session.Type("2024\n");
  EXPECT_EQ(session.ExitStatus(), 101);
}

}  // namespace
}  // namespace feastdates::testing
