// SPDX-License-Identifier: MIT
// The whole program on real standard input and output: byte-exact transcripts
// (CR LF included, report locations matched by form) and exit statuses.
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run_program.h"

namespace feastdates::testing {
namespace {

struct Transcript {
  std::string name;
  std::string input;
  std::string output;
  int exit_status;
};

void PrintTo(const Transcript& t, std::ostream* os) { *os << t.name; }

class TranscriptTest : public ::testing::TestWithParam<Transcript> {};

// A case's name, for the test's.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

TEST_P(TranscriptTest, WritesExactlyThisAndExitsSo) {
  const Outcome outcome = RunFeastdates({.input = GetParam().input});
  EXPECT_TRUE(MatchesByForm(outcome.output, GetParam().output)) << "got:\n"
                                                                << Visible(outcome.output) << "\nwanted:\n"
                                                                << Visible(GetParam().output);
  EXPECT_EQ(outcome.exit_status, GetParam().exit_status);
  EXPECT_EQ(outcome.errors, "") << "nothing ever goes to standard error";
}

const std::string k2000 = Reports("30 of April", "23 of April", "20 of April");
const std::string k2024 = Reports(" 5 of May", "31 of March", "23 of April");

INSTANTIATE_TEST_SUITE_P(
    Dialogue, TranscriptTest,
    ::testing::Values(Transcript{"Year2000", "2000\n0\n", kPrompt + k2000 + kPrompt, 0},
                      Transcript{"Year2024CrLf", "2024\r\n0\r\n", kPrompt + k2024 + kPrompt, 0},
                      Transcript{"TwoYearsThenZero", "2000\n2024\n0\n", kPrompt + k2000 + kPrompt + k2024 + kPrompt, 0},
                      Transcript{"NegativeYearWritesOnlyTheNextPrompt", "-5\n0\n", kPrompt + kPrompt, 0},
                      Transcript{"ZeroEndsAtOnce", "0\n", kPrompt, 0},
                      Transcript{"ZeroInHexadecimal", "$0\n2000\n", kPrompt, 0},
                      Transcript{"FirstWordOnlyAndBlankLinesWithoutPrompt", "\n   \n2000 and more\n0\n",
                                 kPrompt + k2000 + kPrompt, 0},
                      Transcript{"SmallestYear", "1\n0\n",
                                 kPrompt + Reports(" 9 of April", " 1 of April", "11 of April") + kPrompt, 0},
                      Transcript{"RulesUnchangedBeyond2099", "20000\n2100\n0\n",
                                 kPrompt + Reports(" 7 of April", "23 of April", "-23 of March") + kPrompt +
                                     Reports(" 1 of May", "28 of March", "23 of April") + kPrompt,
                                 0},
                      Transcript{"DayZeroAndNegativeDaysPadded", "10525\n19676\n0\n",
                                 kPrompt + Reports(" 5 of May", " 8 of April", " 0 of March") + kPrompt +
                                     Reports("20 of April", " 5 of April", "-12 of March") + kPrompt,
                                 0},
                      Transcript{"AprilDayAprilDoesNotHave", "67\n0\n",
                                 kPrompt + Reports(" 2 of May", "17 of April", "31 of April") + kPrompt, 0},
                      Transcript{"LastYearBeforeTheOverflow", "178953209\n0\n",
                                 kPrompt + Reports(" 7 of May", "19 of April", "-568641 of March") + kPrompt, 0},
                      // A Ctrl-Z byte is a byte like any other, on every system.
                      Transcript{"CtrlZAfterTheYear", "2000 \x1a\n0\n", kPrompt + k2000 + kPrompt, 0},
                      // A file's Ctrl-Z and Ctrl-C bytes stay bytes at the start of a
                      // request's delivery too, where a console's would end the input or
                      // break: here the second 256-byte read begins with them, in the
                      // rest of the year's line.
                      Transcript{"CtrlZAndCtrlCBeginningADelivery",
                                 "2000" + std::string(252, ' ') + "\x1a\x03\r\n2024\r\n0\r\n",
                                 kPrompt + k2000 + kPrompt + k2024 + kPrompt, 0},
                      Transcript{"CrLfAndLoneCr", "2000\r\n-1\r0\r\n", kPrompt + k2000 + kPrompt + kPrompt, 0}),
    NameOf<Transcript>);

INSTANTIATE_TEST_SUITE_P(
    Stops, TranscriptTest,
    ::testing::Values(
        Transcript{"EndOfInputAtThePrompt", "", kPrompt + ErrorReport(106), 106},
        Transcript{"EndOfInputAfterBlankLines", "\n   \n", kPrompt + ErrorReport(106), 106},
        Transcript{"NotANumber", "12abc\n", kPrompt + ErrorReport(106), 106},
        Transcript{"TooLarge", "2147483648\n", kPrompt + ErrorReport(106), 106},
        Transcript{"YearWithoutLineEndThenEnd", "1999",
                   kPrompt + Reports("11 of April", " 4 of April", " 1 of April") + kPrompt + ErrorReport(106), 106},
        Transcript{"OverflowInTheAdditionOf17", "178953210\n",
                   kPrompt + ReportsBeforeTheOverflow("22 of April", "11 of April") + ErrorReport(215), 215},
        Transcript{"OverflowInTheMultiplicationBy12", "178953211\n",
                   kPrompt + ReportsBeforeTheOverflow("14 of April", "27 of March") + ErrorReport(215), 215},
        Transcript{"OverflowInTheAdditionOf3760", "2147479888\n",
                   kPrompt + ReportsBeforeTheOverflow("28 of April", " 1 of April") + ErrorReport(215), 215},
        Transcript{"LargestYear", "$7FFFFFFF\n",
                   kPrompt + ReportsBeforeTheOverflow("27 of April", "14 of April") + ErrorReport(215), 215},
        Transcript{"CtrlZAloneIsNotANumber", "\x1a\n0\n", kPrompt + ErrorReport(106), 106}),
    NameOf<Transcript>);

// The date lines that the x86-64 release build wrote for years spread over
// the whole 32-bit range (tests/data/make_batch.sh recorded them): every
// target must write the same bytes.  A year past the overflow has only its
// Orthodox and Catholic lines, a negative year none.
struct Recorded {
  std::int32_t year;
  std::string orthodox, catholic, jewish;
};

std::vector<Recorded> RecordedBatch() {
  std::ifstream csv(std::string(FEASTDATES_SOURCE_DIR) + "/tests/data/batch_across_int32.csv");
  std::vector<Recorded> batch;
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "year,orthodox,catholic,jewish");
  while (std::getline(csv, line)) {
    std::istringstream fields(line);
    Recorded r;
    std::string year;
    std::getline(fields, year, ',');
    std::getline(fields, r.orthodox, ',');
    std::getline(fields, r.catholic, ',');
    std::getline(fields, r.jewish, ',');
    r.year = static_cast<std::int32_t>(std::stoll(year));
    batch.push_back(r);
  }
  EXPECT_GT(batch.size(), 700U) << "the recorded batch is missing";
  return batch;
}

// The year in one of the spellings the reader takes, chosen by `n`.
std::string Spelled(std::int32_t year, std::size_t n) {
  const auto bits = static_cast<std::uint32_t>(year);
  std::ostringstream spelled;
  switch (n % 5) {
    case 0:
      spelled << year;
      break;
    case 1:
      spelled << '$' << std::uppercase << std::hex << bits;
      break;
    case 2:
      spelled << "  -$" << std::nouppercase << std::hex << std::setw(8) << std::setfill('0') << 0U - bits;
      break;
    case 3: {
      const std::string digits = std::bitset<32>(bits).to_string();  // with its leading zeros
      spelled << '%' << (n % 2 == 0 ? digits : digits.substr(std::min(digits.find('1'), digits.size() - 1)));
      break;
    }
    default:
      spelled << '\t' << (year >= 0 ? "+" : "") << year << " and the rest of the line";
      break;
  }
  return spelled.str();
}

TEST(Batch, YearsAcrossThe32BitRangeInOneDialogueAsTheX8664BuildWroteThem) {
  std::string input, expected = kPrompt;
  std::vector<std::pair<std::size_t, std::int32_t>> starts;  // where each year's answer begins
  std::size_t n = 0;
  for (const Recorded& r : RecordedBatch()) {
    if (r.year > 0 && r.jewish.empty()) continue;  // past the overflow: a run of its own below
    input += Spelled(r.year, n) + (n % 2 == 0 ? "\r\n" : "\n");
    ++n;
    starts.emplace_back(expected.size(), r.year);
    if (r.year > 0) expected += Reports(r.orthodox, r.catholic, r.jewish);
    expected += kPrompt;
  }
  input += "0\n";
  const Outcome outcome = RunFeastdates({.input = input});
  EXPECT_EQ(outcome.exit_status, 0);
  if (outcome.output != expected) {
    const auto differs = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), outcome.output.begin(), outcome.output.end()).first -
        expected.begin());
    std::int32_t year = 0;
    for (const auto& [start, y] : starts) {
      if (start <= differs) year = y;
    }
    ADD_FAILURE() << "the output differs from byte " << differs << " on, in the answer to " << year << ":\n"
                  << Visible(outcome.output.substr(differs, 80)) << "\nwanted:\n"
                  << Visible(expected.substr(differs, 80));
  }
}

TEST(Batch, YearsPastTheOverflowStopWith215AfterTheLinesTheX8664BuildWrote) {
  std::size_t n = 0;
  for (const Recorded& r : RecordedBatch()) {
    if (r.year <= 0 || !r.jewish.empty()) continue;
    const Outcome outcome = RunFeastdates({.input = Spelled(r.year, n++) + "\n"});
    EXPECT_EQ(outcome.exit_status, 215) << r.year;
    const std::string written = kPrompt + ReportsBeforeTheOverflow(r.orthodox, r.catholic);
    EXPECT_TRUE(MatchesByForm(outcome.output, written + ErrorReport(215))) << r.year << ":\n"
                                                                           << Visible(outcome.output);
  }
}

// Real read faults: a descriptor that cannot be read, and single reads that
// strace makes fail.  A failed read counts as end of input.  Before any
// number, 106 stands in for the system's code.  After the digits of a number
// without their line end, the scan's next read (or the line-end skip's)
// fails: the year is not answered, and the program stops at once with the
// read's error number.  A line that ended with LF was answered before the
// next read was made.
struct ReadFault {
  std::string name;
  std::string input;
  Stdin stdin_kind;
  int failing_read;   // which read of standard input strace fails, from 1; 0: none
  std::string error;  // with what
  std::string output;
  int exit_status;
};

void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }

class ReadFaultTest : public ::testing::TestWithParam<ReadFault> {};

TEST_P(ReadFaultTest, StopsWithTheReportAndExitStatusOfItsPlace) {
  const ReadFault& fault = GetParam();
  feastdates::testing::Run run{.input = fault.input, .stdin_kind = fault.stdin_kind};
  if (fault.failing_read > 0) {
    if (!CanFailAChosenRead()) GTEST_SKIP() << "needs strace, on an unsanitized build, to make a single read fail";
    run.strace_options = FailStandardInputRead(fault.failing_read, fault.error);
  }
  const Outcome outcome = RunFeastdates(run);
  EXPECT_TRUE(MatchesByForm(outcome.output, fault.output)) << "got:\n"
                                                           << Visible(outcome.output) << "\nwanted:\n"
                                                           << Visible(fault.output);
  EXPECT_EQ(outcome.exit_status, fault.exit_status);
  EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadFaultTest,
    ::testing::Values(
        ReadFault{"Directory", "", Stdin::kDirectory, 0, "", kPrompt + ErrorReport(106), 106},
        ReadFault{"ClosedStandardInput", "", Stdin::kClosed, 0, "", kPrompt + ErrorReport(106), 106},
        ReadFault{"InjectedEioBeforeAnyNumber", "2024", Stdin::kInput, 1, "EIO", kPrompt + ErrorReport(106), 106},
        ReadFault{"InjectedEioAfterTheDigits", "2024", Stdin::kInput, 2, "EIO", kPrompt + ErrorReport(5), 5},
        // EPERM is error number 1: a test of "failed" as "not 0".
        ReadFault{"InjectedEpermAfterTheDigits", "2024", Stdin::kInput, 2, "EPERM", kPrompt + ErrorReport(1), 1},
        ReadFault{"InjectedEioInTheLineEndSkip", "2024", Stdin::kInput, 3, "EIO", kPrompt + ErrorReport(5), 5},
        ReadFault{"InjectedEioAfterACompleteLine", "2024\n", Stdin::kInput, 2, "EIO",
                  kPrompt + k2024 + kPrompt + ErrorReport(106), 106}),
    NameOf<ReadFault>);

TEST(Arguments, ChangeNothing) {
  const Outcome plain = RunFeastdates({.input = "2000\n-1\n0\n"});
  const Outcome with = RunFeastdates({.input = "2000\n-1\n0\n",
                                      .arguments = {"--help", "-v", "2024"},
                                      .environment = {"LANG=de_DE.UTF-8", "POSIXLY_CORRECT=1", "COLUMNS=10"}});
  EXPECT_EQ(with.output, plain.output);
  EXPECT_EQ(with.exit_status, 0);
}

// Real write faults.  Everything that earlier statements wrote stays written;
// the failing statement's report is attempted once and, on the same faulty
// output, lost.
struct WriteFault {
  std::string name;
  Stdout stdout_kind;
};

void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }

class WriteFaultTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(WriteFaultTest, StopsWith101AndWritesNothingElsewhere) {
  const Outcome outcome = RunFeastdates({.input = "2000\n0\n", .stdout_kind = GetParam().stdout_kind});
  EXPECT_EQ(outcome.exit_status, 101) << "128 + 13 would be death by SIGPIPE";
  EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFaultTest,
                         ::testing::Values(WriteFault{"FullDevice", Stdout::kDevFull},
                                           WriteFault{"ClosedPipe", Stdout::kClosedPipe},
                                           WriteFault{"ClosedStandardOutput", Stdout::kClosed}),
                         NameOf<WriteFault>);

// A file that may not grow past a limit is a full disk at a byte of our
// choosing: the statement that crosses it is written in part (a short write)
// or not at all, and the program stops there with 101.
TEST(WriteFaults, FileSizeLimitKeepsEveryByteBeforeTheFailingStatement) {
  const std::string whole = kPrompt + k2000 + kPrompt;
  for (const long limit : {0L, 19L, 21L, 30L, 100L, static_cast<long>(whole.size()) - 1}) {
    const Outcome outcome = RunFeastdates({.input = "2000\n0\n", .file_size_limit = limit});
    EXPECT_EQ(outcome.exit_status, 101) << "limit " << limit;
    EXPECT_EQ(outcome.output, whole.substr(0, static_cast<std::size_t>(limit))) << "limit " << limit;
  }
  const Outcome roomy = RunFeastdates({.input = "2000\n0\n", .file_size_limit = static_cast<long>(whole.size())});
  EXPECT_EQ(roomy.exit_status, 0);
  EXPECT_EQ(roomy.output, whole);
}

// `ulimit -f 1` in a shell, and a batch of years to a file: the program
// stops with 101 where the file is full, and the file holds every byte up to
// the limit.  The report cannot be written then: the file is full.
TEST(WriteFaults, ABatchPastAFileSizeLimitStopsWith101AndKeepsWhatFits) {
  std::string years;
  for (int year = 1900; year <= 2099; ++year) years += std::to_string(year) + "\n";
  years += "0\n";
  const Outcome unlimited = RunFeastdates({.input = years});
  ASSERT_EQ(unlimited.exit_status, 0);
  constexpr long kOneBlock = 1024;
  const Outcome limited = RunFeastdates({.input = years, .file_size_limit = kOneBlock});
  EXPECT_EQ(limited.exit_status, 101) << "128 + 25 would be death by SIGXFSZ";
  EXPECT_EQ(limited.output, unlimited.output.substr(0, kOneBlock));
  EXPECT_EQ(limited.errors, "");
}

// The report's own writes fail alone: the dialogue's bytes stay, the report is
// cut where the file is full, and the exit status is the original error's.
TEST(WriteFaults, AReportThatCannotBeWrittenKeepsItsExitStatus) {
  const std::string before = kPrompt;
  const Outcome outcome = RunFeastdates({.input = "x\n", .file_size_limit = static_cast<long>(before.size()) + 5});
  EXPECT_EQ(outcome.exit_status, 106);
  EXPECT_EQ(outcome.output, before + "Runti");
}

}  // namespace
}  // namespace feastdates::testing
