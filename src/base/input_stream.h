// SPDX-License-Identifier: MIT
// Standard input as a scan buffer: peek at the next byte, consume it, and
// refill the buffer with one request only when it is empty and a byte is
// needed.  The bytes come from standard input, or from a ByteSource, so that
// tests can script the deliveries byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "base/system.h"

namespace feastdates {

using system::Delivery;

// Where else the bytes can come from, for tests that script the deliveries:
// one request, at most into.size() bytes.
class ByteSource {
 public:
  virtual Delivery Read(std::span<char> into) = 0;

 protected:
  ~ByteSource() = default;
};

class InputStream {
 public:
  // On the process's standard input.
  InputStream() = default;
  explicit InputStream(ByteSource& source) : source_(&source) {}
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Whether a byte is there to look at.  When the buffer is empty this makes
  // one request; a request that delivers nothing is end of input, and one
  // that fails also sets the I/O result code.  While that code is set, no
  // request is made and there is no byte.
  bool Available();

  // The next byte, and taking it.  Only after Available() said yes.
  [[nodiscard]] char Peek() const { return buffer_[position_]; }
  void Consume() { ++position_; }

 private:
  // Standard input when null, by a direct call, as for OutputStream.
  ByteSource* source_ = nullptr;
  std::size_t position_ = 0;
  std::size_t fill_ = 0;
  std::array<char, system::kRequestBytes> buffer_;
};

}  // namespace feastdates
