// SPDX-License-Identifier: MIT
// The operating system seam on POSIX systems (Linux, the BSDs, macOS).
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "base/system.h"

namespace feastdates::system {

void PrepareStandardStreams() {
  // The kernel answers a write it refuses with a signal whose default action
  // kills: SIGPIPE when the reader of a pipe or socket has gone, SIGXFSZ when
  // a file would grow past its size limit (ulimit -f).  Ignored, the same
  // write fails with EPIPE or EFBIG (or is short), which the program reports
  // as error 101.  No other signal stands for a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

Delivery ReadStandardInput(std::span<char> into) {
  const ssize_t count = ::read(STDIN_FILENO, into.data(), into.size());
  if (count < 0) return {.count = 0, .failure = static_cast<ErrorNumber>(errno)};
  return {.count = static_cast<std::size_t>(count)};
}

bool WriteStandardOutput(std::span<const char> bytes) {
  const ssize_t taken = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
  return taken >= 0 && static_cast<std::size_t>(taken) == bytes.size();
}

#if FEASTDATES_WRITES_PROFILE
// The coverage build's profile runtime writes the counts as a process exits,
// which _exit skips: the end writes them first (cmake/Coverage.cmake).
extern "C" int __llvm_profile_write_file(void);  // NOLINT: the runtime's own name
#endif

void EndProcess(int status) {
#if FEASTDATES_WRITES_PROFILE
  __llvm_profile_write_file();
#endif
  ::_exit(status);
}

std::uintptr_t ImageBase(const void* address) {
  Dl_info image{};
  if (::dladdr(address, &image) == 0) return 0;
  return reinterpret_cast<std::uintptr_t>(image.dli_fbase);
}

}  // namespace feastdates::system
