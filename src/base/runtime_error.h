// SPDX-License-Identifier: MIT
// The program's one way of failing: a four-line report on standard output and
// an exit status that names the cause.  Nothing is handed back to a caller.
//
// The report:
//     Runtime error <number> at 0x<location>
//       0x<location>
//       0x<caller of main>
//     <empty line>
// each line CR LF-terminated and written in one request; a failing line
// drops the rest of the report, and the exit status, ExitStatusOf(number),
// stands.  No exit handler runs.
//
// A location is a code address as an offset from the start of the image it
// lies in, its low 32 bits as eight hexadecimal digits.  Offsets, unlike
// addresses, are the same in every run, and `addr2line -i -e <program>
// 0x<location>` turns one of the executable's into its check's line: the
// first printed outside src/base/.  A WebAssembly module's code has no
// addresses; there a location is the offset of the check's call from the
// start of the code section's contents, which the module's DWARF uses as
// its addresses, so that `llvm-addr2line -i -e feastdates.wasm 0x<location>`
// resolves it alike.
#pragma once

#include "base/compiler.h"
#include "base/error_number.h"

namespace feastdates {

// Where main returns to in the start-up code: the last line of every report.
// main records it before anything can fail.
void RecordCallerOfMain(const void* return_address);

// Stops the program with `number`, located at `address`: writes the report
// and ends the process.  The checks stop through Stop (below), which
// passes its own return address; this is for a stop that does not come
// from a check, such as an interrupt handler's (Ctrl-C, Ctrl-Break), which
// passes the code address it interrupted, as the system handed it over, so
// that the report names the place where the program was stopped.
[[noreturn]] void StopAt(ErrorNumber number, const void* address);

// Stops the program with `number`, located at the return address of this
// call: the stop every check makes (StopIf, check.h).  It never returns, but
// is deliberately not declared [[noreturn]]: after a noreturn call a
// compiler may place nothing, so that the return address would be the first
// byte of unrelated code.  Each check follows the call with a trap
// instruction of its own line instead.
FEASTDATES_NOMERGE [[gnu::noinline, gnu::cold]] void Stop(ErrorNumber number);

}  // namespace feastdates
