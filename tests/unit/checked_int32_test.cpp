// SPDX-License-Identifier: MIT
#include "base/checked_int32.h"

#include <gtest/gtest.h>

#include <limits>

namespace feastdates {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(CheckedInt32, ResultsAtTheEdgesOfTheRangePass) {
  EXPECT_EQ((Int32(kMax - 1) + 1).value(), kMax);
  EXPECT_EQ((Int32(kMin + 1) - 1).value(), kMin);
  // Both products come as close to the limits as they can: -65536 * 32768 is exactly -2147483648,
  // and one more than 178956970 would give 2147483652.
  EXPECT_EQ((Int32(-65536) * 32768).value(), kMin);
  EXPECT_EQ((Int32(12) * 178956970).value(), 2147483640);
  EXPECT_EQ((Int32(-7) / 2).value(), -3) << "division truncates toward zero";
  EXPECT_EQ((Int32(-7) % 2).value(), -1) << "the remainder takes the dividend's sign";
}

using CheckedInt32DeathTest = testing::Test;

// Each statement runs in a child process that must exit with 215 itself, not die by a signal. Both
// 0 - kMin and kMin * -1 come to 2147483648, one above the maximum.
TEST_F(CheckedInt32DeathTest, EachOperationStopsWith215WhenItLeavesTheRange) {
  const auto stopped = testing::ExitedWithCode(215);
  EXPECT_EXIT(static_cast<void>(Int32(kMax) + 1), stopped, "");
  EXPECT_EXIT(static_cast<void>(Int32(kMin) - 1), stopped, "");
  EXPECT_EXIT(static_cast<void>(Int32(0) - kMin), stopped, "");
  EXPECT_EXIT(static_cast<void>(Int32(65536) * 32768), stopped, "");
  EXPECT_EXIT(static_cast<void>(Int32(kMin) * -1), stopped, "");
}

TEST_F(CheckedInt32DeathTest, AnIntermediateOverflowStopsThoughTheResultWouldFit) {
  // The operand is an Int32, so each step is checked from left to right: kMax + 1 stops before the
  // 2 is subtracted.
  const Int32 big = kMax;
  EXPECT_EXIT(static_cast<void>(big + 1 - 2), testing::ExitedWithCode(215), "");
  EXPECT_EXIT(static_cast<void>(big * 2 - big), testing::ExitedWithCode(215), "");
}

}  // namespace
}  // namespace feastdates
