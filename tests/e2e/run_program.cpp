// SPDX-License-Identifier: MIT
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "this_build.h"

namespace feastdates::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TempPath(const char* what) {
  std::string path = ::testing::TempDir() + "feastdates_" + what + "_XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("mkstemp");
  ::close(fd);
  return path;
}

}  // namespace

std::vector<std::string> ShellEnvironment() {
  const char* home = std::getenv("HOME");
  return {"HOME=" + std::string(home != nullptr ? home : "/"), "LANG=C.UTF-8", "PATH=/usr/local/bin:/usr/bin:/bin"};
}

pid_t StartFeastdates(const Run& run, int in, int out, int err, bool own_terminal) {
  // Everything the child needs is made before the fork: after it, the child
  // only moves descriptors, resets signals and starts the program.
  std::vector<std::string> words;
  words.insert(words.end(), run.under.begin(), run.under.end());
  const std::vector<std::string> command = ProgramCommand();
  words.insert(words.end(), command.begin(), command.end());
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> environment = ShellEnvironment();
  for (const std::string& entry : run.environment) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    environment.push_back(entry);
  }
  std::vector<char*> argv, envp;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child != 0) return child;

  // Out of the way of 0, 1 and 2 first, so that no descriptor is lost when
  // one of them is already where another must go.
  int standard[3] = {in, out, err};
  for (int& fd : standard) {
    if (fd >= 0) fd = ::fcntl(fd, F_DUPFD, 10);
  }
  for (int n = 0; n < 3; ++n) {
    if (standard[n] >= 0)
      ::dup2(standard[n], n);
    else
      ::close(n);
  }
  ::close_range(3, ~0U, 0);
  if (own_terminal) {
    // A session of its own, whose controlling terminal is its input.
    ::setsid();
    if (::ioctl(0, TIOCSCTTY, 0) != 0) ::_exit(127);
  }
  // What a user's shell gives a command: every signal at its default
  // action and none blocked, whatever this test runner inherited.  So a
  // closed pipe kills with SIGPIPE and a file past its size limit with
  // SIGXFSZ, unless feastdates turns them into failed writes itself.
  for (int signal = 1; signal < NSIG; ++signal) std::signal(signal, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (run.file_size_limit >= 0) {
    const rlimit limit{static_cast<rlim_t>(run.file_size_limit), static_cast<rlim_t>(run.file_size_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::execve(argv.front(), argv.data(), envp.data());
  ::_exit(127);
}

int WaitForExit(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Outcome RunFeastdates(const Run& run) {
  const std::string in_path = TempPath("in"), out_path = TempPath("out"), err_path = TempPath("err");
  std::ofstream(in_path, std::ios::binary) << run.input;

  int in = -1, out = -1;
  switch (run.stdin_kind) {
    case Stdin::kInput:
      in = ::open(in_path.c_str(), O_RDONLY | O_CLOEXEC);
      break;
    case Stdin::kDirectory:
      in = ::open("/", O_RDONLY | O_CLOEXEC);
      break;
    case Stdin::kClosed:
      break;
  }
  switch (run.stdout_kind) {
    case Stdout::kFile:
      out = ::open(out_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      break;
    case Stdout::kDevFull:
      out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
      break;
    case Stdout::kClosedPipe: {
      int pipe_ends[2] = {-1, -1};
      if (::pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      ::close(pipe_ends[0]);
      out = pipe_ends[1];
      break;
    }
    case Stdout::kClosed:
      break;
  }
  const int err = ::open(err_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);

  const pid_t child = StartFeastdates(run, in, out, err);
  for (const int fd : {in, out, err}) {
    if (fd >= 0) ::close(fd);
  }
  const int exit_status = WaitForExit(child);

  Outcome outcome{ReadFile(out_path), ReadFile(err_path), exit_status};
  for (const auto& path : {in_path, out_path, err_path}) std::remove(path.c_str());
  return outcome;
}

std::vector<std::string> ProgramCommand() {
  std::vector<std::string> command = ListItems(kEmulator);
  command.emplace_back(kProgram);
  return command;
}

bool CanFailAChosenRequest() {
  // As the platform's profile states it (strace installed, too).
  return Can("strace-write") && Can("strace-read");
}

std::vector<std::string> Strace(const std::vector<std::string>& options) {
  std::vector<std::string> words = {kStrace};
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

namespace {

// strace's options that watch the read requests on standard input's file
// alone (-P), in whichever thread makes them (-f), and say nothing of their
// own on standard error.
std::vector<std::string> StandardInputReads(const std::string& log) {
  return {"-f", "-o",        log, "--quiet=attach,personality,thread-execve,path-resolution", "-P", "/proc/self/fd/0",
          "-e", "trace=read"};
}

}  // namespace

std::vector<std::string> FailStandardInputRead(const std::string& input, int n, const std::string& error) {
  // strace counts the read requests on the file itself, not those a runtime,
  // an emulator or wine makes of other files (Node.js makes a varying number
  // before the module's first).  The program asks for 256 bytes each time;
  // wine fills a short read of a file with one more request, for the rest,
  // that the program never made.  So the count comes from a run of the same
  // input that records them: the program's n-th request is the n-th of 256
  // bytes, and a fault there changes nothing before it.
  const std::string log = TempPath("reads");
  RunFeastdates({.input = input, .under = Strace(StandardInputReads(log))});
  static const std::regex kRead(R"(^(?:[0-9]+ +)?read\([0-9]+, .*, ([0-9]+)\) += )");
  int reads = 0, requests = 0;
  std::ifstream in(log);
  for (std::string line; requests < n && std::getline(in, line);) {
    std::smatch read;
    if (!std::regex_search(line, read, kRead)) continue;
    ++reads;
    if (read[1] == "256") ++requests;
  }
  std::remove(log.c_str());
  if (requests < n) throw std::runtime_error("the program makes no read request " + std::to_string(n));
  std::vector<std::string> options = StandardInputReads("/dev/null");
  options.insert(options.end(), {"-e", "inject=read:error=" + error + ":when=" + std::to_string(reads)});
  return Strace(options);
}

std::vector<std::string> FailStandardOutputWrite(int n) {
  // Only requests on the file that standard output is count (-P): a runtime
  // such as Node.js makes writes of its own, a varying number of them; and
  // only the thread's that makes them, whichever of wine's it is (-f).
  return Strace({"-f", "-o", "/dev/null", "--quiet=attach,personality,thread-execve,path-resolution", "-P",
                 "/proc/self/fd/1", "-e", "trace=write", "-e", "inject=write:error=ENOSPC:when=" + std::to_string(n)});
}

int SystemErrorNumber(std::string_view name) {
  // As the platform's profile gives them (ERROR_NUMBERS).
  const int number = ErrorNumberNamed(name);
  if (number < 0) throw std::runtime_error("no number for " + std::string(name));
  return number;
}

std::vector<std::string> StandardRequests(const std::string& input, int& exit_status) {
  // A folder of this run's own: other runs of the suite share the machine.
  std::string traces = ::testing::TempDir() + "feastdates_trace_XXXXXX";
  if (::mkdtemp(traces.data()) == nullptr) throw std::runtime_error("mkdtemp " + traces);
  // One file per thread: under wine the program's requests are made by one
  // thread of wine's, on descriptors of wine's choosing, among wine's own.
  exit_status = RunFeastdates({.input = input,
                               .under = Strace({"-ff", "-s", "256", "-o", traces + "/t", "-e", "trace=read,write"})})
                    .exit_status;
  std::vector<std::string> requests;
  static const std::regex kPrompt(R"(^write\(([0-9]+), "Year \(0 to quit\) = ")");
  for (const auto& file : std::filesystem::directory_iterator(traces)) {
    std::ifstream in(file.path());
    std::vector<std::string> lines;
    std::string out;  // the descriptor of standard output: the one the prompt goes to
    for (std::string line; std::getline(in, line);) {
      std::smatch prompt;
      if (out.empty() && std::regex_search(line, prompt, kPrompt)) out = prompt[1].str();
      lines.push_back(line);
    }
    if (out.empty()) continue;
    // Standard input is read 256 bytes at a time; nothing else here is.
    static const std::regex kRead(R"(^read\([0-9]+, (.*, 256\).*))");
    for (const std::string& line : lines) {
      std::smatch read;
      if (line.starts_with("write(" + out + ",")) requests.push_back("write(1," + line.substr(7 + out.size()));
      if (std::regex_match(line, read, kRead)) requests.push_back("read(0, " + read[1].str());
    }
  }
  std::filesystem::remove_all(traces);
  return requests;
}

namespace {

// Waits for what `fd` gives until `done` says it is enough, at most
// `patience_ms` for each piece; appends it to `got`.
template <class Done>
void ReadInto(int fd, std::string& got, int patience_ms, Done done) {
  while (!done(got)) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, patience_ms) != 1) break;
    char chunk[512];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n <= 0) break;
    got.append(chunk, static_cast<std::size_t>(n));
  }
}

void Close(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

void TypeInto(int fd, std::string_view keys) {
  EXPECT_EQ(::write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

}  // namespace

PipeSession::PipeSession() {
  int to_program[2], from_program[2];
  if (::pipe2(to_program, O_CLOEXEC) != 0 || ::pipe2(from_program, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  child_ = StartFeastdates({}, to_program[0], from_program[1], STDERR_FILENO);
  ::close(to_program[0]);
  ::close(from_program[1]);
  input_ = to_program[1];
  output_ = from_program[0];
}

PipeSession::~PipeSession() {
  CloseInput();
  CloseOutput();
  if (child_ > 0) ExitStatus();
}

void PipeSession::Type(std::string_view keys) { TypeInto(input_, keys); }

std::string PipeSession::ReadUntil(const std::string& ending) {
  std::string got;
  ReadInto(output_, got, 60'000, [&](const std::string& s) { return s.ends_with(ending); });
  return got;
}

void PipeSession::CloseInput() { Close(input_); }
void PipeSession::CloseOutput() { Close(output_); }
int PipeSession::ExitStatus() { return WaitForExit(std::exchange(child_, -1)); }

TerminalSession::TerminalSession(SuspendKey suspend_key) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
  const int terminal = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;
  termios settings{};
  if (suspend_key == SuspendKey::kUndefined && ::tcgetattr(terminal, &settings) == 0) {
    settings.c_cc[VSUSP] = _POSIX_VDISABLE;
    ::tcsetattr(terminal, TCSANOW, &settings);
  }
  child_ = StartFeastdates({}, terminal, terminal, terminal, /*own_terminal=*/true);
  ::close(terminal);
}

TerminalSession::~TerminalSession() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    WaitForExit(child_);
  }
  Close(master_);
}

bool TerminalSession::WaitUntilKeysGoStraightToTheProgram() {
  // A change of the terminal's settings raises no event that the master
  // side can wait on, short of packet mode with external processing, which
  // would change the line discipline itself; so they are looked at until
  // they have changed, with a bound.
  for (int looked = 0; looked < 6'000; ++looked) {
    termios settings{};
    if (::tcgetattr(master_, &settings) != 0) return false;
    if ((settings.c_lflag & ICANON) == 0) return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

void TerminalSession::Type(std::string_view keys) { TypeInto(master_, keys); }

namespace {

// The read requests that the main thread of process `pid` has completed
// (the kernel counts one as it returns), or -1.
long CompletedReads(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/io");
  for (std::string line; std::getline(io, line);) {
    if (line.starts_with("syscr: ")) return std::stol(line.substr(7));
  }
  return -1;
}

// Whether that thread sleeps in a request on descriptor 0, its first
// argument: the program's own process, or the emulator's or runtime's that
// makes its requests as its own.  The request's number is left aside: a
// 32-bit x86 program on this 64-bit kernel numbers its requests as i386
// does (read is 3 there, 0 here), and the program's only request on
// descriptor 0 is its read.
bool ReadsStandardInput(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall");
  std::string number, first_argument;
  call >> number >> first_argument;
  return number != "running" && number != "-1" && first_argument == "0x0";
}

}  // namespace

bool TerminalSession::TypeAndWaitUntilItAsksAgain(std::string_view keys) {
  const long before = CompletedReads(child_);
  Type(keys);
  // Neither count nor sleep raises an event that this side can wait on, so
  // they are looked at until both have come, with a bound.
  for (int looked = 0; looked < 6'000; ++looked) {
    if (CompletedReads(child_) > before && ReadsStandardInput(child_)) return true;
    ::poll(nullptr, 0, 10);
  }
  return false;
}

std::string TerminalSession::ShownUntil(const std::string& ending, int patience_ms) {
  ReadInto(master_, shown_, patience_ms, [&](const std::string& s) { return s.find(ending) != std::string::npos; });
  return std::exchange(shown_, "");
}

std::string TerminalSession::ShownSoFar() {
  // Without waiting: the line discipline's read pushes the terminal's
  // pending output through before it finds none (a poll would not).
  const int flags = ::fcntl(master_, F_GETFL);
  ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  char chunk[512];
  for (ssize_t n; (n = ::read(master_, chunk, sizeof chunk)) > 0;) shown_.append(chunk, static_cast<std::size_t>(n));
  ::fcntl(master_, F_SETFL, flags);
  return std::exchange(shown_, "");
}

int TerminalSession::ExitStatus() {
  // Waits for the program's end itself, the process's descriptor becoming
  // readable, with a bound for a program that never ends.
  const int process = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
  if (process < 0) throw std::runtime_error("pidfd_open");
  pollfd ended{process, POLLIN, 0};
  const int ready = ::poll(&ended, 1, 60'000);
  ::close(process);
  if (ready != 1) return -1;
  return WaitForExit(std::exchange(child_, -1));
}

std::string Capture(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  ::pclose(pipe);
  return output;
}

}  // namespace feastdates::testing
