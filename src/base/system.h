// SPDX-License-Identifier: MIT
// Everything the program asks of the operating system, and nothing more:
// the two standard streams, the end of the process, and where an address's
// image was loaded.  One file per platform family implements it, chosen by
// the platform's profile: system_posix.cpp, system_windows.cpp,
// system_dos.cpp and system_wasi.cpp.  No other source file includes an
// operating system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/error_number.h"

namespace feastdates::system {

// The most bytes one read or write request of the streams moves: the size of
// each stream's buffer.
inline constexpr std::size_t kRequestBytes = 256;

// Sets up the standard streams for the dialogue, before its first request:
// bytes pass both ways untranslated, and a write the system cannot carry out
// comes back as a failed write instead of ending the program (a closed pipe,
// a file at its size limit, a medium that has gone).
void PrepareStandardStreams();

// What one read request delivered: `count` bytes, or none and the failure's
// code.  A delivery of no bytes without a code is end of input.
struct Delivery {
  std::size_t count = 0;
  ErrorNumber failure = 0;
};

// One read request on standard input for up to into.size() bytes, at most
// kRequestBytes.  A failed
// request delivers nothing and the system's code for the failure; what the
// platform calls the end of its input (a closed pipe's writer, a Ctrl-Z line
// on a console) delivers nothing without a code.
Delivery ReadStandardInput(std::span<char> into);

// One write request on standard output, of at most kRequestBytes; whether
// the system took every byte.
bool WriteStandardOutput(std::span<const char> bytes);

// Ends the process at once with `status`: no exit handler runs, nothing is
// flushed.
[[noreturn]] void EndProcess(int status);

// The load address of the executable or library whose image holds
// `address`, or 0 when the system cannot tell.
std::uintptr_t ImageBase(const void* address);

// Whether the program's code has addresses that it can take: true for a
// machine's code in memory, false for WebAssembly, whose code lies outside
// the memory the program addresses, so that no return address exists.  The
// build states it (FEASTDATES_CODE_HAS_ADDRESSES) from the target's facts.
inline constexpr bool kCodeHasAddresses = FEASTDATES_CODE_HAS_ADDRESSES;

// Where code has no addresses, each check site passes the address of
// kSiteMark to StopAtSite (check.h), which the linker writes into the call
// as a constant of fixed width; a step after the link replaces each such
// constant with the offset, in the module's code section, of the call that
// follows it.  The same step writes into kCallerOfMain the code offset of
// the start-up code's call of main.  Without that step, every site names
// the mark itself.
extern const char kSiteMark;
extern const std::uint32_t kCallerOfMain;

}  // namespace feastdates::system
