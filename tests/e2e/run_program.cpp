// SPDX-License-Identifier: MIT
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

Outcome RunFeastdates(const Run& run) {
  const std::string in_path = TempPath("in"), out_path = TempPath("out"), err_path = TempPath("err");
  std::ofstream(in_path, std::ios::binary) << run.input;

  int pipe_ends[2] = {-1, -1};
  if (run.stdout_kind == Stdout::kClosedPipe) {
    if (::pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
    ::close(pipe_ends[0]);
  }

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    const int in = run.stdin_kind == Stdin::kClosed
                       ? -1
                       : ::open(run.stdin_kind == Stdin::kDirectory ? "/" : in_path.c_str(), O_RDONLY);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_TRUNC);
    int out = -1;
    switch (run.stdout_kind) {
      case Stdout::kFile:
        out = ::open(out_path.c_str(), O_WRONLY | O_TRUNC);
        break;
      case Stdout::kDevFull:
        out = ::open("/dev/full", O_WRONLY);
        break;
      case Stdout::kClosedPipe:
        out = pipe_ends[1];
        break;
      case Stdout::kClosed:
        break;
    }
    if (in >= 0)
      ::dup2(in, 0);
    else
      ::close(0);
    ::dup2(err, 2);
    if (out >= 0)
      ::dup2(out, 1);
    else
      ::close(1);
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
    std::vector<char*> argv;
    if (!run.strace_options.empty()) {
      argv.push_back(const_cast<char*>(kStrace));
      for (const auto& o : run.strace_options) argv.push_back(const_cast<char*>(o.c_str()));
    }
    const std::vector<std::string> command = ProgramCommand();
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    for (const auto& a : run.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : run.environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ::execve(argv.front(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
  int status = 0;
  ::waitpid(child, &status, 0);

  Outcome outcome{ReadFile(out_path), ReadFile(err_path),
                  WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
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
#else
  return ::access(kStrace, X_OK) == 0;
#endif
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
