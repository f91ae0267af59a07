// SPDX-License-Identifier: MIT
#include "dialogue/year_token.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace feastdates {

std::optional<std::int32_t> ConvertToken(std::string_view token) {
  const bool negative = token.starts_with('-');
  if (negative || token.starts_with('+')) token.remove_prefix(1);

  int base = 10;
  if (token.starts_with('$')) base = 16;
  if (token.starts_with('%')) base = 2;
  if (base != 10) token.remove_prefix(1);

  // from_chars on an unsigned type takes digits only, no sign and no prefix,
  // and reports a value beyond 32 bits as out of range: exactly the rule.
  if (token.empty()) return std::nullopt;
  std::uint32_t magnitude = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), magnitude, base);
  if (error != std::errc{} || end != token.data() + token.size()) return std::nullopt;

  if (base == 10) {
    constexpr std::uint32_t kLargest = std::numeric_limits<std::int32_t>::max();
    if (magnitude > kLargest + (negative ? 1U : 0U)) return std::nullopt;
  }
  // Two's complement, modulo 2^32 for both the bits and their negation.
  const std::uint32_t bits = negative ? 0U - magnitude : magnitude;
  return static_cast<std::int32_t>(bits);
}

}  // namespace feastdates
