// SPDX-License-Identifier: MIT
// The Windows console, as wine makes one of a Linux terminal: the program
// reads whole lines, and a line that begins with Ctrl-Z ends the input, on
// the console alone.  The terminal's own suspend key is Ctrl-Z, so it is
// undefined first, as the README tells the user (`stty susp undef`).  wine
// draws the console on the terminal with escape sequences of its own (a
// blank as a cursor move), so what it shows is checked by its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue.h"
#include "needs.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

// The prompt without its trailing blank, which wine shows as a cursor move.
const std::string kAsked = kPrompt.substr(0, kPrompt.find_last_not_of(' ') + 1);

FEASTDATES_NEEDS(WindowsConsole, AYearIsAnsweredAndALineBeginningWithCtrlZEndsTheInput, "console");
TEST(WindowsConsole, AYearIsAnsweredAndALineBeginningWithCtrlZEndsTheInput) {
  TerminalSession console(TerminalSession::SuspendKey::kUndefined);
  ASSERT_TRUE(console.Started());
  ASSERT_NE(console.ShownUntil(kAsked, 60'000).find(kAsked), std::string::npos);
  ASSERT_TRUE(console.WaitUntilKeysGoStraightToTheProgram());
  console.Type("2024\r");
  const std::string answer = console.ShownUntil(kAsked, 60'000);
  // Each report's heading and date, and the prompt's first word after them.
  std::vector<std::string> lines;
  const std::vector<std::string> headings = dialogue::HeadingTexts(), &dates = dialogue::DatesOf("2024");
  for (std::size_t n = 0; n < headings.size(); ++n) lines.insert(lines.end(), {headings[n], dates.at(n)});
  lines.push_back(kAsked.substr(0, kAsked.find(' ')));
  for (const std::string& line : lines) {
    EXPECT_NE(answer.find(line), std::string::npos) << line << " in " << Visible(answer);
  }
  EXPECT_EQ(answer.find(dialogue::ErrorReportLead()), std::string::npos) << Visible(answer);
  console.Type("\x1a\r");
  const std::string end = console.ShownUntil(dialogue::ErrorReportOpening(106), 60'000);
  EXPECT_NE(end.find(dialogue::ErrorReportOpening(106)), std::string::npos) << Visible(end);
  EXPECT_EQ(console.ExitStatus(), 106);
}

}  // namespace
}  // namespace feastdates::testing
