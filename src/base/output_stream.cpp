// SPDX-License-Identifier: MIT
#include "base/output_stream.h"

#include <algorithm>
#include <charconv>

namespace feastdates {

// Splits text too long for the inline append across requests, and formats numbers without
// allocation. A buffer filled to the end is written at once, so each pass finds room; a failed
// write drops the rest.
OutputStream& OutputStream::AppendAcrossBuffers(std::string_view text) {
  while (!text.empty() && IoFailure == 0) {
    const std::size_t room = buffer_.size() - fill_;
    const std::size_t taken = std::min(room, text.size());
    std::copy_n(text.data(), taken, buffer_.data() + fill_);
    fill_ += taken;
    text.remove_prefix(taken);
    if (fill_ == buffer_.size()) WriteRequest();
  }
  return *this;
}

NumberText Decimal(std::int32_t value, std::size_t width) {
  std::array<char, 11> number;  // "-2147483648"
  const auto end = std::to_chars(number.begin(), number.end(), value).ptr;
  const auto length = static_cast<std::size_t>(end - number.begin());
  NumberText text{};
  // Width 6 with -42 gives 3 blanks; width 40 is held to 16.
  const std::size_t blanks = width > length ? std::min(width, text.bytes.size()) - length : 0;
  std::fill_n(text.bytes.begin(), blanks, ' ');
  std::copy_n(number.begin(), length, text.bytes.begin() + blanks);
  text.size = blanks + length;
  return text;
}

NumberText Hex8(std::uint32_t value) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  NumberText text{};
  text.size = 8;
  // Fills backwards because the low four bits come first: 0x1F puts F at index 7.
  for (std::size_t i = 8; i-- > 0; value >>= 4) text.bytes[i] = kHexDigits[value & 0xF];
  return text;
}

}  // namespace feastdates
