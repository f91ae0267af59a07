// SPDX-License-Identifier: MIT
#include "base/runtime_error.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/check.h"
#include "base/io_result.h"
#include "base/output_stream.h"
#include "base/system.h"

namespace feastdates {
namespace {

const void* caller_of_main = nullptr;

// A return address as the code it returns to starts: without the low bits
// that the processor keeps beside the address and that
// __builtin_extract_return_addr leaves (the Thumb state bit of a return into
// Thumb code), as the platform's profile states them.
const void* CodeAt(const void* return_address) {
  constexpr std::uintptr_t kFlags = FEASTDATES_RETURN_ADDRESS_FLAGS;  // [0, 7]
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(return_address) & ~kFlags);
}

// A code address as the report writes it: its offset from the start of its
// image, low 32 bits.  (A module whose code has no addresses is loaded at
// none: ImageBase is 0, and a check's site is its offset already.)
std::uint32_t LocationOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  return static_cast<std::uint32_t>(at - system::ImageBase(address));
}

constexpr std::string_view kFirstLineStart = "Runtime error ";
constexpr std::string_view kAt = " at 0x";
constexpr std::string_view kIndent = "  0x";
constexpr std::size_t kHexDigits = 8;
static_assert(FitsOneRequest({kFirstLineStart.size(), NumberText::kCapacity, kAt.size(), kHexDigits, kLineEnd.size()}));
static_assert(FitsOneRequest({kIndent.size(), kHexDigits, kLineEnd.size()}));

// One line of the report, in one request and with no I/O check: the report
// is what a failed check leads to, so a line that cannot be written leaves
// the code set, and the lines after it do nothing.
template <typename... Pieces>
void WriteLine(OutputStream& report, const Pieces&... pieces) {
  (report << ... << pieces) << kLineEnd;
  report.EndStatement();
}

}  // namespace

void RecordCallerOfMain(const void* return_address) { caller_of_main = CodeAt(return_address); }

void StopAt(ErrorNumber number, const void* address) {
  const std::uint32_t location = LocationOf(address);
  // A stop from a check finds no failure waiting; an interrupt may come
  // between a failed request and its check, and the report is written all
  // the same.
  IoFailure = 0;
  // The report has a stream of its own.  After a check the dialogue's holds
  // nothing, since every statement hands its bytes over when it ends; what
  // an interrupted statement had gathered in it is dropped.
  OutputStream report;
  WriteLine(report, kFirstLineStart, Decimal(number), kAt, Hex8(location));
  WriteLine(report, kIndent, Hex8(location));
  // Where code has no addresses, the build has written the caller's place
  // into kCallerOfMain.
  std::uint32_t caller = 0;
  if constexpr (system::kCodeHasAddresses) {
    caller = LocationOf(caller_of_main);
  } else {
    caller = system::kCallerOfMain;
  }
  WriteLine(report, kIndent, Hex8(caller));
  WriteLine(report);
  system::EndProcess(ExitStatusOf(number));
}

// Where code has no addresses, no check calls Stop, and there is no return
// address to take (StopAtSite stands in).  The return address as the
// processor keeps it may carry more than the address: PA-RISC keeps the
// privilege level in its two low bits.  GCC's and clang's
// __builtin_extract_return_addr gives the address alone (GCC manual, "Getting
// the Return or Frame Address of a Function").
void Stop(ErrorNumber number) {
  if constexpr (system::kCodeHasAddresses)
    StopAt(number, CodeAt(__builtin_extract_return_addr(__builtin_return_address(0))));
}

}  // namespace feastdates
