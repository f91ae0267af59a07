// SPDX-License-Identifier: MIT
// The system requests the dialogue makes, as strace records them: one write
// per statement, reads only when needed.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "dialogue.h"
#include "needs.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// A dialogue, and the requests it makes; '#' stands for a hexadecimal digit
// of an error location.  The error report is statements of its own.
struct Requests {
  std::string input;
  int exit_status;
  std::vector<std::string> expected;
};

// How strace shows a write request of these bytes to descriptor 1, and its
// answer: the bytes in C's escapes.
std::string Written(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes)
    shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return "write(1, \"" + shown + "\", " + std::to_string(bytes.size()) + ") = " + std::to_string(bytes.size());
}

// The requests themselves, as strace sees them: each statement is one write
// to descriptor 1; the input is read in one request of 256 bytes, and after
// the LF that ends a line nothing more is asked for until it is needed.
FEASTDATES_NEEDS(SystemRequests, OneWritePerStatementAndOneReadPerNeededDelivery, "strace-record");
TEST(SystemRequests, OneWritePerStatementAndOneReadPerNeededDelivery) {
  Requests answered{"2000\n-5\n0\n", 0, {Written(kPrompt), R"(read(0, "2000\n-5\n0\n", 256) = 10)"}};
  for (const std::string& statement : dialogue::AnswerStatements(dialogue::DatesOf("2000")))
    answered.expected.push_back(Written(statement));
  answered.expected.push_back(Written(kPrompt));
  answered.expected.push_back(Written(kPrompt));
  Requests stopped{"x\n", 106, {Written(kPrompt), R"(read(0, "x\n", 256) = 2)"}};
  for (const std::string& statement : dialogue::ErrorStatements(106, "########", "########"))
    stopped.expected.push_back(Written(statement));
  const Requests dialogues[] = {answered, stopped};
  // strace pads its answers to a column: one blank stands for a run of them
  // after the quoted bytes (inside, the report's two blanks are data).
  auto squeeze = [](const std::string& s) {
    const std::size_t quoted = s.rfind('"') + 1;
    return s.substr(0, quoted) + std::regex_replace(s.substr(quoted), std::regex(" +"), " ");
  };
  for (const Requests& asked : dialogues) {
    int exit_status = -1;
    const std::vector<std::string> requests = StandardRequests(asked.input, exit_status);
    EXPECT_EQ(exit_status, asked.exit_status) << Visible(asked.input);
    std::string got;
    for (const std::string& request : requests) got += squeeze(request) + "\n";
    std::string wanted;
    for (const std::string& request : asked.expected) wanted += squeeze(request) + "\n";
    EXPECT_TRUE(SameForm(got, wanted)) << "for " << Visible(asked.input);
  }
}

}  // namespace
}  // namespace feastdates::testing
