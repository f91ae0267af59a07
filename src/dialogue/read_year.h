// SPDX-License-Identifier: MIT
// Reading the year for one pass of the dialogue from the input stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/input_stream.h"

namespace feastdates {

// The most bytes a token holds: the rest of a longer run of non-separators
// is not part of it, and goes with the rest of the line.
inline constexpr std::size_t kTokenCapacity = 255;

// Skips separators (TAB, LF, CR, blank) across any number of lines, collects
// the next run of other bytes, at most kTokenCapacity of them, and converts
// it (see year_token.h).  A token that does not convert, including the empty token
// that end of input leaves, sets the I/O result code to 106, replacing any
// code a failed read left.  Returns 0 then.
std::int32_t ScanNumber(InputStream& in);

// Discards the rest of the current line, up to and including its line end:
// LF, CR LF (the LF may come only with the next delivery) or a CR alone.
// Nothing is requested after the LF that ends the line, so a year typed into
// a terminal or a pipe is answered at once.  End of input ends it quietly.
void SkipLineEnd(InputStream& in);

// The number scan, the line-end skip and the I/O check: returns the year, or
// stops the program with 106 for input that is not one, or with the system's
// error code when a read failed after a token that converts.
std::int32_t ReadYear(InputStream& in);

}  // namespace feastdates
