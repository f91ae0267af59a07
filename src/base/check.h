// SPDX-License-Identifier: MIT
// The checks that lead to the run-time error stop.  Each check is inlined
// where it stands; its failing half is one call of Stop from that very place,
// so that Stop's return address names the check that fired.
#pragma once

#include "base/runtime_error.h"

// FEASTDATES_AT_CALL_SITE marks an always-inlined helper whose code debug
// information attributes to the line that uses it (clang's nodebug does
// that), so that addr2line names the calculator's line and not this header's.
// FEASTDATES_NOMERGE keeps clang from folding the Stop calls of many checks
// into one; for GCC, the build turns off the passes that would.
#if defined(__clang__)
#define FEASTDATES_AT_CALL_SITE [[gnu::always_inline, gnu::nodebug]]
#define FEASTDATES_NOMERGE [[clang::nomerge]]
#else
#define FEASTDATES_AT_CALL_SITE [[gnu::always_inline]]
#define FEASTDATES_NOMERGE
#endif

namespace feastdates {

// Stops the program with `number`, located at the return address of this
// call.  It never returns, but is deliberately not declared [[noreturn]]:
// after a noreturn call a compiler may place nothing, so that the return
// address would be the first byte of unrelated code.  Each check follows the
// call with a trap instruction of its own line instead.
FEASTDATES_NOMERGE [[gnu::noinline, gnu::cold]] void Stop(ErrorNumber number);

FEASTDATES_AT_CALL_SITE inline void StopIf(bool failed, ErrorNumber number) {
  if (failed) [[unlikely]] {
    Stop(number);
    __builtin_trap();
  }
}

}  // namespace feastdates
