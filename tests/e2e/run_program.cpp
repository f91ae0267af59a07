// SPDX-License-Identifier: MIT
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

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

pid_t StartFeastdates(const Run& run, int in, int out, int err) {
  // Everything the child needs is made before the fork: after it, the child
  // only moves descriptors, resets signals and starts the program.
  std::vector<std::string> words;
  if (!run.strace_options.empty()) {
    words.push_back(kStrace);
    words.insert(words.end(), run.strace_options.begin(), run.strace_options.end());
  }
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
  std::vector<std::string> command;
  const std::string_view emulator = FEASTDATES_EMULATOR;  // words joined by '|'
  for (std::size_t start = 0; start < emulator.size();) {
    const std::size_t end = std::min(emulator.find('|', start), emulator.size());
    command.emplace_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  command.emplace_back(FEASTDATES_PROGRAM);
  return command;
}

bool CanRecordRequests() {
#if defined(FEASTDATES_SANITIZED)
  // The sanitizer runtime makes write requests of its own and cannot end
  // under ptrace: what strace would count is not the program's alone.
  return false;
#elif defined(FEASTDATES_IMAGE_COM)
  // A DOS program's requests are dosbox's business: none of them is a
  // request of the host's kernel.
  return false;
#else
  return ::access(kStrace, X_OK) == 0;
#endif
}

bool CanFailAChosenRead() {
#if defined(FEASTDATES_IMAGE_PE)
  // Wine reads from its server and its own files among the program's reads.
  return false;
#else
  return CanRecordRequests();
#endif
}

std::vector<std::string> FailStandardInputRead(int n, const std::string& error) {
  // strace counts every read request, the loader's and the emulator's too,
  // so the count starts where the program's first read of standard input
  // lies in a run that only records them.
  static const int reads_before = [] {
    const std::string trace = TempPath("reads");
    RunFeastdates({.input = "0\n", .strace_options = {"-o", trace, "-e", "trace=read"}});
    std::ifstream in(trace);
    int before = 0;
    for (std::string line; std::getline(in, line) && !line.starts_with("read(0, "); ++before) {
    }
    std::remove(trace.c_str());
    return before;
  }();
  return {"-o",         "/dev/null", "-e",
          "trace=read", "-e",        "inject=read:error=" + error + ":when=" + std::to_string(reads_before + n)};
}

bool CanFailAChosenWrite() {
#if defined(FEASTDATES_IMAGE_PE)
  // Wine makes a Windows program's requests among its own, so the n-th
  // write request is not the program's n-th.  qemu-user, by contrast, makes
  // each of the guest's requests as one of its own, and only those.
  return false;
#else
  return CanRecordRequests();
#endif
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
