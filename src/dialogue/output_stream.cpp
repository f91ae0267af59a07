// SPDX-License-Identifier: MIT
#include "dialogue/output_stream.h"

#include <algorithm>
#include <charconv>

namespace feastdates {

// Fills the buffer piece by piece and hands it over each time it is full; once IoResult is set,
// the rest of the text is dropped.
OutputStream& OutputStream::AppendAcrossBuffers(std::string_view text) {
  while (!text.empty() && IoResult == 0) {
    const std::size_t room = buffer_.size() - fill_;
    const std::size_t taken = std::min(room, text.size());
    std::copy_n(text.data(), taken, buffer_.data() + fill_);
    fill_ += taken;
    text.remove_prefix(taken);
    if (fill_ == buffer_.size()) Hand();
  }
  return *this;
}

Digits Decimal(std::int32_t value, std::size_t width) {
  std::array<char, 11> number;  // "-2147483648"
  const auto end = std::to_chars(number.begin(), number.end(), value).ptr;
  const auto length = static_cast<std::size_t>(end - number.begin());
  Digits digits{};
  // A number as long as width or longer gets no blanks and is not cut; Decimal(7, 2) has length 1
  // and gets one blank.
  const std::size_t blanks = width > length ? std::min(width, digits.bytes.size()) - length : 0;
  std::fill_n(digits.bytes.begin(), blanks, ' ');
  std::copy_n(number.begin(), length, digits.bytes.begin() + blanks);
  digits.size = blanks + length;
  return digits;
}

Digits Hex8(std::uint32_t value) {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  Digits digits{};
  digits.size = 8;
  // Digits are set from the last place backwards, lowest four bits first, so 0x1A2B gives
  // 00001A2B.
  for (std::size_t i = 8; i-- > 0; value >>= 4) digits.bytes[i] = kHexDigits[value & 0xF];
  return digits;
}

}  // namespace feastdates
