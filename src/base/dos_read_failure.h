// SPDX-License-Identifier: MIT
// The error number of a failed read on DOS, from the two codes DOS gives for
// it.  A header of its own, free of DOS, so that the host's unit tests check
// the rule that the DOS seam applies.
#pragma once

#include <cstdint>

#include "base/error_number.h"

namespace feastdates {

// The error number of a read that DOS failed: its extended error code (int
// 21h function 59h), or where that is 0, which DOS gives when it kept none,
// the failed request's own code (AX on return with the carry set).  Two
// codes of the critical errors are renumbered, whichever of the two gave
// them: 19 (write-protected disk) is 150 and 21 (drive not ready) is 152.
// Every other code stands as it is.
constexpr ErrorNumber DosReadFailure(std::uint16_t extended, std::uint16_t request_code) {
  constexpr std::uint16_t kWriteProtected = 19;
  constexpr std::uint16_t kDriveNotReady = 21;
  const std::uint16_t code = extended != 0 ? extended : request_code;
  if (code == kWriteProtected) return 150;
  if (code == kDriveNotReady) return 152;
  return code;
}

}  // namespace feastdates
