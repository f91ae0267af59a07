// SPDX-License-Identifier: MIT
#include "documents.h"

#include <fstream>
#include <sstream>

#include "run_program.h"
#include "this_build.h"

namespace feastdates::testing {
namespace {

// Loads the project's documents from under `kSourceDir` and lets tests search them and run the
// commands they show. Each accessor builds its `Document` on the first call and keeps it in a
// function-local static, so later calls share one read-only copy. `Read` pairs the text with a
// blanked copy of equal length, which lets an offset found in one serve in the other. The man page
// passes through `Unroff` before that. `RunAddr2line` takes a command from such a text, runs it in
// a shell and has its answer reduced to one line.
std::string ReadSource(const std::string& file) {
  std::ifstream in(std::string(kSourceDir) + "/" + file, std::ios::binary);
  std::ostringstream text;
  // A file that is empty or cannot be opened gives an empty string here, so a failure shows up
  // later, as a pattern `Find` cannot match.
  text << in.rdbuf();
  return text.str();
}

std::string Unroff(const std::string& roff) {
  static const std::regex kFontMacro(R"(\.(B|I|BR|RB|IR|RI|BI|IB) (.*))");
  static const std::regex kArgument(R"re("([^"]*)"|(\S+))re");
  std::istringstream lines(roff);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    std::smatch macro;
    if (std::regex_match(line, macro, kFontMacro)) {
      const std::string arguments = macro[2].str();
      // One-letter macros set their arguments with spaces, two-letter ones without: `.B foo bar`
      // gives "foo bar", `.BR foo (1)` gives "foo(1)".
      const std::string between = macro[1].length() == 1 ? " " : "";
      std::string joined;
      for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), kArgument); it != std::sregex_iterator();
           ++it)
        joined += (joined.empty() ? "" : between) + ((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
      line = joined;
    }
    text += line + "\n";
  }
  ReplaceAll(text, "\\-", "-");
  // Quotes are resolved only after the macro lines are split, since a plain quote would be taken
  // there for an argument's delimiter.
  ReplaceAll(text, "\\(lq", "\"");
  ReplaceAll(text, "\\(rq", "\"");
  ReplaceAll(text, "\\&", "");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return text;
}

// The text with what is shown as it is blanked out, line ends and positions kept.
std::string Prose(const std::string& text, const std::string& verbatim_start, const std::string& verbatim_end) {
  std::string prose = text;
  for (std::size_t start = prose.find(verbatim_start); start != std::string::npos;
       start = prose.find(verbatim_start, start)) {
    // The search starts behind the opening marker because that marker can contain the closing one
    // ("```\n" and "```") or equal it ("`").
    const std::size_t end = prose.find(verbatim_end, start + verbatim_start.size());
    // A block that is never closed is blanked to the end of the text.
    const std::size_t stop = end == std::string::npos ? prose.size() : end + verbatim_end.size();
    for (std::size_t i = start; i < stop; ++i)
      if (prose[i] != '\n') prose[i] = ' ';
    start = stop;
  }
  return prose;
}

Document Read(const std::string& name, std::string text, const std::string& verbatim_start,
              const std::string& verbatim_end) {
  // Must come before the move of `text` below, which leaves nothing dependable to read.
  std::string prose = Prose(text, verbatim_start, verbatim_end);
  return {name, std::move(text), verbatim_start, verbatim_end, std::move(prose)};
}

}  // namespace

std::string Document::VerbatimAfter(std::size_t from) const {
  // `from` should lie outside a block: from inside one, a closing fence at a line's end matches as
  // the next opening. An unclosed block gives "".
  const std::size_t start = text.find(verbatim_start, from);
  if (start == std::string::npos) return "";
  const std::size_t content = start + verbatim_start.size();
  const std::size_t end = text.find(verbatim_end, content);
  return end == std::string::npos ? "" : text.substr(content, end - content);
}

const Document& Readme() {
  static const Document readme = Read("README.md", ReadSource("README.md"), "```\n", "```");
  return readme;
}

const Document& Contributing() {
  static const Document guide = Read("CONTRIBUTING.md", ReadSource("CONTRIBUTING.md"), "```\n", "```");
  return guide;
}

const Document& ErrorLocations() {
  static const Document locations =
      Read("doc/error-locations.md", ReadSource("doc/error-locations.md"), "```\n", "```");
  return locations;
}

const Document& NpmReadme() {
  static const Document readme = Read("npm/README.md", ReadSource("npm/README.md"), "```\n", "```");
  return readme;
}

const Document& NpmRunner() {
  static const Document runner = Read("npm/lib/feastdates.js", ReadSource("npm/lib/feastdates.js"), "`", "`");
  return runner;
}

const Document& ManPage() {
  static const Document man = Read("doc/feastdates.1", Unroff(ReadSource("doc/feastdates.1")), ".nf\n", ".fi");
  return man;
}

::testing::AssertionResult Find(const Document& doc, const std::string& text, const std::string& pattern,
                                std::smatch& match) {
  // `match` keeps iterators into `text`, so the caller's string must outlive it and stay
  // unchanged.
  if (std::regex_search(text, match, std::regex(pattern, std::regex::icase))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << doc.name << " says nothing that matches " << pattern;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text; otherwise "\n" to "\r\n" would find the same line
  // feed forever. `from` must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string WithCrLf(const std::string& block) {
  std::string lines = block;
  ReplaceAll(lines, "\n", "\r\n");
  return lines;
}

::testing::AssertionResult FindDocumentedLine(const Document& doc, DocumentedLine& line) {
  std::smatch rule, answer;
  if (auto found = Find(doc, doc.text, R"(first\s+line\s+printed\s+outside\s+`?src/base/)", rule); !found) return found;
  if (auto found = Find(doc, doc.text,
                        R"re((?:\.\.\./)?(src/\S+?):([0-9]+)`?,?\s+the\s+line\s+of\s+[`"]([^`"]+)[`"])re", answer);
      !found)
    return found;
  // Reached only when both patterns matched, so on failure `line` keeps its old value. A leading
  // ".../" is left out of the file name.
  line = {answer[1].str(), std::stoi(answer[2].str()), answer[3].str()};
  return ::testing::AssertionSuccess();
}

std::optional<SourceLine> RunAddr2line(std::string command,
                                       const std::vector<std::pair<std::string, std::string>>& substitutions,
                                       const std::string& path) {
  // Pairs apply in order, so a later one also acts on text an earlier one put in.
  for (const auto& [from, to] : substitutions) ReplaceAll(command, from, to);
  const std::string environment = path.empty() ? "" : "PATH='" + path + "':\"$PATH\"; export PATH; ";
  const std::string answer = Capture("cd '" + std::string(kSourceDir) + "' && " + environment + command);
  return CheckLine(SourceLines(answer));
}

}  // namespace feastdates::testing
