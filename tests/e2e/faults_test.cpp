// SPDX-License-Identifier: MIT
// Real read and write faults, each with the bytes that stay written and the
// exit status: a descriptor that cannot be read or written, a full device, a
// closed pipe, a file past its size limit, and single requests that strace
// makes fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"
#include "golden_dates.h"
#include "needs.h"
#include "run_program.h"
#include "this_build.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// A failed read counts as end of input.  Before any number, 106 stands in
// for the system's code.  After the digits of a number without their line
// end, the scan's next read (or the line-end skip's) fails: the year is not
// answered, and the program stops at once with the read's error number.  A
// line that ended with LF was answered before the next read was made.
struct ReadFault {
  std::string name;
  std::string input;
  Stdin stdin_kind;
  int failing_read;   // which read of standard input strace fails, from 1; 0: none
  std::string error;  // with what
  std::string output;
  int exit_status;
  std::string needs;  // of the platform (needs.h)
};

void PrintTo(const ReadFault& f, std::ostream* os) { *os << f.name; }

class ReadFaultTest : public ::testing::TestWithParam<ReadFault> {};

const int kEio = SystemErrorNumber("EIO");
const int kEperm = SystemErrorNumber("EPERM");

TEST_P(ReadFaultTest, StopsWithTheReportAndExitStatusOfItsPlace) {
  const ReadFault& fault = GetParam();
  feastdates::testing::Run run{.input = fault.input, .stdin_kind = fault.stdin_kind};
  if (fault.failing_read > 0) run.under = FailStandardInputRead(fault.input, fault.failing_read, fault.error);
  const Outcome outcome = RunFeastdates(run);
  EXPECT_TRUE(SameForm(outcome.output, fault.output));
  EXPECT_EQ(outcome.exit_status, fault.exit_status);
  EXPECT_EQ(outcome.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadFaultTest,
                         ::testing::Values(ReadFault{"Directory", "", Stdin::kDirectory, 0, "",
                                                     kPrompt + ErrorReport(106), 106, "any-stream"},
                                           ReadFault{"ClosedStandardInput", "", Stdin::kClosed, 0, "",
                                                     kPrompt + ErrorReport(106), 106, "any-stream"},
                                           ReadFault{"InjectedEioBeforeAnyNumber", "2024", Stdin::kInput, 1, "EIO",
                                                     kPrompt + ErrorReport(106), 106, "strace-read"},
                                           ReadFault{"InjectedEioAfterTheDigits", "2024", Stdin::kInput, 2, "EIO",
                                                     kPrompt + ErrorReport(kEio), kEio, "strace-read"},
                                           // EPERM is Linux's error number 1: a test of "failed" as "not 0".
                                           ReadFault{"InjectedEpermAfterTheDigits", "2024", Stdin::kInput, 2, "EPERM",
                                                     kPrompt + ErrorReport(kEperm), kEperm, "strace-read"},
                                           ReadFault{"InjectedEioInTheLineEndSkip", "2024", Stdin::kInput, 3, "EIO",
                                                     kPrompt + ErrorReport(kEio), kEio, "strace-read"},
                                           ReadFault{"InjectedEioAfterACompleteLine", "2024\n", Stdin::kInput, 2, "EIO",
                                                     kPrompt + k2024 + kPrompt + ErrorReport(106), 106, "strace-read"}),
                         RowName<ReadFault>);

// A year's date line as the program writes it from the recorded calendar
// data: "2000-04-30" is "30 of April".  A feast without recorded dates
// gets a line that says so, which no output holds.
std::string DateLineOf(const golden::Year& row, const std::string& feast) {
  const std::string iso = golden::DateOf(row, feast);
  if (iso.empty()) return "(tests/data/golden_1900_2099.csv has no dates of " + feast + ")";
  return dialogue::DateLine(std::stoi(iso.substr(8, 2)), std::stoi(iso.substr(5, 2)));
}

// The years 1900 to 2099 in one dialogue, as calendar programs of others
// date their feasts (tests/data/golden_1900_2099.csv): the input, and the
// whole output.
struct Dialogue {
  std::string input, output;
};

Dialogue TwoCenturies() {
  Dialogue two{"", kPrompt};
  for (const golden::Year& row : golden::ReadDates(std::string(kSourceDir) + "/tests/data/golden_1900_2099.csv")) {
    two.input += row.year + "\n";
    std::vector<std::string> dates;
    for (const dialogue::Heading& heading : dialogue::Said().headings) dates.push_back(DateLineOf(row, heading.feast));
    two.output += Reports(dates) + kPrompt;
  }
  two.input += "0\n";
  return two;
}

// The statements of the dialogue "2000, then 0", each one write request.
std::vector<std::string> StatementsOf2000() {
  std::vector<std::string> statements = {kPrompt};
  for (const std::string& statement : dialogue::AnswerStatements(dialogue::DatesOf("2000")))
    statements.push_back(statement);
  statements.push_back(kPrompt);
  return statements;
}

// Which write request of that dialogue writes its first date line, from 1:
// after the prompt, the answer's empty line and the statements of the first
// report before its date.
int FirstDateLineWrite() {
  const std::vector<std::string>& report = dialogue::Said().report;
  int before = 0;
  while (static_cast<std::size_t>(before) < report.size() &&
         report[static_cast<std::size_t>(before)].find("{date}") == std::string::npos)
    ++before;
  return 2 + before + 1;
}

// Real write faults.  Everything that earlier statements wrote stays
// written; the failing statement is written in part (a short write) or not at
// all, and its report is attempted once, on the same output: on a full file
// or a faulty device it is lost, after a single failed request it is
// written.  The program stops with 101, or with the error it was reporting,
// never with a death by SIGPIPE (128 + 13) or SIGXFSZ (128 + 25).
struct WriteFault {
  std::string name{};
  std::string input{};
  Stdout stdout_kind = Stdout::kFile;
  long file_size_limit = -1;  // bytes; -1: none
  int failing_write = 0;      // the write request strace fails with ENOSPC, from 1; 0: none
  // On a pipe whose reader goes away after the first year's answer, while the
  // program waits for the next year.
  bool reader_leaves = false;
  std::string output{};  // what a file holds afterwards, by form
  int exit_status = 101;
  std::string needs{};  // of the platform (needs.h)
};

void PrintTo(const WriteFault& f, std::ostream* os) { *os << f.name; }

std::vector<WriteFault> WriteFaults() {
  const std::vector<std::string> statements = StatementsOf2000();
  const std::string whole = dialogue::Joined(statements);
  // Where the first three statements end.
  const long prompt = static_cast<long>(statements[0].size()),
             second = prompt + static_cast<long>(statements[1].size()),
             third = second + static_cast<long>(statements[2].size());
  std::vector<WriteFault> faults = {
      {.name = "FullDevice", .input = "2000\n0\n", .stdout_kind = Stdout::kDevFull, .needs = "any-stream"},
      {.name = "ClosedPipe", .input = "2000\n0\n", .stdout_kind = Stdout::kClosedPipe, .needs = "any-stream"},
      {.name = "ClosedStandardOutput", .input = "2000\n0\n", .stdout_kind = Stdout::kClosed, .needs = "closed-streams"},
      // What the reader read stays read, and the program's next write ends
      // it with 101.
      {.name = "AReaderThatLeavesMidDialogue", .input = "2000\n", .reader_leaves = true, .needs = "pipe"},
      // The statement of the year's first date line.
      {.name = "InjectedFailureOfTheFirstDateLine",
       .input = "2000\n",
       .failing_write = FirstDateLineWrite(),
       .output = dialogue::Joined(
                     std::vector<std::string>(statements.begin(), statements.begin() + FirstDateLineWrite() - 1)) +
                 ErrorReport(101),
       .needs = "strace-write"},
      // The report's own writes fail alone: the report is cut where the file
      // is full, and the exit status is the original error's.
      {.name = "ReportPastAFileSizeLimit",
       .input = "x\n",
       .file_size_limit = static_cast<long>(kPrompt.size()) + 5,
       .output = kPrompt + ErrorReport(106).substr(0, 5),
       .exit_status = 106,
       .needs = "size-limit"},
      {.name = "FileSizeLimitThatTheWholeDialogueFits",
       .input = "2000\n0\n",
       .file_size_limit = static_cast<long>(whole.size()),
       .output = whole,
       .exit_status = 0,
       .needs = "size-limit"},
  };
  // A file that may not grow past a limit is a full disk at a byte of our
  // choosing: before any byte, inside the prompt, between statements,
  // inside one, one byte short of the whole.
  for (const long limit : {0L, prompt / 2, prompt, second, (second + third) / 2, static_cast<long>(whole.size()) - 1}) {
    faults.push_back({.name = "FileSizeLimitOf" + std::to_string(limit) + "Bytes",
                      .input = "2000\n0\n",
                      .file_size_limit = limit,
                      .output = whole.substr(0, static_cast<std::size_t>(limit)),
                      .needs = "size-limit"});
  }
  // `ulimit -f 1` in a shell, and a batch of years to a file.
  constexpr long kOneBlock = 1024;
  const Dialogue batch = TwoCenturies();
  faults.push_back({.name = "BatchPastAFileSizeLimitOfOneBlock",
                    .input = batch.input,
                    .file_size_limit = kOneBlock,
                    .output = batch.output.substr(0, kOneBlock),
                    .needs = "size-limit"});
  return faults;
}

class WriteFaultTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(WriteFaultTest, StopsAndKeepsWhatCameBefore) {
  const WriteFault& fault = GetParam();
  if (fault.reader_leaves) {
    PipeSession session;
    EXPECT_EQ(session.ReadUntil(kPrompt), kPrompt);
    session.Type(fault.input);
    EXPECT_EQ(session.ReadUntil(kPrompt), k2000 + kPrompt);
    session.CloseOutput();
    session.Type("2024\n");
    EXPECT_EQ(session.ExitStatus(), fault.exit_status);
    return;
  }
  feastdates::testing::Run run{
      .input = fault.input, .stdout_kind = fault.stdout_kind, .file_size_limit = fault.file_size_limit};
  if (fault.failing_write > 0) run.under = FailStandardOutputWrite(fault.failing_write);
  const Outcome outcome = RunFeastdates(run);
  if (fault.stdout_kind == Stdout::kFile) {
    EXPECT_TRUE(SameForm(outcome.output, fault.output));
  }
  EXPECT_EQ(outcome.exit_status, fault.exit_status);
  EXPECT_EQ(outcome.errors, "") << "nothing ever goes to standard error";
}

INSTANTIATE_TEST_SUITE_P(WriteFaults, WriteFaultTest, ::testing::ValuesIn(WriteFaults()), RowName<WriteFault>);

}  // namespace
}  // namespace feastdates::testing
