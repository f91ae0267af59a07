// SPDX-License-Identifier: MIT
// The I/O result code, which the streams set when a request fails and the
// I/O check after each input and output statement takes.
#pragma once

#include <utility>

#include "base/check.h"
#include "base/error_number.h"

namespace feastdates {

// 0 while no read or write has failed since the last I/O check; otherwise
// the error number of the failure.  While it is not 0, every read and write
// does nothing.
inline ErrorNumber IoFailure = 0;

// Follows every input and output statement: takes the I/O result code and
// stops with it when a read or write of the statement failed.
FEASTDATES_AT_CALL_SITE inline void CheckIo() {
  const ErrorNumber code = std::exchange(IoFailure, ErrorNumber{0});
  StopIf(code != 0, code);
}

}  // namespace feastdates
