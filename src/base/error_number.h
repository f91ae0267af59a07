// SPDX-License-Identifier: MIT
// The number that names why the program stopped, and the exit status it
// becomes.
#pragma once

#include <cstdint>

namespace feastdates {

// The cause of a stop: one of the program's own numbers below, or the
// system's code for a failed read (errno on POSIX, GetLastError() on
// Windows), cut to 16 bits.
using ErrorNumber = std::uint16_t;
inline constexpr ErrorNumber kFailedWrite = 101;
inline constexpr ErrorNumber kNotANumber = 106;
inline constexpr ErrorNumber kOverflow = 215;

// The exit status a stop with `number` ends the process with: the number
// modulo 256, the part of it that every system passes on to the parent
// (a POSIX parent sees only the low 8 bits of the status).
constexpr int ExitStatusOf(ErrorNumber number) { return number % 256; }

}  // namespace feastdates
