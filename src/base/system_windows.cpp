// SPDX-License-Identifier: MIT
// The operating system seam on Windows.  The standard handles are used
// directly, below the C runtime: its text mode would turn every LF written
// into CR LF (so CR LF into CR CR LF) and take a Ctrl-Z byte for the end of
// a file.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "base/system.h"

namespace feastdates::system {
namespace {

// ReadFile and WriteFile count in DWORD; a request moves at most
// kRequestBytes, which a DWORD holds.
DWORD RequestSize(std::size_t size) { return static_cast<DWORD>(size); }

// Ends the program on Ctrl-C and Ctrl-Break as Windows' own handler ends a
// console program, with STATUS_CONTROL_C_EXIT, and returns FALSE (not
// handled) for any other event.  wine's own handler ends it with status 0,
// the status of the year 0; saying it here makes the two the same.
BOOL WINAPI EndOnInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ::ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

}  // namespace

void PrepareStandardStreams() {
  // Windows has no signal for a failed write: a closed pipe or a full disk
  // fails WriteFile.  What it has instead is the critical-error message box
  // (a drive or medium that has gone), which would wait for a click that a
  // console program cannot expect; without it the request simply fails.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  ::SetConsoleCtrlHandler(EndOnInterrupt, TRUE);
}

Delivery ReadStandardInput(std::span<char> into) {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  DWORD count = 0;
  if (::ReadFile(input, into.data(), RequestSize(into.size()), &count, nullptr) == 0) {
    const DWORD failure = ::GetLastError();
    // A pipe whose writer has closed is the end of its input, not a fault.
    if (failure == ERROR_BROKEN_PIPE) return {};
    return {.count = 0, .failure = static_cast<ErrorNumber>(failure)};
  }
  // On a console, a line that begins with Ctrl-Z is how the user ends the
  // input.  In a file or a pipe a Ctrl-Z byte is a byte like any other.
  if (count > 0 && into[0] == '\x1a' && ::GetFileType(input) == FILE_TYPE_CHAR) return {};
  return {.count = count};
}

bool WriteStandardOutput(std::span<const char> bytes) {
  DWORD taken = 0;
  const BOOL written =
      ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), RequestSize(bytes.size()), &taken, nullptr);
  return written != 0 && taken == bytes.size();
}

void EndProcess(int status) { ::ExitProcess(static_cast<UINT>(status)); }

std::uintptr_t ImageBase(const void* address) {
  HMODULE module = nullptr;
  constexpr DWORD kByAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (::GetModuleHandleExW(kByAddress, static_cast<LPCWSTR>(address), &module) == 0) return 0;
  return reinterpret_cast<std::uintptr_t>(module);
}

}  // namespace feastdates::system
