// SPDX-License-Identifier: MIT
// The spelling of a year: an optional sign ("+" or "-"), an optional base
// prefix ("$" hexadecimal, "%" binary, none decimal), then one or more digits
// of the base, leading zeros allowed, and nothing else.
//   Decimal: the signed value must lie in [-2147483648, 2147483647].
//   Hexadecimal and binary: the digits may reach FFFFFFFF; the 32 bits are
//   taken as two's complement ($FFFFFFFF is -1), and "-" negates them modulo
//   2^32 (-$80000000 is -2147483648, -$FFFFFFFF is 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace feastdates {

// The year a token spells, or nothing when it spells none.
std::optional<std::int32_t> ConvertToken(std::string_view token);

}  // namespace feastdates
