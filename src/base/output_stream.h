// SPDX-License-Identifier: MIT
// Standard output, one write request per statement.  The bytes of a statement
// gather in a buffer of one request's size and go to the system, in one request, when
// the statement ends: nothing waits in the buffer between statements, so a
// prompt is on the screen, in the pipe or in the file before the program
// waits for the answer.  C++ streams cannot promise that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>

#include "base/check.h"
#include "base/io_result.h"
#include "base/system.h"

namespace feastdates {

inline constexpr std::string_view kLineEnd = "\r\n";

// Where else the bytes can go, for tests that record the requests: one
// request; whether every byte was taken.
class ByteSink {
 public:
  virtual bool Write(std::span<const char> bytes) = 0;

 protected:
  ~ByteSink() = default;
};

class OutputStream {
 public:
  // On the process's standard output.
  OutputStream() = default;
  explicit OutputStream(ByteSink& sink) : sink_(&sink) {}
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Adds to the statement.  A statement longer than the buffer is handed
  // over a full buffer at a time.  Inline, so that a text whose length is
  // known where it is written is copied without a call.
  OutputStream& operator<<(std::string_view text) {
    if (text.size() < buffer_.size() - fill_ && IoFailure == 0) [[likely]] {
      std::memcpy(buffer_.data() + fill_, text.data(), text.size());
      fill_ += text.size();
      return *this;
    }
    return AppendAcrossBuffers(text);
  }

  // Hands the statement's bytes to the system in one request.  A request
  // that fails or takes fewer bytes than offered sets the I/O result code to
  // 101; the bytes not taken are dropped.  Does nothing while that code is
  // set.  The I/O check is the caller's, after the statement (see
  // WriteStatement).
  //
  // Inline, so that the request is made from the statement's own code, with
  // no call level between it and the system call: the write request is
  // nearly all that a statement costs.
  void EndStatement() {
    if (fill_ != 0) WriteRequest();
  }

 private:
  OutputStream& AppendAcrossBuffers(std::string_view text);
  void WriteRequest() {
    const std::size_t offered = std::exchange(fill_, 0);
    if (IoFailure != 0) return;
    const std::span<const char> bytes = std::span(buffer_).first(offered);
    const bool taken = sink_ == nullptr ? system::WriteStandardOutput(bytes) : sink_->Write(bytes);
    if (!taken) IoFailure = kFailedWrite;
  }

  // Standard output when null: the program's own statements go to the
  // system by a direct call, not through a virtual one.
  ByteSink* sink_ = nullptr;
  std::size_t fill_ = 0;
  std::array<char, system::kRequestBytes> buffer_;
};

// Whether a statement whose pieces are at most these many bytes long goes to
// the system in one request, as every statement must: a longer one would be
// handed over a full buffer at a time, in several.  Each statement of the
// program asserts it for its longest pieces.
consteval bool FitsOneRequest(std::initializer_list<std::size_t> longest_pieces) {
  std::size_t total = 0;
  for (const std::size_t piece : longest_pieces) total += piece;
  return total <= system::kRequestBytes;
}

// One output statement: writes the pieces, hands them to the system in one
// request and makes the statement's I/O check.  Always inlined, so that the
// check of every statement has a location of its own: the line of the call.
template <typename... Pieces>
FEASTDATES_AT_CALL_SITE inline void WriteStatement(OutputStream& out, const Pieces&... pieces) {
  (out << ... << pieces);
  out.EndStatement();
  CheckIo();
}

// A number written as text, in a fixed-size field, for writing without
// allocation.
struct NumberText {
  static constexpr std::size_t kCapacity = 16;
  std::array<char, kCapacity> bytes;
  std::size_t size;
  operator std::string_view() const { return {bytes.data(), size}; }  // NOLINT: implicit by design
};

// Decimal, with a "-" when negative, no "+" and no leading zeros, right-aligned
// with blanks in a field of at least `width` characters.  The number itself
// is never cut; the field is at most NumberText::kCapacity wide, which holds
// any 32-bit number.
NumberText Decimal(std::int32_t value, std::size_t width = 0);

// Exactly eight uppercase hexadecimal digits.
NumberText Hex8(std::uint32_t value);

}  // namespace feastdates
