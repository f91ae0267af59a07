// SPDX-License-Identifier: MIT
// The dialogue's texts: the token a year is read from, the pieces of a
// report's line.
#pragma once

#include <cstddef>

namespace feastdates {

// A text holds at most this many bytes.  Bytes beyond it in one run of
// non-separators are not part of the token; a join of texts keeps its first
// kTextCapacity bytes, which no line of a report reaches.
inline constexpr std::size_t kTextCapacity = 255;

}  // namespace feastdates
