// SPDX-License-Identifier: MIT
// peak_rss REPORT COMMAND [ARGUMENT...]: runs the command on this process's
// descriptors and environment, writes into the file REPORT the peak resident
// memory, in KiB, of the command and the processes it starts, together, and
// exits with the command's status, or 128 + the signal that ended it.
//
// Together: while the command runs, every few milliseconds, the peaks so far
// (VmHWM) of the processes of its tree that are alive are added up; a runner
// that is a script in front of an emulator holds its input in the script,
// whose peak is the emulator's smaller one.  And at its end, the largest peak
// of any of them (wait4's ru_maxrss), for a run too short to be looked at.
// The end-to-end driver starts this in front of the runner and the program:
// a forked child's pages count toward its peak until it execs, so the peak
// starts from this small process's memory, not the driver's.
#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The peak resident memory of the process `pid` so far, in KiB; 0 if it has
// gone.
long PeakOf(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The peaks of `pid` and of every process below it, added up.
long TreePeak(const std::string& pid) {
  long sum = PeakOf(pid);
  DIR* tasks = ::opendir(("/proc/" + pid + "/task").c_str());
  if (tasks == nullptr) return sum;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream children("/proc/" + pid + "/task/" + task->d_name + "/children");
    for (std::string child; children >> child;) sum += TreePeak(child);
  }
  ::closedir(tasks);
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: peak_rss REPORT COMMAND [ARGUMENT...]\n", stderr);
    return 125;
  }
  const pid_t child = ::fork();
  if (child < 0) return 126;
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  long peak = 0;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = ::wait4(child, &status, WNOHANG, &usage);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) return 126;
    peak = std::max(peak, TreePeak(std::to_string(child)));
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
  peak = std::max(peak, usage.ru_maxrss);
  std::FILE* report = std::fopen(argv[1], "w");
  if (report == nullptr || std::fprintf(report, "%ld\n", peak) < 0 || std::fclose(report) != 0) return 126;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
