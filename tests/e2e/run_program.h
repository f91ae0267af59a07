// SPDX-License-Identifier: MIT
// Every way the end-to-end tests start the built feastdates, each as a
// user's shell would start it: standard input from bytes, a directory or
// nothing; standard output to a file, a faulty device, a pipe or a
// terminal; under strace, to record its requests or fail a chosen one, or
// under valgrind; behind the emulator when it is for another machine.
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
  // NAME=value entries on top of the shell's environment (ShellEnvironment),
  // each in place of the shell's variable of the same name.
  std::vector<std::string> environment{};
  // When not empty, the tool the program runs under, by its full path, with
  // its options: strace (Strace, FailStandardInputRead,
  // FailStandardOutputWrite) or valgrind.
  std::vector<std::string> under{};
};

struct Outcome {
  std::string output;  // what reached standard output
  std::string errors;  // what reached standard error
  int exit_status;     // the exit status, or 128 + signal for a death by signal
};

// Runs the program to its end on the descriptors `run` names.
Outcome RunFeastdates(const Run& run);

// What a login shell on a Debian machine hands a command it starts.
std::vector<std::string> ShellEnvironment();

// The command that starts the program: the emulator's words, if the program
// is for another machine, then the program itself.
std::vector<std::string> ProgramCommand();

// The one way every test starts the program, as a user's shell starts a
// command: `in`, `out` and `err` become its descriptors 0, 1 and 2 (-1 leaves
// one closed) and no other descriptor of the runner stays open; every signal
// is at its default action and none is blocked, whatever the runner
// inherited; the environment is the shell's with `run.environment` on top.
// With `own_terminal`, the program leads a session of its own whose
// controlling terminal is `in`, as a shell's job on a terminal.  `run` also
// gives the arguments, the file-size limit and the tool to run under; its
// input and descriptor kinds are RunFeastdates' business.  The caller keeps
// its own copies of the descriptors.  Returns the child's process id.
pid_t StartFeastdates(const Run& run, int in, int out, int err, bool own_terminal = false);

// Waits for a started program: its exit status, or 128 + signal for a death
// by signal.
int WaitForExit(pid_t child);

// --- strace ---

inline constexpr const char* kStrace = "/usr/bin/strace";
inline constexpr const char* kValgrind = "/usr/bin/valgrind";

// Whether strace can fail the program's n-th read or write request, which
// takes the program's requests alone to count: not so under a sanitizer's
// runtime, which makes requests of its own and cannot end under ptrace, nor
// under wine, which makes a Windows program's requests among its own.
// qemu-user, by contrast, makes each of the guest's requests as one of its
// own, and only those.
bool CanFailAChosenRequest();

// Runs under strace with these options.
std::vector<std::string> Strace(const std::vector<std::string>& options);
// Under strace, the program's n-th read request (from 1) on standard
// input's file holding `input` fails with `error` (a name such as EIO), and
// no other request.
std::vector<std::string> FailStandardInputRead(const std::string& input, int n, const std::string& error);
// Under strace, the program's n-th write request (from 1) on standard
// output's file fails with ENOSPC, and only that one, so that the report of
// its statement can be written after it.
std::vector<std::string> FailStandardOutputWrite(int n);

// The number the program reports for a failed read with the system error
// `name` (EIO, EPERM): Linux's errno, for a WebAssembly module WASI's own
// numbering, which its runtime translates into, and for a Windows program
// the Windows error that wine translates it into.
int SystemErrorNumber(std::string_view name);

// The read and write requests the program makes on its standard input and
// output for `input`, as strace records them, each written with descriptors
// 0 and 1 whatever the ones the requests were made on.  `exit_status` is the
// run's.
std::vector<std::string> StandardRequests(const std::string& input, int& exit_status);

// --- interactive sessions ---

// The program on two pipes, as a script would drive it; its standard error
// is the runner's, as a terminal would be.
class PipeSession {
 public:
  PipeSession();
  ~PipeSession();
  PipeSession(const PipeSession&) = delete;
  PipeSession& operator=(const PipeSession&) = delete;

  void Type(std::string_view keys);
  // What the program writes until it has written `ending`, waiting for each
  // piece as it comes, with a bound of a minute (a first start of wine on a
  // busy machine takes seconds).
  std::string ReadUntil(const std::string& ending);
  void CloseInput();
  void CloseOutput();
  int ExitStatus();

 private:
  pid_t child_ = -1;
  int input_ = -1;
  int output_ = -1;
};

// The program on a terminal of its own: a pseudo-terminal in the line
// discipline's default, canonical mode, as a shell leaves it, that is its
// standard input, output and error and its session's controlling terminal.
// Without the suspend key, Ctrl-Z is a key the program reads, as after
// `stty susp undef`.
class TerminalSession {
 public:
  enum class SuspendKey { kCtrlZ, kUndefined };
  explicit TerminalSession(SuspendKey suspend_key = SuspendKey::kCtrlZ);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Started() const { return child_ > 0; }
  // Waits until the program has taken the terminal out of canonical mode,
  // to read each key as it comes, as a console of its own does (wine's);
  // false if it has not within a minute.  Keys typed before would meet the
  // line discipline's canonical mode (Enter as LF, a line held back).
  bool WaitUntilKeysGoStraightToTheProgram();
  void Type(std::string_view keys);
  // Types `keys` and waits until the program has taken them and asks for
  // more: its process has completed one more read request than before, and
  // sleeps in the next read of its standard input.  false if that has not
  // come within a minute.  Whatever it wrote in between, it wrote before.
  bool TypeAndWaitUntilItAsksAgain(std::string_view keys);
  // What the terminal has shown since last asked: all that the program has
  // written by now, since a read of the terminal first takes in what is on
  // its way to it.
  std::string ShownSoFar();
  // What the terminal shows until `ending` has come, or until `patience_ms`
  // has gone by without it (echoed keys included).
  std::string ShownUntil(const std::string& ending, int patience_ms);
  // The exit status, or -1 if the program has not ended within a minute
  // (it is then killed).
  int ExitStatus();

 private:
  int master_ = -1;
  pid_t child_ = -1;
  std::string shown_;
};

// Runs a command line through /bin/sh and returns its standard output.
std::string Capture(const std::string& command);

}  // namespace feastdates::testing
