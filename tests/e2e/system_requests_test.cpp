// SPDX-License-Identifier: MIT
// The system requests the dialogue makes, as strace records them: one write
// per statement, reads only when needed.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "needs.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// A dialogue, and the requests it makes; '#' stands for a hexadecimal digit
// of an error location.  The error report is four statements of its own.
struct Requests {
  std::string input;
  int exit_status;
  std::vector<std::string> expected;
};

// The requests themselves, as strace sees them: each statement is one write
// to descriptor 1; the input is read in one request of 256 bytes, and after
// the LF that ends a line nothing more is asked for until it is needed.
FEASTDATES_NEEDS(SystemRequests, OneWritePerStatementAndOneReadPerNeededDelivery, "strace-record");
TEST(SystemRequests, OneWritePerStatementAndOneReadPerNeededDelivery) {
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
    int exit_status = -1;
    const std::vector<std::string> requests = StandardRequests(dialogue.input, exit_status);
    EXPECT_EQ(exit_status, dialogue.exit_status) << Visible(dialogue.input);
    std::string got;
    for (const std::string& request : requests) got += squeeze(request) + "\n";
    std::string wanted;
    for (const std::string& request : dialogue.expected) wanted += squeeze(request) + "\n";
    EXPECT_TRUE(SameForm(got, wanted)) << "for " << Visible(dialogue.input);
  }
}

}  // namespace
}  // namespace feastdates::testing
