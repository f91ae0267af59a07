// SPDX-License-Identifier: MIT
// The block copy, move and fill of the DOS build, which has no C library to
// give them: the DOS seam defines memcpy, memmove and memset with these, and
// the host's unit tests run them, overlapping both ways, empty and over a
// whole buffer.  A header of its own, free of DOS.
#pragma once

#include <cstddef>

namespace feastdates::dos {

// Copies `size` bytes from `from` to `to`, first to last, and returns `to`.
// Blocks that overlap are copied so only when `to` lies below `from` (each
// byte is read before the copy reaches it): what memmove needs of it.
[[gnu::always_inline]] inline void* CopyBlock(void* to, const void* from, std::size_t size) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  while (size-- > 0) *out++ = *in++;
  return to;
}

// Copies `size` bytes from `from` to `to` as if through a buffer of their
// own, whether or not the blocks overlap, and returns `to`: first to last
// when `to` lies below `from`, last to first otherwise, so that no byte is
// overwritten before it is read.
[[gnu::always_inline]] inline void* MoveBlock(void* to, const void* from, std::size_t size) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (out < in) return CopyBlock(to, from, size);
  while (size-- > 0) out[size] = in[size];
  return to;
}

// Sets `size` bytes from `to` on to the low 8 bits of `byte`, and returns
// `to`.  The stores are volatile: the compiler turns a plain loop of them
// into a call of memset before the seam's memset takes this one in, and on
// DOS that call would be memset's own.
[[gnu::always_inline]] inline void* FillBlock(void* to, int byte, std::size_t size) {
  volatile auto* out = static_cast<unsigned char*>(to);
  while (size-- > 0) *out++ = static_cast<unsigned char>(byte);
  return to;
}

}  // namespace feastdates::dos
