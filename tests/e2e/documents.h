// SPDX-License-Identifier: MIT
// README.md, CONTRIBUTING.md, doc/ and the man page as their readers see them, for
// the tests that check what they say against the built program.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "check_line.h"

namespace feastdates::testing {

struct Document {
  std::string name;                          // its file in the source tree
  std::string text;                          // as a reader sees it
  std::string verbatim_start, verbatim_end;  // around text that is shown as it is
  std::string prose;                         // the running text: what is shown as it is blanked out, positions kept

  // The text shown as it is that comes next from `from` on ("" if none).
  std::string VerbatimAfter(std::size_t from) const;
};

const Document& Readme();
const Document& Contributing();
// The reference on error locations, with the addr2line command of every
// preset's build.
const Document& ErrorLocations();
// The man page as its reader sees the words: the font macros' arguments
// joined as they are set (the alternating ones without a space), the minus
// sign and the quotes resolved.  Other requests (.nf, .fi, .SH, ...) stay.
const Document& ManPage();
// The npm package's README, and its runner, whose messages a user reads.
const Document& NpmReadme();
const Document& NpmRunner();

using DocumentOf = const Document& (*)();

// The first place in `text` (the document's text or prose) that `pattern`
// matches, case-insensitively; a failure says which document no longer
// says it.
::testing::AssertionResult Find(const Document& doc, const std::string& text, const std::string& pattern,
                                std::smatch& match);

// Every occurrence of `from` in `text` replaced by `to`.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

// A verbatim block as the program writes it: each line ended by CR LF.
std::string WithCrLf(const std::string& block);

// The line a document says addr2line's answer comes to for its sample
// report, found by the rule it gives for finding it.
struct DocumentedLine {
  std::string file;
  int number;
  std::string snippet;
};

::testing::AssertionResult FindDocumentedLine(const Document& doc, DocumentedLine& line);

// Runs an addr2line command line of a document, as written, from the top of
// the source tree, with `substitutions` made and `path` in front of PATH if
// given; gives the check's line by the documented rule.
std::optional<SourceLine> RunAddr2line(std::string command,
                                       const std::vector<std::pair<std::string, std::string>>& substitutions,
                                       const std::string& path = "");

}  // namespace feastdates::testing
