// SPDX-License-Identifier: MIT
// What README.md, CONTRIBUTING.md and the man page quote of the program: the
// sample dialogue and reports, the error report and the source line that
// addr2line makes of it, the dates the prose names, the input figures, the
// version.  Each figure is read out of the text and checked against the built
// program, so that a change that moves one fails here until the text follows
// it.
//
// The sample error report's locations and the line number addr2line gives
// for them are those of the build the text names (compiler and version,
// processor, C library, the release configuration): that build checks them
// exactly, every other build checks their form and the line's file and code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check_line.h"
#include "run_program.h"
#include "transcript.h"

namespace feastdates::testing {
namespace {

std::string ReadSource(const std::string& file) {
  std::ifstream in(std::string(FEASTDATES_SOURCE_DIR) + "/" + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The man page as its reader sees the words: the font macros' arguments
// joined as they are set (the alternating ones without a space), the minus
// sign and the quotes resolved.  Other requests (.nf, .fi, .SH, ...) stay.
std::string Unroff(const std::string& roff) {
  static const std::regex kFontMacro(R"(\.(B|I|BR|RB|IR|RI|BI|IB) (.*))");
  static const std::regex kArgument(R"re("([^"]*)"|(\S+))re");
  std::istringstream lines(roff);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    std::smatch macro;
    if (std::regex_match(line, macro, kFontMacro)) {
      const std::string arguments = macro[2].str();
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
  ReplaceAll(text, "\\(lq", "\"");
  ReplaceAll(text, "\\(rq", "\"");
  ReplaceAll(text, "\\&", "");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return text;
}

struct Document {
  std::string name;                          // its file in the source tree
  std::string text;                          // as a reader sees it
  std::string verbatim_start, verbatim_end;  // around text that is shown as it is

  // The text shown as it is that comes next from `from` on ("" if none).
  std::string VerbatimAfter(std::size_t from) const {
    const std::size_t start = text.find(verbatim_start, from);
    if (start == std::string::npos) return "";
    const std::size_t content = start + verbatim_start.size();
    const std::size_t end = text.find(verbatim_end, content);
    return end == std::string::npos ? "" : text.substr(content, end - content);
  }

  // The running text: what is shown as it is blanked out, positions kept.
  std::string Prose() const {
    std::string prose = text;
    for (std::size_t start = prose.find(verbatim_start); start != std::string::npos;
         start = prose.find(verbatim_start, start)) {
      const std::size_t end = prose.find(verbatim_end, start + verbatim_start.size());
      const std::size_t stop = end == std::string::npos ? prose.size() : end + verbatim_end.size();
      for (std::size_t i = start; i < stop; ++i)
        if (prose[i] != '\n') prose[i] = ' ';
      start = stop;
    }
    return prose;
  }
};

const Document& Readme() {
  static const Document readme{"README.md", ReadSource("README.md"), "```\n", "```"};
  return readme;
}

const Document& Contributing() {
  static const Document guide{"CONTRIBUTING.md", ReadSource("CONTRIBUTING.md"), "```\n", "```"};
  return guide;
}

const Document& ManPage() {
  static const Document man{"doc/feastdates.1", Unroff(ReadSource("doc/feastdates.1")), ".nf\n", ".fi"};
  return man;
}

// The first place in `text` that `pattern` matches; a failure says which
// document no longer says it.
::testing::AssertionResult Find(const Document& doc, const std::string& text, const std::string& pattern,
                                std::smatch& match) {
  if (std::regex_search(text, match, std::regex(pattern, std::regex::icase))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << doc.name << " says nothing that matches " << pattern;
}

// A verbatim block as the program writes it: each line ended by CR LF.
std::string WithCrLf(const std::string& block) {
  std::string lines = block;
  ReplaceAll(lines, "\n", "\r\n");
  return lines;
}

// The date line under a report's heading in the program's output ("" if none).
std::string DateLine(const std::string& output, const std::string& heading) {
  const std::size_t at = output.find(heading + ":\r\n");
  if (at == std::string::npos) return "";
  const std::size_t start = at + heading.size() + 3;
  return output.substr(start, output.find("\r\n", start) - start);
}

// A date line without the blanks that pad its day to two columns.
std::string Unpadded(const std::string& line) {
  return line.substr(std::min(line.find_first_not_of(' '), line.size()));
}

// Whether a year written as `token` is read: anything but 106.
bool Accepted(const std::string& token) { return RunFeastdates({.input = token + "\n0\n"}).exit_status != 106; }

// Everything the program writes for one year, ending with the year 0.
std::string Answer(const std::string& token) { return RunFeastdates({.input = token + "\n0\n"}).output; }

class Docs : public ::testing::Test {};

// The build the sample error report was taken from, as the text names it:
// "the release build made with clang 14.0.6 for x86-64 with glibc 2.36".
struct Toolchain {
  std::string compiler, version, processor, c_library;
};

// This build in the text's words, if it is in the release configuration,
// the only one the text speaks of.
std::optional<Toolchain> ThisBuild() {
  if (std::string_view(FEASTDATES_PROGRAM_BUILD_TYPE) != "RelWithDebInfo" ||
      std::string_view(FEASTDATES_PROGRAM_FLAGS) != "")
    return std::nullopt;
  std::string compiler = FEASTDATES_PROGRAM_COMPILER;
  if (compiler == "Clang") compiler = "clang";
  if (compiler == "GNU") compiler = "g++";
  std::string processor = FEASTDATES_PROGRAM_PROCESSOR;
  std::replace(processor.begin(), processor.end(), '_', '-');
  return Toolchain{compiler, FEASTDATES_PROGRAM_COMPILER_VERSION, processor, FEASTDATES_C_LIBRARY};
}

bool IsThisBuild(const Toolchain& named) {
  const std::optional<Toolchain> build = ThisBuild();
  return build && build->compiler == named.compiler && build->version == named.version &&
         build->processor == named.processor && build->c_library == named.c_library;
}

// An error report with each location's digits standing for any uppercase
// hexadecimal digit ('#'), for MatchesByForm.
std::string ByForm(const std::string& report) {
  return std::regex_replace(report, std::regex("0x[0-9A-F]{8}"), "0x########");
}

// The line a document says addr2line's answer comes to for its sample
// report, and the rule it gives for finding it.
struct DocumentedLine {
  std::string file;
  int number;
  std::string snippet;
};

::testing::AssertionResult FindDocumentedLine(const Document& doc, DocumentedLine& line) {
  std::smatch rule, answer;
  if (auto found = Find(doc, doc.text, R"(first\s+line\s+printed\s+outside\s+`?src/base/)", rule); !found) return found;
  if (auto found = Find(doc, doc.text,
                        R"re((?:\.\.\./)?(src/\S+?):([0-9]+)`?,?\s+the\s+line\s+of\s+[`"]([^`"]+)[`"])re", answer);
      !found)
    return found;
  line = {answer[1].str(), std::stoi(answer[2].str()), answer[3].str()};
  return ::testing::AssertionSuccess();
}

// Runs an addr2line command line of a document, as written, from the top of
// the source tree, with `substitutions` made; gives the check's line by the
// documented rule.
std::optional<SourceLine> RunAddr2line(std::string command,
                                       const std::vector<std::pair<std::string, std::string>>& substitutions,
                                       const std::string& path = "") {
  for (const auto& [from, to] : substitutions) ReplaceAll(command, from, to);
  const std::string environment = path.empty() ? "" : "PATH='" + path + "':\"$PATH\"; export PATH; ";
  const std::string answer = Capture("cd '" + std::string(FEASTDATES_SOURCE_DIR) + "' && " + environment + command);
  return CheckLine(SourceLines(answer));
}

using DocumentOf = const Document& (*)();

void PrintTo(DocumentOf doc, std::ostream* os) { *os << doc().name; }

// The figures that both documents give.
class DocumentTest : public Docs, public ::testing::WithParamInterface<DocumentOf> {
 protected:
  const Document& Doc() const { return GetParam()(); }
};

// The dialogue at the top of the README as a terminal shows it: a prompt with
// the year typed after it and the line end the terminal echoes, then the
// program's lines, each of which the program ends with CR LF.
TEST_F(Docs, TheReadmesSampleDialogueIsWhatTheProgramWrites) {
  const std::string block = Readme().VerbatimAfter(0);
  static const std::regex kTypedLine(R"((.*= )(\S+))");
  std::string input, expected;
  std::istringstream lines(block);
  for (std::string line; std::getline(lines, line);) {
    std::smatch typed;
    if (std::regex_match(line, typed, kTypedLine)) {
      expected += typed[1].str();
      input += typed[2].str() + "\n";
    } else {
      expected += line + "\r\n";
    }
  }
  ASSERT_NE(input, "") << "no year is typed in the README's first block:\n" << block;
  const Outcome outcome = RunFeastdates({.input = input});
  EXPECT_EQ(outcome.output, expected) << "got:\n" << Visible(outcome.output) << "\nthe README:\n" << Visible(expected);
  EXPECT_EQ(outcome.exit_status, 0);
}

// The man page's prompt and its sample reports, after the empty line that
// its text says comes first.
TEST_F(Docs, TheManPagesPromptAndSampleReportsAreWhatTheProgramWrites) {
  const Document& man = ManPage();
  std::smatch prompt, year;
  ASSERT_TRUE(Find(man, man.text, R"re(prompts\s+"([^"]*)")re", prompt));
  ASSERT_TRUE(Find(man, man.text, "three reports[^:]*; for ([0-9]+):\n", year));
  const std::string reports = man.VerbatimAfter(static_cast<std::size_t>(year.position(0)));
  const std::string expected = prompt[1].str() + "\r\n" + WithCrLf(reports) + prompt[1].str();
  const Outcome outcome = RunFeastdates({.input = year[1].str() + "\n0\n"});
  EXPECT_EQ(outcome.output, expected) << "got:\n"
                                      << Visible(outcome.output) << "\nthe man page:\n"
                                      << Visible(expected);
}

// The package's name holds on every machine: its architecture is a
// placeholder that the text explains, or the build machine's own.
TEST_F(Docs, TheVersionIsTheProjects) {
  std::smatch header, package, explained;
  ASSERT_TRUE(Find(ManPage(), ManPage().text, R"re((?:^|\n)\.TH FEASTDATES 1 \S+ "feastdates ([^"]+)")re", header));
  EXPECT_EQ(header[1].str(), FEASTDATES_VERSION) << "the man page's header";
  ASSERT_TRUE(Find(Readme(), Readme().text, R"(feastdates_([^_\s]+)_([^_\s]+)\.deb)", package));
  EXPECT_EQ(package[1].str(), FEASTDATES_VERSION) << "the package the README's scripts/package makes";
  if (package[2].str() == "<arch>") {
    EXPECT_TRUE(Find(Readme(), Readme().text, R"(`<arch>`[^.]*`dpkg --print-architecture`)", explained));
  } else {
    EXPECT_EQ(package[2].str() + "\n", Capture("dpkg --print-architecture 2>/dev/null"))
        << "the package's architecture";
  }
}

// The sample error report, for the year the text names, and the addr2line
// command that resolves its location, run as written.  The build the text
// names writes the report byte for byte and gets the line number it gives;
// every build writes a report of its form, with the error number as the exit
// status, and gets the line of the same file that holds the same code.
TEST_P(DocumentTest, TheSampleErrorReportAndItsSourceLineAreTheBuilds) {
  std::smatch year, command;
  ASSERT_TRUE(Find(Doc(), Doc().text,
                   R"(for\s+the\s+year\s+([0-9]+),\s+the\s+release\s+build\s+made\s+with\s+(\S+)\s+([0-9.]+)\s+)"
                   R"(for\s+(\S+)\s+with\s+(\S+)\s+([0-9.]+)\s+writes:\n)",
                   year));
  const Toolchain named{year[2].str(), year[3].str(), year[4].str(), year[5].str() + " " + year[6].str()};
  const bool exact = IsThisBuild(named);
  const std::string report = Doc().VerbatimAfter(static_cast<std::size_t>(year.position(0)));
  const Outcome outcome = RunFeastdates({.input = year[1].str() + "\n"});
  const std::size_t printed = outcome.output.find("Runtime error");
  ASSERT_NE(printed, std::string::npos) << Visible(outcome.output);
  const std::string written = outcome.output.substr(printed);
  if (exact) {
    EXPECT_EQ(written, WithCrLf(report)) << "got:\n"
                                         << Visible(written) << "\n"
                                         << Doc().name << ":\n"
                                         << Visible(WithCrLf(report));
  } else {
    EXPECT_TRUE(MatchesByForm(written, ByForm(WithCrLf(report)))) << "got:\n"
                                                                  << Visible(written) << "\n"
                                                                  << Doc().name << ":\n"
                                                                  << Visible(WithCrLf(report));
  }
  std::smatch number;
  ASSERT_TRUE(std::regex_search(report, number, std::regex("^Runtime error ([0-9]+) at 0x([0-9A-F]+)\n")));
  EXPECT_EQ(outcome.exit_status, std::stoi(number[1].str()));

  // The Windows build's locations are resolved from its image base, with
  // CONTRIBUTING.md's command (below).
#if !defined(FEASTDATES_IMAGE_PE)
  DocumentedLine documented;
  ASSERT_TRUE(FindDocumentedLine(Doc(), documented));
  ASSERT_TRUE(
      Find(Doc(), Doc().text, R"re(addr2line -i -e ("?\$\(command -v feastdates\)"?|\S+) 0x([0-9A-F]{8}))re", command));
  EXPECT_EQ(command[2].str(), number[2].str()) << "addr2line is given the report's first location";
  const std::string program = command[1].str(), location = ErrorLocation(outcome.output);
  std::vector<std::pair<std::string, std::string>> substitutions = {
      {"addr2line", std::string("'") + FEASTDATES_ADDR2LINE + "'"}, {"0x" + command[2].str(), "0x" + location}};
  std::string path;
  if (program.find("$(command -v feastdates)") != std::string::npos) {
    // Found on PATH: the installed program, wherever it is.
    path = std::filesystem::path(FEASTDATES_PROGRAM).parent_path().string();
  } else {
    substitutions.emplace_back(program, std::string("'") + FEASTDATES_PROGRAM + "'");
  }
  const std::optional<SourceLine> check = RunAddr2line(command[0].str(), substitutions, path);
  ASSERT_TRUE(check.has_value()) << command[0].str();
  EXPECT_EQ(check->file, documented.file);
  EXPECT_NE(check->text.find(documented.snippet), std::string::npos) << check->file << ":" << check->number;
  if (exact) {
    EXPECT_EQ(check->number, documented.number) << check->file;
  }
#endif
}

// The README's addr2line command names the program its set-up command builds.
TEST_F(Docs, TheReadmesAddr2lineCommandNamesTheProgramItBuilds) {
  std::smatch first, command;
  ASSERT_TRUE(Find(Readme(), Readme().text, R"(cmake --build --preset program [^\n]*&& (\S+)\n)", first));
  ASSERT_TRUE(Find(Readme(), Readme().text, R"(addr2line -i -e (\S+) 0x)", command));
  EXPECT_EQ(command[1].str(), first[1].str());
}

// CONTRIBUTING.md's addr2line command for this build's folder, run as
// written for the location of the README's sample failure: it gives the line
// the README names.  A build in a folder the guide names no command for has
// nothing to check here.
TEST_F(Docs, TheGuidesAddr2lineCommandForThisBuildGivesTheChecksLine) {
  static const std::regex kCommand(R"((\S*addr2line -i -e (build/\S+) (.*0x<location>.*)))");
  const std::string root = std::string(FEASTDATES_SOURCE_DIR) + "/";
  std::string command;
  const std::string& text = Contributing().text;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kCommand); it != std::sregex_iterator(); ++it)
    if (root + (*it)[2].str() == FEASTDATES_PROGRAM) command = (*it)[1].str();
  if (command.empty()) GTEST_SKIP() << "CONTRIBUTING.md gives no addr2line command for " << FEASTDATES_PROGRAM;

  std::smatch year;
  ASSERT_TRUE(Find(Readme(), Readme().text, R"(for\s+the\s+year\s+([0-9]+),\s+the\s+release\s+build)", year));
  DocumentedLine documented;
  ASSERT_TRUE(FindDocumentedLine(Readme(), documented));
  const std::string location = ErrorLocation(RunFeastdates({.input = year[1].str() + "\n"}).output);
  ASSERT_NE(location, "");
  const std::optional<SourceLine> check = RunAddr2line(command, {{"<location>", location}});
  ASSERT_TRUE(check.has_value()) << command;
  EXPECT_EQ(check->file, documented.file) << command;
  EXPECT_NE(check->text.find(documented.snippet), std::string::npos) << check->file << ":" << check->number;
}

// On the Windows console Ctrl-D is a byte like any other: typed behind a
// year it makes the word no number.  So it is in a file on every platform.
TEST_F(Docs, CtrlDBehindAYearAsAByteIsNoNumber) {
  const std::string prose = Readme().Prose();  // the matches point into it
  std::smatch claim;
  ASSERT_TRUE(Find(Readme(), prose, R"(`([0-9]+)`\s+Ctrl-D\s+Enter\s+ends\s+in\s+([0-9]+))", claim));
  const Outcome outcome = RunFeastdates({.input = claim[1].str() + "\x04\r\n"});
  EXPECT_TRUE(MatchesByForm(outcome.output, kPrompt + ErrorReport(std::stoi(claim[2].str()))))
      << Visible(outcome.output);
  EXPECT_EQ(outcome.exit_status, std::stoi(claim[2].str()));
}

// The program on a terminal of its own (a pseudo-terminal in the line
// discipline's default, canonical mode, as a shell leaves it), for what
// Ctrl-D does there.
class Terminal {
 public:
  Terminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string slave = ::ptsname(master_);
    const std::vector<std::string> command = ProgramCommand();
    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      const int terminal = ::open(slave.c_str(), O_RDWR);  // the session's controlling terminal
      if (terminal < 0) ::_exit(127);
      ::dup2(terminal, 0);
      ::dup2(terminal, 1);
      ::dup2(terminal, 2);
      if (terminal > 2) ::close(terminal);
      ::close(master_);
      sigset_t none;
      ::sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
      std::vector<char*> argv;
      for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      char* no_environment[] = {nullptr};
      ::execve(argv.front(), argv.data(), no_environment);
      ::_exit(127);
    }
  }
  ~Terminal() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool Started() const { return child_ > 0; }

  void Type(std::string_view keys) { EXPECT_EQ(::write(master_, keys.data(), keys.size()), ssize_t(keys.size())); }

  // What the terminal shows until `ending` has come, or until `patience`
  // has gone by without it (echoed keys included).
  std::string ShownUntil(const std::string& ending, int patience_ms) {
    while (shown_.find(ending) == std::string::npos) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, patience_ms) != 1) break;
      char chunk[512];
      const ssize_t n = ::read(master_, chunk, sizeof chunk);
      if (n <= 0) break;
      shown_.append(chunk, static_cast<std::size_t>(n));
    }
    return std::exchange(shown_, "");
  }

  // The exit status, or -1 if the program has not ended within ten seconds
  // (it is then killed).
  int ExitStatus() {
    int status = 0;
    for (int waited = 0; ::waitpid(child_, &status, WNOHANG) == 0; ++waited) {
      if (waited == 100) return -1;
      ::poll(nullptr, 0, 100);
    }
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  int master_ = -1;
  pid_t child_ = -1;
  std::string shown_;
};

// Ctrl-D typed behind a year on a Linux terminal: the answer comes after as
// many more Ctrl-D as the text says, and not before; Ctrl-D on an empty line
// ends the input.
TEST_F(Docs, OnATerminalCtrlDBehindAYearIsAnsweredAfterAsManyMoreAsTheTextSays) {
#if defined(FEASTDATES_IMAGE_PE)
  GTEST_SKIP() << "the Windows console is not a terminal of the Linux line discipline";
#endif
  const std::string prose = Readme().Prose();  // the matches point into it
  std::smatch claim, empty;
  ASSERT_TRUE(Find(Readme(), prose,
                   R"(Ctrl-D\s+typed\s+behind\s+a\s+year[^.]*?after\s+(one|two|three)\s+more\s+Ctrl-D)", claim));
  ASSERT_TRUE(Find(Readme(), prose, R"(Ctrl-D\s+on\s+an\s+empty\s+line\s+ends\s+(?:the\s+)?input)", empty));
  const int more = claim[1].str() == "one" ? 1 : claim[1].str() == "two" ? 2 : 3;
  Terminal terminal;
  ASSERT_TRUE(terminal.Started());
  ASSERT_NE(terminal.ShownUntil(kPrompt, 10'000).find(kPrompt), std::string::npos);
  terminal.Type("2024\x04");
  for (int typed = 0; typed < more; ++typed) {
    EXPECT_EQ(terminal.ShownUntil("Orthodox:", 500).find("Orthodox:"), std::string::npos)
        << "answered after " << typed << " more Ctrl-D";
    terminal.Type("\x04");
  }
  // The terminal turns each LF into CR LF (ONLCR), the program's CR LF too.
  std::string answer = terminal.ShownUntil("23 of April\r\r\n\r\r\n" + kPrompt, 10'000);
  ReplaceAll(answer, "\r\r\n", "\r\n");
  EXPECT_NE(answer.find(Reports(" 5 of May", "31 of March", "23 of April") + kPrompt), std::string::npos)
      << Visible(answer);
  terminal.Type("\x04");
  EXPECT_EQ(terminal.ExitStatus(), 106);
}

// Every date the prose names is tied to a year, in one of two forms, "D of
// Month for Y" or "Y (falls) on D (of) Month", and belongs to the feast last
// named before it; each is what the program writes for that year.
TEST_P(DocumentTest, EveryDateInTheProseIsTheProgramsForItsYear) {
  const std::string prose = Doc().Prose();
  struct Form {
    std::regex pattern;
    std::size_t year, day, month;  // their groups
  };
  const std::vector<Form> forms = {
      {std::regex(R"(`?\s?(-?[0-9]+) of (March|April|May)`?\s+for\s+([0-9]+))"), 3, 1, 2},
      {std::regex(R"(([0-9]+)\s+(?:falls?\s+)?on\s+(-?[0-9]+)\s+(?:of\s+)?(March|April|May))"), 1, 2, 3},
  };
  const std::vector<std::pair<std::regex, std::string>> feasts = {
      {std::regex("Orthodox"), "Orthodox"},
      {std::regex("Western|Catholic"), "Catholic"},
      {std::regex("Passover|Jewish"), "Jewish"},
  };
  std::vector<std::pair<std::size_t, std::size_t>> claimed;  // the spans of the claims
  for (const Form& form : forms) {
    for (auto it = std::sregex_iterator(prose.begin(), prose.end(), form.pattern); it != std::sregex_iterator(); ++it) {
      const std::smatch& claim = *it;
      const auto at = static_cast<std::size_t>(claim.position(0));
      claimed.emplace_back(at, at + static_cast<std::size_t>(claim.length(0)));
      std::string feast;
      std::size_t named = 0;
      for (const auto& [name, heading] : feasts) {
        for (auto n = std::sregex_iterator(prose.begin(), prose.begin() + static_cast<std::ptrdiff_t>(at), name);
             n != std::sregex_iterator(); ++n) {
          if (static_cast<std::size_t>(n->position(0)) >= named) {
            named = static_cast<std::size_t>(n->position(0));
            feast = heading;
          }
        }
      }
      SCOPED_TRACE(Doc().name + ": " + claim.str());
      ASSERT_NE(feast, "") << "no feast named before the date";
      EXPECT_EQ(Unpadded(DateLine(Answer(claim[form.year].str()), feast)),
                claim[form.day].str() + " of " + claim[form.month].str());
    }
  }
  static const std::regex kDate(R"((-?[0-9]+)\s+(?:of\s+)?(March|April|May))");
  for (auto it = std::sregex_iterator(prose.begin(), prose.end(), kDate); it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position(0));
    bool tied = false;
    for (const auto& [start, end] : claimed) tied = tied || (start <= at && at < end);
    EXPECT_TRUE(tied) << Doc().name << " names a date that this test cannot tie to a year: " << it->str();
  }
}

// The Passover day of each year from 1 on.  The formula's value falls by
// 0.00317779 a year and stays below 60.8 - 0.00317779 * (Y + 3760); from the
// year 20091 on that is below -15, and no rule adds more than 2 + 13 to its
// integer part, so no year after those scanned here has a day above 0.
const std::vector<int>& PassoverDays() {
  static const std::vector<int> days = [] {
    constexpr int kLastScanned = 30000;
    std::string years;
    for (int year = 1; year <= kLastScanned; ++year) years += std::to_string(year) + "\n";
    const std::string output = RunFeastdates({.input = years + "0\n"}).output;
    std::vector<int> found = {0};  // no year 0
    for (std::size_t at = output.find("Jewish:\r\n"); at != std::string::npos; at = output.find("Jewish:\r\n", at + 1))
      found.push_back(std::stoi(output.substr(at + 9, 8)));
    EXPECT_EQ(found.size(), static_cast<std::size_t>(kLastScanned) + 1) << "a year without a Passover report";
    return found;
  }();
  return days;
}

// Where Passover's day first falls below 1, and the year from which it
// never rises above 0 again: both exact.
TEST_P(DocumentTest, PassoversDaysBelowOneBeginWhereTheTextSays) {
  const std::string prose = Doc().Prose();
  std::smatch first, from;
  ASSERT_TRUE(Find(Doc(), prose, R"(first day below 1 is\s+`?\s?(-?[0-9]+) of March`?\s+for\s+([0-9]+))", first));
  ASSERT_TRUE(Find(Doc(), prose, R"(from\s+([0-9]+)\s+on,?\s+every\s+day\s+is\s+0\s+or\s+below)", from));
  const std::vector<int>& days = PassoverDays();
  ASSERT_GT(days.size(), 1U);
  std::size_t first_below = 0, last_above = 0;
  for (std::size_t year = 1; year < days.size(); ++year) {
    if (days[year] < 1 && first_below == 0) first_below = year;
    if (days[year] >= 1) last_above = year;
  }
  EXPECT_EQ(std::to_string(first_below), first[2].str());
  EXPECT_EQ(std::to_string(days[first_below]), first[1].str());
  EXPECT_EQ(std::to_string(last_above + 1), from[1].str());
}

// The year from which the Passover arithmetic overflows and the error it
// stops with: the year before is answered in full; from the year on, up to
// the largest, the Orthodox and Catholic reports are written, and then the
// error report instead of the third.
TEST_P(DocumentTest, TheOverflowBeginsWhereTheTextSays) {
  const std::string prose = Doc().Prose();
  std::smatch claim;
  ASSERT_TRUE(
      Find(Doc(), prose, R"(from\s+(?:the\s+year\s+)?([0-9]+),?\s+(?:on|upward)[^.]*?error\s+([0-9]+))", claim));
  const std::int64_t from = std::stoll(claim[1].str());
  const int error = std::stoi(claim[2].str());
  const Outcome before = RunFeastdates({.input = std::to_string(from - 1) + "\n0\n"});
  EXPECT_EQ(before.exit_status, 0) << Visible(before.output);
  EXPECT_NE(DateLine(before.output, "Jewish"), "");
  for (const std::int64_t year : {from, from + 1, std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
    SCOPED_TRACE(year);
    const Outcome outcome = RunFeastdates({.input = std::to_string(year) + "\n0\n"});
    EXPECT_EQ(outcome.exit_status, error);
    const std::string orthodox = DateLine(outcome.output, "Orthodox"), catholic = DateLine(outcome.output, "Catholic");
    ASSERT_NE(orthodox, "") << Visible(outcome.output);
    ASSERT_NE(catholic, "") << Visible(outcome.output);
    const std::string written = kPrompt + ReportsBeforeTheOverflow(orthodox, catholic);
    EXPECT_TRUE(MatchesByForm(outcome.output, written + ErrorReport(error))) << Visible(outcome.output);
  }
}

// The figures of the input syntax: the decimal range, the spellings the
// text gives a value, and the byte after which a word is cut.
TEST_P(DocumentTest, TheInputFiguresAreTheProgramsReading) {
  const std::string prose = Doc().Prose();
  std::smatch range, cut;
  ASSERT_TRUE(Find(Doc(), prose, R"((-[0-9]{10}) to ([0-9]{10}))", range));
  const std::int64_t lowest = std::stoll(range[1].str()), highest = std::stoll(range[2].str());
  EXPECT_TRUE(Accepted(std::to_string(lowest)));
  EXPECT_TRUE(Accepted(std::to_string(highest)));
  EXPECT_FALSE(Accepted(std::to_string(lowest - 1)));
  EXPECT_FALSE(Accepted(std::to_string(highest + 1)));

  // A negative year shows nothing of its value, so a spelling said to be
  // negative is checked negated: it and the value then name the same year.
  static const std::regex kSpelling(R"(`?([-+]?)([$%][0-9A-Fa-f]+)`?\s+is\s+(-?)([0-9]+))");
  bool spelled = false;
  for (auto it = std::sregex_iterator(prose.begin(), prose.end(), kSpelling); it != std::sregex_iterator(); ++it) {
    spelled = true;
    const std::smatch& claim = *it;
    const bool negative = claim[3].length() > 0;
    const std::string sign = (claim[1].str() == "-") != negative ? "-" : "";
    EXPECT_EQ(Answer(sign + claim[2].str()), Answer(claim[4].str())) << Doc().name << ": " << claim.str();
  }
  EXPECT_TRUE(spelled) << Doc().name << " gives no spelling's value";

  ASSERT_TRUE(Find(Doc(), prose, R"(after its ([0-9]+)th byte)", cut));
  const auto kept = static_cast<std::size_t>(std::stoul(cut[1].str()));
  EXPECT_EQ(Answer(std::string(kept - 1, '0') + "1999"), Answer("1")) << "the word is cut after its 1";
  EXPECT_EQ(Answer(std::string(kept, '0') + "7"), Answer("0")) << "the word is cut before the 7";
}

INSTANTIATE_TEST_SUITE_P(Docs, DocumentTest, ::testing::Values(&Readme, &ManPage),
                         [](const ::testing::TestParamInfo<DocumentOf>& doc) {
                           return doc.param == &Readme ? std::string("Readme") : std::string("ManPage");
                         });

}  // namespace
}  // namespace feastdates::testing
