// SPDX-License-Identifier: MIT
#include "base/runtime_error.h"

#include <cstdint>

#include "base/check.h"
#include "base/output_stream.h"
#include "base/system.h"

namespace feastdates {
namespace {

const void* caller_of_main = nullptr;

}  // namespace

ErrorLocation LocationOf(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if constexpr (!system::kCodeHasAddresses) return static_cast<ErrorLocation>(at);
  return static_cast<ErrorLocation>(at - system::ImageBase(address));
}

void RecordCallerOfMain(const void* return_address) { caller_of_main = return_address; }

void RuntimeError(ErrorNumber number, ErrorLocation location) {
  // The report has a stream of its own; the dialogue's holds nothing now,
  // since every statement hands its bytes over when it ends.
  OutputStream report;
  report << "Runtime error " << Decimal(number) << " at 0x" << Hex8(location) << kLineEnd;
  report.EndStatement();
  report << "  0x" << Hex8(location) << kLineEnd;
  report.EndStatement();
  ErrorLocation caller = 0;
  if constexpr (system::kCodeHasAddresses) {
    caller = LocationOf(caller_of_main);
  } else {
    caller = system::kCallerOfMain;
  }
  report << "  0x" << Hex8(caller) << kLineEnd;
  report.EndStatement();
  report << kLineEnd;
  report.EndStatement();
  system::EndProcess(ExitStatusOf(number));
}

void Stop(ErrorNumber number) {
  if constexpr (system::kCodeHasAddresses) RuntimeError(number, LocationOf(__builtin_return_address(0)));
}

}  // namespace feastdates
