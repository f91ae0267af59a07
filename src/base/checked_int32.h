// SPDX-License-Identifier: MIT
// 32-bit signed arithmetic in which every addition, subtraction and
// multiplication is checked: a result outside [-2^31, 2^31) stops the program
// with error 215 at that very operation, intermediate steps of a longer
// expression included.  Division and remainder truncate toward zero and are
// not checked: every divisor in the calculators is a positive constant.
#pragma once

#include <compare>
#include <cstdint>

#include "base/check.h"

namespace feastdates {

class Int32 {
 public:
  constexpr Int32(std::int32_t value) : value_(value) {}  // NOLINT: implicit by design, so `19 * A` reads as the rule
  [[nodiscard]] constexpr std::int32_t value() const { return value_; }

  FEASTDATES_AT_CALL_SITE friend Int32 operator+(Int32 a, Int32 b) {
    std::int32_t sum;
    StopIf(__builtin_add_overflow(a.value_, b.value_, &sum), kOverflow);
    return sum;
  }
  FEASTDATES_AT_CALL_SITE friend Int32 operator-(Int32 a, Int32 b) {
    std::int32_t difference;
    StopIf(__builtin_sub_overflow(a.value_, b.value_, &difference), kOverflow);
    return difference;
  }
  FEASTDATES_AT_CALL_SITE friend Int32 operator*(Int32 a, Int32 b) {
    std::int32_t product;
    StopIf(__builtin_mul_overflow(a.value_, b.value_, &product), kOverflow);
    return product;
  }
  friend constexpr Int32 operator/(Int32 a, std::int32_t positive_divisor) { return a.value_ / positive_divisor; }
  friend constexpr Int32 operator%(Int32 a, std::int32_t positive_divisor) { return a.value_ % positive_divisor; }
  friend constexpr auto operator<=>(Int32, Int32) = default;

 private:
  std::int32_t value_;
};

}  // namespace feastdates
