// SPDX-License-Identifier: MIT
// The Windows console, as wine makes one of a Linux terminal: the program
// reads whole lines, and a line that begins with Ctrl-Z ends the input, on
// the console alone.  The terminal's own suspend key is Ctrl-Z, so it is
// undefined first, as the README tells the user (`stty susp undef`).  wine
// draws the console on the terminal with escape sequences of its own (a
// blank as a cursor move), so what it shows is checked by its words.
#include <gtest/gtest.h>

#include <string>

#include "needs.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

const std::string kAsked = "Year (0 to quit) =";

FEASTDATES_NEEDS(WindowsConsole, AYearIsAnsweredAndALineBeginningWithCtrlZEndsTheInput, "console");
TEST(WindowsConsole, AYearIsAnsweredAndALineBeginningWithCtrlZEndsTheInput) {
  TerminalSession console(TerminalSession::SuspendKey::kUndefined);
  ASSERT_TRUE(console.Started());
  ASSERT_NE(console.ShownUntil(kAsked, 60'000).find(kAsked), std::string::npos);
  ASSERT_TRUE(console.WaitUntilKeysGoStraightToTheProgram());
  console.Type("2024\r");
  const std::string answer = console.ShownUntil(kAsked, 60'000);
  for (const char* line : {"Orthodox:", " 5 of May", "Catholic:", "31 of March", "Jewish:", "23 of April", "Year"}) {
    EXPECT_NE(answer.find(line), std::string::npos) << line << " in " << Visible(answer);
  }
  EXPECT_EQ(answer.find("Runtime error"), std::string::npos) << Visible(answer);
  console.Type("\x1a\r");
  const std::string end = console.ShownUntil("Runtime error 106 at 0x", 60'000);
  EXPECT_NE(end.find("Runtime error 106 at 0x"), std::string::npos) << Visible(end);
  EXPECT_EQ(console.ExitStatus(), 106);
}

}  // namespace
}  // namespace feastdates::testing
