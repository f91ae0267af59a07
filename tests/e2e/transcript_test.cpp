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
#include "this_build.h"

namespace feastdates::testing {
namespace {

// One dialogue: `input` is all of standard input, and `output` is all that standard output must
// then hold, prompts included, where '#' stands for a hexadecimal digit of a report's location.
struct Transcript {
  std::string name;
  std::string input;
  std::string output;
  int exit_status;
};

// GoogleTest finds this overload through the type's namespace and shows the name for a failing
// case instead of the struct's raw bytes.
void PrintTo(const Transcript& t, std::ostream* os) { *os << t.name; }

class TranscriptTest : public ::testing::TestWithParam<Transcript> {};

// A case's name, for the test's.
template <class Case>
std::string NameOf(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

TEST_P(TranscriptTest, WritesExactlyThisAndExitsSo) {
  const Outcome outcome = RunFeastdates({.input = GetParam().input});
  EXPECT_TRUE(SameForm(outcome.output, GetParam().output));
  EXPECT_EQ(outcome.exit_status, GetParam().exit_status);
  // An error report is expected in `output`, so this holds for the runs that stop with 106 or 215
  // too.
  EXPECT_EQ(outcome.errors, "") << "nothing ever goes to standard error";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogue, TranscriptTest,
    ::testing::Values(
        Transcript{"Year2000", "2000\n0\n", kPrompt + k2000 + kPrompt, 0},
        Transcript{"Year2024CrLf", "2024\r\n0\r\n", kPrompt + k2024 + kPrompt, 0},
        Transcript{"TwoYearsThenZero", "2000\n2024\n0\n", kPrompt + k2000 + kPrompt + k2024 + kPrompt, 0},
        Transcript{"NegativeYearWritesOnlyTheNextPrompt", "-5\n0\n", kPrompt + kPrompt, 0},
        Transcript{"ZeroEndsAtOnce", "0\n", kPrompt, 0}, Transcript{"ZeroInHexadecimal", "$0\n2000\n", kPrompt, 0},
        Transcript{"FirstWordOnlyAndBlankLinesWithoutPrompt", "\n   \n2000 and more\n0\n", kPrompt + k2000 + kPrompt,
                   0},
        Transcript{"SmallestYear", "1\n0\n", kPrompt + AnswerTo("1") + kPrompt, 0},
        Transcript{"RulesUnchangedBeyond2099", "20000\n2100\n0\n",
                   kPrompt + AnswerTo("20000") + kPrompt + AnswerTo("2100") + kPrompt, 0},
        Transcript{"DayZeroAndNegativeDaysPadded", "10525\n19676\n0\n",
                   kPrompt + AnswerTo("10525") + kPrompt + AnswerTo("19676") + kPrompt, 0},
        Transcript{"AprilDayAprilDoesNotHave", "67\n0\n", kPrompt + AnswerTo("67") + kPrompt, 0},
        Transcript{"LastYearBeforeTheOverflow", "178953209\n0\n", kPrompt + AnswerTo("178953209") + kPrompt, 0},
        // A Ctrl-Z byte is a byte like any other, on every system.
        Transcript{"CtrlZAfterTheYear", "2000 \x1a\n0\n", kPrompt + k2000 + kPrompt, 0},
        // A file's Ctrl-Z and Ctrl-C bytes stay bytes at the start of a
        // request's delivery too, where a console's would end the input or
        // break: here the second 256-byte read begins with them, in the
        // rest of the year's line.
        Transcript{"CtrlZAndCtrlCBeginningADelivery", "2000" + std::string(252, ' ') + "\x1a\x03\r\n2024\r\n0\r\n",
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
        Transcript{"YearWithoutLineEndThenEnd", "1999", kPrompt + AnswerTo("1999") + kPrompt + ErrorReport(106), 106},
        Transcript{"OverflowInTheAdditionOf17", "178953210\n", kPrompt + AnswerTo("178953210") + ErrorReport(215), 215},
        Transcript{"OverflowInTheMultiplicationBy12", "178953211\n", kPrompt + AnswerTo("178953211") + ErrorReport(215),
                   215},
        Transcript{"OverflowInTheAdditionOf3760", "2147479888\n", kPrompt + AnswerTo("2147479888") + ErrorReport(215),
                   215},
        Transcript{"LargestYear", "$7FFFFFFF\n", kPrompt + AnswerTo("2147483647") + ErrorReport(215), 215},
        Transcript{"CtrlZAloneIsNotANumber", "\x1a\n0\n", kPrompt + ErrorReport(106), 106}),
    NameOf<Transcript>);

// The date lines that the x86-64 release build wrote for years spread over
// the whole 32-bit range (tests/data/make_batch.sh recorded them), a column
// for each report of tests/data/dialogue.txt: every target must write the
// same bytes.  A year past the overflow has only the lines before it, a
// negative year none.
struct Recorded {
  std::int32_t year;
  std::vector<std::string> dates;  // the empty ones after the last left out
};

std::vector<Recorded> RecordedBatch() {
  std::ifstream csv(std::string(kSourceDir) + "/tests/data/batch_across_int32.csv");
  std::vector<Recorded> batch;
  std::string line, columns = "year";
  for (const dialogue::Heading& heading : dialogue::Said().headings) columns += "," + heading.feast;
  std::getline(csv, line);
  EXPECT_EQ(line, columns) << "tests/data/batch_across_int32.csv: its columns are not the reports'";
  while (std::getline(csv, line)) {
    std::istringstream fields(line);
    Recorded r;
    std::string year;
    std::getline(fields, year, ',');
    for (std::string date; std::getline(fields, date, ',');) r.dates.push_back(date);
    while (!r.dates.empty() && r.dates.back().empty()) r.dates.pop_back();
    r.year = static_cast<std::int32_t>(std::stoll(year));
    batch.push_back(r);
  }
  EXPECT_GT(batch.size(), 700U) << "the recorded batch is missing";
  return batch;
}

// Whether a recorded year is answered in full.
bool InFull(const Recorded& r) { return r.dates.size() == dialogue::Said().headings.size(); }

// The year in one of the spellings the reader takes, chosen by `n`.
std::string Spelled(std::int32_t year, std::size_t n) {
  // The two's complement pattern, which the unsigned spellings need: -1 becomes $FFFFFFFF or 32
  // binary ones, and must be read back as -1.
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
      // The minus sign undoes the negation: 2000 is spelled -$fffff830. Unsigned subtraction
      // wraps, so the lowest year has a spelling too.
      spelled << "  -$" << std::nouppercase << std::hex << std::setw(8) << std::setfill('0') << 0U - bits;
      break;
    case 3: {
      const std::string digits = std::bitset<32>(bits).to_string();  // with its leading zeros
      // Here n is 3, 8, 13 and so on, so odd and even both occur: n = 8 keeps all 32 digits, n = 3
      // trims 5 to %101. The minimum keeps one digit when there is no '1' to find.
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
    if (r.year > 0 && !InFull(r)) continue;  // past the overflow: a run of its own below
    input += Spelled(r.year, n) + (n % 2 == 0 ? "\r\n" : "\n");
    ++n;
    starts.emplace_back(expected.size(), r.year);
    if (r.year > 0) expected += Reports(r.dates);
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
    EXPECT_TRUE(SameBytes(outcome.output.substr(differs, 80), expected.substr(differs, 80)))
        << "the output differs from byte " << differs << " on, in the answer to " << year;
  }
}

TEST(Batch, YearsPastTheOverflowStopWith215AfterTheLinesTheX8664BuildWrote) {
  std::size_t n = 0;
  for (const Recorded& r : RecordedBatch()) {
    if (r.year <= 0 || InFull(r)) continue;
    const Outcome outcome = RunFeastdates({.input = Spelled(r.year, n++) + "\n"});
    EXPECT_EQ(outcome.exit_status, 215) << r.year;
    const std::string written = kPrompt + Reports(r.dates);
    EXPECT_TRUE(SameForm(outcome.output, written + ErrorReport(215))) << r.year;
  }
}

// The year among the arguments must not be taken as input, nor may the locale or the width change
// a byte. The plain run is the measure, so this test shows only that the two agree.
TEST(Arguments, ChangeNothing) {
  const Outcome plain = RunFeastdates({.input = "2000\n-1\n0\n"});
  const Outcome with = RunFeastdates({.input = "2000\n-1\n0\n",
                                      .arguments = {"--help", "-v", "2024"},
                                      .environment = {"LANG=de_DE.UTF-8", "POSIXLY_CORRECT=1", "COLUMNS=10"}});
  EXPECT_EQ(with.output, plain.output);
  EXPECT_EQ(with.exit_status, 0);
}

}  // namespace
}  // namespace feastdates::testing
