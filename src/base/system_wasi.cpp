// SPDX-License-Identifier: MIT
// The operating system seam on WASI (wasi_snapshot_preview1), for any WASI
// runtime: Node.js, wasmtime, a browser's shim.  Every request is one call
// of the system interface itself, so that one read or write of the program
// is one of the runtime's; the error numbers are WASI's own (EBADF is 8).
#include <wasi/api.h>

#include <cstdint>

#include "base/check.h"
#include "base/runtime_error.h"
#include "base/system.h"

namespace feastdates::system {

namespace {

constexpr __wasi_fd_t kStandardInput = 0;
constexpr __wasi_fd_t kStandardOutput = 1;

}  // namespace

// A WASI runtime has no signals: a write it cannot carry out (a closed
// pipe, a full disk) comes back as an error code.
void PrepareStandardStreams() {}

Delivery ReadStandardInput(std::span<char> into) {
  const __wasi_iovec_t buffer{.buf = reinterpret_cast<std::uint8_t*>(into.data()), .buf_len = into.size()};
  __wasi_size_t count = 0;
  const __wasi_errno_t failure = __wasi_fd_read(kStandardInput, &buffer, 1, &count);
  if (failure != __WASI_ERRNO_SUCCESS) return {.count = 0, .failure = static_cast<ErrorNumber>(failure)};
  return {.count = count};
}

bool WriteStandardOutput(std::span<const char> bytes) {
  const __wasi_ciovec_t buffer{.buf = reinterpret_cast<const std::uint8_t*>(bytes.data()), .buf_len = bytes.size()};
  __wasi_size_t taken = 0;
  return __wasi_fd_write(kStandardOutput, &buffer, 1, &taken) == __WASI_ERRNO_SUCCESS && taken == bytes.size();
}

void EndProcess(int status) { __wasi_proc_exit(static_cast<__wasi_exitcode_t>(status)); }

// A module is not loaded at an address: its locations are code offsets.
std::uintptr_t ImageBase(const void*) { return 0; }

// Their values are what the step after the link looks for: the mark's
// address, and this word in the data section, which it replaces.  Not
// constant, so that no reader folds the word's first value in.
extern const char kSiteMark = 0;
extern const std::uint32_t kCallerOfMain = 0xFEA5DA7E;

}  // namespace feastdates::system

namespace feastdates {

// The error stop where code has no addresses (see check.h); defined with
// the seam that needs it, so that no other build carries it.  The site is
// the check's place in the code section, and ImageBase is 0: the stop at an
// address names it as it is.
void StopAtSite(ErrorNumber number, const void* site) { StopAt(number, site); }

}  // namespace feastdates
