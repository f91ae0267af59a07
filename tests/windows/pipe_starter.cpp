// SPDX-License-Identifier: MIT
// Starts a program with an anonymous pipe of CreatePipe's as its standard
// input, as a Windows parent does that feeds a child: it writes into the pipe
// everything its own standard input holds, closes the pipe's writing end,
// and waits for the child.  A read of the child's after that meets
// ERROR_BROKEN_PIPE, which is the pipe's end of input on Windows.  The
// child's standard output and error are the starter's own.
// Usage: pipe_starter PROGRAM           (exits with the program's status)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// The input to feed, at most this much: the tests' are a few lines.
constexpr DWORD kInputCapacity = 1 << 16;
char input[kInputCapacity];

int Fail(const char* what) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), what, static_cast<DWORD>(::lstrlenA(what)), &written, nullptr);
  return 127;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return Fail("usage: pipe_starter PROGRAM\r\n");
  // Everything to feed, before the child starts.
  DWORD size = 0;
  for (DWORD got = 0;
       size < kInputCapacity &&
       ::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), input + size, kInputCapacity - size, &got, nullptr) && got > 0;)
    size += got;

  // The reading end is inherited by the child; the writing end is not, so
  // that closing ours closes the pipe's last writer.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE reader = nullptr, writer = nullptr;
  if (!::CreatePipe(&reader, &writer, &inherited, 0)) return Fail("pipe_starter: CreatePipe failed\r\n");
  if (!::SetHandleInformation(writer, HANDLE_FLAG_INHERIT, 0))
    return Fail("pipe_starter: SetHandleInformation failed\r\n");

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = reader;
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(argv[1], nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
    return Fail("pipe_starter: CreateProcess failed\r\n");
  ::CloseHandle(reader);
  ::CloseHandle(child.hThread);

  // The pipe holds what it can; the rest goes as the child reads.
  for (DWORD at = 0; at < size;) {
    DWORD written = 0;
    if (!::WriteFile(writer, input + at, size - at, &written, nullptr)) break;
    at += written;
  }
  ::CloseHandle(writer);

  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(child.hProcess, &status);
  return static_cast<int>(status);
}
