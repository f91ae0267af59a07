// SPDX-License-Identifier: MIT
// Fuzzes the conversion of a token.  Two properties:
//  - On raw bytes, ConvertToken agrees with a plain reference reading of the
//    syntax, written here independently of it.
//  - Any 32-bit value, written in any accepted spelling (sign, base, leading
//    zeros), converts back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/year_token.h"

namespace {

// Digit by digit in 64 bits, held at 2^40 - 1 once past every limit.
std::optional<std::int32_t> Reference(std::string_view token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  unsigned base = 10;
  if (i < token.size() && token[i] == '$')
    base = 16, ++i;
  else if (i < token.size() && token[i] == '%')
    base = 2, ++i;
  if (i == token.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    unsigned digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > 0xFFFFFFFFFFULL) value = 0xFFFFFFFFFFULL;  // past every limit; stays past
  }
  if (base == 10) {
    if (value > (negative ? 2147483648ULL : 2147483647ULL)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
  }
  if (value > 0xFFFFFFFFULL) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(negative ? 0U - bits : bits);
}

std::string Spell(std::uint32_t magnitude, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[magnitude % base]);
    magnitude /= base;
  } while (magnitude != 0);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (feastdates::ConvertToken(raw) != Reference(raw)) std::abort();

  if (size < 6) return 0;
  const std::int32_t value =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
                                static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24);
  const unsigned choice = data[4];
  const std::size_t zeros = data[5] % 64;
  const unsigned base = (choice & 3) == 0 ? 16 : (choice & 3) == 1 ? 2 : 10;
  const auto bits = static_cast<std::uint32_t>(value);
  bool negative = false;
  std::uint32_t magnitude = bits;
  if (base == 10) {
    negative = value < 0;
    magnitude = negative ? 0U - bits : bits;
  } else if (choice & 4) {
    negative = true;  // "-" negates the 32 bits modulo 2^32
    magnitude = 0U - bits;
  }
  std::string token = negative ? "-" : (choice & 8) ? "+" : "";
  token += base == 16 ? "$" : base == 2 ? "%" : "";
  token += std::string(zeros, '0') + Spell(magnitude, base, (choice & 16) != 0);
  if (feastdates::ConvertToken(token) != value) std::abort();
  return 0;
}
