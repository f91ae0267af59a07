// SPDX-License-Identifier: MIT
// Runs the built feastdates as a user's shell would: standard input from
// bytes, standard output to a file, a pipe or a faulty device.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace feastdates::testing {

enum class Stdout {
  kFile,        // a fresh file, read back afterwards
  kDevFull,     // /dev/full: every write fails with ENOSPC
  kClosedPipe,  // a pipe whose reader has gone
  kClosed,      // no file descriptor 1 at all
};

enum class Stdin {
  kInput,      // a file holding `input`
  kDirectory,  // a directory: every read fails with EISDIR
  kClosed,     // no file descriptor 0 at all: every read fails with EBADF
};

struct Run {
  std::string input{};
  Stdin stdin_kind = Stdin::kInput;
  Stdout stdout_kind = Stdout::kFile;
  long file_size_limit = -1;  // RLIMIT_FSIZE in bytes for a kFile run; -1: none
  std::vector<std::string> arguments{};
  // NAME=value entries on top of the shell's environment (kShellEnvironment),
  // each in place of the shell's variable of the same name.
  std::vector<std::string> environment{};
  // When not empty, the program runs under strace with these options, which
  // can record its system requests or make one of them fail.
  std::vector<std::string> strace_options{};
};

inline constexpr const char* kStrace = "/usr/bin/strace";
// Whether strace can make a chosen write request of the program fail.
bool CanFailAChosenWrite();
// Whether strace can make a chosen read request of the program fail.
bool CanFailAChosenRead();
// strace options that make the program's n-th read of standard input (from
// 1) fail with `error` (a name such as EIO), and no other request.
std::vector<std::string> FailStandardInputRead(int n, const std::string& error);
// Whether strace can record the program's own requests, if only among an
// emulator's.
bool CanRecordRequests();

// The number the program reports for a failed read with the system error
// `name` (EIO, EPERM): Linux's errno, or for a WebAssembly module WASI's own
// numbering, which its runtime translates into.
int SystemErrorNumber(std::string_view name);

// The command that starts the program: the emulator's words, if the program
// is for another machine, then the program itself.
std::vector<std::string> ProgramCommand();

struct Outcome {
  std::string output;  // what reached standard output
  std::string errors;  // what reached standard error
  int exit_status;     // the exit status, or 128 + signal for a death by signal
};

Outcome RunFeastdates(const Run& run);

// What a login shell on a Debian machine hands a command it starts.
std::vector<std::string> ShellEnvironment();

// The one way every test starts the program, as a user's shell starts a
// command: `in`, `out` and `err` become its descriptors 0, 1 and 2 (-1 leaves
// one closed) and no other descriptor of the runner stays open; every signal
// is at its default action and none is blocked, whatever the runner
// inherited; the environment is the shell's with `run.environment` on top.
// `run` also gives the arguments, the file-size limit and the strace options;
// its input and descriptor kinds are RunFeastdates' business.  The caller
// keeps its own copies of the descriptors.  Returns the child's process id.
pid_t StartFeastdates(const Run& run, int in, int out, int err);

// Waits for a started program: its exit status, or 128 + signal for a death
// by signal.
int WaitForExit(pid_t child);

// Runs a command line through /bin/sh and returns its standard output.
std::string Capture(const std::string& command);

}  // namespace feastdates::testing
