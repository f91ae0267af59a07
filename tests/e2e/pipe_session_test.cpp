// SPDX-License-Identifier: MIT
// The program on two pipes, as a script drives it: each year is answered as
// soon as its line has come, and a writer that goes away ends the input.
#include <gtest/gtest.h>

#include <string>

#include "needs.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// The first prompt, the year 2000 typed, and its answer with the next
// prompt, each read as soon as it is due.
void AnswerTheYear2000(PipeSession& session) {
  EXPECT_EQ(session.ReadUntil(kPrompt), kPrompt);
  session.Type("2000\n");
  EXPECT_EQ(session.ReadUntil(kPrompt), AnswerTo("2000") + kPrompt);
}

// On a pipe, as from a terminal, a year is answered before any more input
// comes: the program must not ask for more than the line it was given.
FEASTDATES_NEEDS(SystemRequests, AYearOnAPipeIsAnsweredAtOnce, "pipe");
TEST(SystemRequests, AYearOnAPipeIsAnsweredAtOnce) {
  PipeSession session;
  AnswerTheYear2000(session);
  session.Type("0\n");
  session.CloseInput();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// A writer that goes away is the end of the input: before a year, 106.
FEASTDATES_NEEDS(SystemRequests, APipeWhoseWriterHasClosedIsEndOfInput, "pipe");
TEST(SystemRequests, APipeWhoseWriterHasClosedIsEndOfInput) {
  PipeSession session;
  AnswerTheYear2000(session);
  session.CloseInput();
  EXPECT_TRUE(SameForm(session.ReadUntil("\r\n\r\n"), ErrorReport(106)));
  EXPECT_EQ(session.ExitStatus(), 106);
}

}  // namespace
}  // namespace feastdates::testing
