// SPDX-License-Identifier: MIT
// The program's one way of failing: a four-line report on standard output and
// an exit status that names the cause.  Nothing is handed back to a caller.
#pragma once

#include <cstdint>

#include "base/error_number.h"

namespace feastdates {

// A place in the program: an address as an offset from the start of the
// image it lies in, low 32 bits.  Offsets, unlike addresses, are the same in
// every run, and `addr2line -i -e <program> 0x<location>` turns one of the
// executable's into its check's line: the first printed outside src/base/.
using ErrorLocation = std::uint32_t;

ErrorLocation LocationOf(const void* address);

// Where main returns to in the start-up code: the last line of every report.
// main records it before anything can fail.
void RecordCallerOfMain(const void* return_address);

// Writes the report
//     Runtime error <number> at 0x<location>
//       0x<location>
//       0x<caller of main>
//     <empty line>
// each line CR LF-terminated and written in one request, then ends the
// process with ExitStatusOf(number).  No exit handler runs.  A
// failing line drops the rest of the report; the exit status stands.
[[noreturn]] void RuntimeError(ErrorNumber number, ErrorLocation location);

}  // namespace feastdates
