// SPDX-License-Identifier: MIT
// The texts of a transcript, for writing expected outputs compactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.h"

namespace feastdates::testing {

inline const std::string kPrompt = dialogue::Prompt();

// All that the program writes for a year that tests/data/dialogue.txt
// answers, after its prompt: its reports, in full or up to the overflow.
inline std::string AnswerTo(std::string_view year) { return dialogue::AnswerTo(year); }

// The answers to the two years the transcripts type most.
inline const std::string k2000 = AnswerTo("2000");
inline const std::string k2024 = AnswerTo("2024");

// The reports of one positive year with these date lines, after the empty
// line; fewer dates than reports are all that a year past the Passover
// overflow has written when it stops.
inline std::string Reports(const std::vector<std::string>& dates) {
  return dialogue::Joined(dialogue::AnswerStatements(dates));
}

// An error report; its three locations are matched by form only.
inline std::string ErrorReport(int number) {
  return dialogue::Joined(dialogue::ErrorStatements(number, "########", "########"));
}

// Whether `actual` is `expected` byte for byte, each '#' standing for one
// uppercase hexadecimal digit.
inline bool MatchesByForm(const std::string& actual, const std::string& expected) {
  if (actual.size() != expected.size()) return false;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const char a = actual[i];
    if (expected[i] == '#' ? !((a >= '0' && a <= '9') || (a >= 'A' && a <= 'F')) : a != expected[i]) return false;
  }
  return true;
}

// The location on the report's first line ("" when there is no report).
inline std::string ErrorLocation(const std::string& output) {
  std::smatch match;
  static const std::regex kFirstLine(dialogue::ErrorReportPattern());
  return std::regex_search(output, match, kFirstLine) ? match[1].str() : "";
}

// An error report with each location's digits standing for any uppercase
// hexadecimal digit ('#'), for MatchesByForm.
inline std::string ByForm(const std::string& report) {
  return std::regex_replace(report, std::regex("0x[0-9A-F]{8}"), "0x########");
}

// The date lines of the report that dates `feast` (its name in
// tests/data/dialogue.txt) in the program's output, in their order: what
// stands in the place of {date} in the statement after its heading's.
inline std::vector<std::string> DateLines(const std::string& output, std::string_view feast) {
  const dialogue::Words& said = dialogue::Said();
  const std::string heading = dialogue::Filled(said.report.at(0), "{heading}", dialogue::HeadingOf(feast));
  const std::string& date = said.report.at(1);
  const std::size_t hole = date.find("{date}");
  const std::string before = heading + date.substr(0, hole), after = date.substr(hole + 6);
  std::vector<std::string> lines;
  for (std::size_t at = output.find(before); at != std::string::npos; at = output.find(before, at + 1)) {
    const std::size_t start = at + before.size();
    lines.push_back(output.substr(start, output.find(after, start) - start));
  }
  return lines;
}

// The first of them ("" if none).
inline std::string DateLine(const std::string& output, std::string_view feast) {
  const std::vector<std::string> lines = DateLines(output, feast);
  return lines.empty() ? "" : lines[0];
}

// A date line without the blanks that pad its day to two columns.
inline std::string Unpadded(const std::string& line) {
  return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

// Printable form of bytes, for failure messages.
inline std::string Visible(const std::string& bytes) {
  std::string shown;
  for (const char c : bytes)
    shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n\n") : std::string(1, c);
  return shown;
}

// Whether `got` is `wanted` byte for byte (SameBytes), or by form (SameForm:
// each '#' of `wanted` standing for one uppercase hexadecimal digit).  A failure shows both, line
// by line with their CR visible; `source` names where `wanted` comes from.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& wanted,
                                            std::string_view source = "wanted") {
  if (got == wanted) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got:\n" << Visible(got) << "\n" << source << ":\n" << Visible(wanted);
}

inline ::testing::AssertionResult SameForm(const std::string& got, const std::string& wanted,
                                           std::string_view source = "wanted") {
  if (MatchesByForm(got, wanted)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got:\n" << Visible(got) << "\n" << source << ":\n" << Visible(wanted);
}

}  // namespace feastdates::testing
