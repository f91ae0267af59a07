// SPDX-License-Identifier: MIT
// The checks that lead to the run-time error stop.  Each check is inlined
// where it stands; its failing half is one call of Stop from that very place,
// so that Stop's return address names the check that fired (where code has
// no addresses, one call of StopAtSite, which the build marks with its own
// place).
#pragma once

#include "base/compiler.h"
#include "base/runtime_error.h"
#include "base/system.h"

namespace feastdates {

// Where code has no addresses to take (WebAssembly), a check stops through
// this counterpart of Stop (runtime_error.h) instead: located at `site`,
// which each check gives as &system::kSiteMark and the build turns into the
// place of this very call (system.h).  Defined by the seam of such a system
// alone.
FEASTDATES_NOMERGE [[gnu::noinline, gnu::cold]] void StopAtSite(ErrorNumber number, const void* site);

FEASTDATES_AT_CALL_SITE inline void StopIf(bool failed, ErrorNumber number) {
  if (failed) [[unlikely]] {
    if constexpr (system::kCodeHasAddresses) {
      Stop(number);
    } else {
      StopAtSite(number, &system::kSiteMark);
    }
    __builtin_trap();
  }
}

}  // namespace feastdates
