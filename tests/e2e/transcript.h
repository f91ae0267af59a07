// SPDX-License-Identifier: MIT
// The texts of a transcript, for writing expected outputs compactly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <string_view>

namespace feastdates::testing {

inline const std::string kPrompt = "Year (0 to quit) = ";

// The Orthodox and Catholic reports of one positive year, after the empty
// line: all that a year past the Passover overflow has written when it stops.
inline std::string ReportsBeforeTheOverflow(const std::string& orthodox, const std::string& catholic) {
  return "\r\nOrthodox:\r\n" + orthodox + "\r\n\r\nCatholic:\r\n" + catholic + "\r\n\r\n";
}

// The three reports of one positive year, after the empty line.
inline std::string Reports(const std::string& orthodox, const std::string& catholic, const std::string& jewish) {
  return ReportsBeforeTheOverflow(orthodox, catholic) + "Jewish:\r\n" + jewish + "\r\n\r\n";
}

// An error report; its three locations are matched by form only.
inline std::string ErrorReport(int number) {
  return "Runtime error " + std::to_string(number) + " at 0x########\r\n  0x########\r\n  0x########\r\n\r\n";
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
  static const std::regex kFirstLine("Runtime error [0-9]+ at 0x([0-9A-F]{8})\r\n  0x\\1\r\n  0x([0-9A-F]{8})\r\n");
  return std::regex_search(output, match, kFirstLine) ? match[1].str() : "";
}

// An error report with each location's digits standing for any uppercase
// hexadecimal digit ('#'), for MatchesByForm.
inline std::string ByForm(const std::string& report) {
  return std::regex_replace(report, std::regex("0x[0-9A-F]{8}"), "0x########");
}

// The date line under a report's heading in the program's output ("" if none).
inline std::string DateLine(const std::string& output, const std::string& heading) {
  const std::size_t at = output.find(heading + ":\r\n");
  if (at == std::string::npos) return "";
  const std::size_t start = at + heading.size() + 3;
  return output.substr(start, output.find("\r\n", start) - start);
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
