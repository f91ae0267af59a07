// SPDX-License-Identifier: MIT
// The DOS build's block copy, move and fill, run on the host: the DOS program
// itself only ever copies blocks that do not overlap, so the overlaps, the
// empty block and a whole buffer are made here.
#include "base/dos_block.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <numeric>
#include <string>

namespace feastdates {
namespace {

// The size of the program's own buffers, the longest block it copies.
constexpr std::size_t kBuffer = 256;

// A buffer whose every byte differs from its neighbours', with a guard byte
// on each side of the kBuffer bytes under test, so that a shifted bound
// shows as a byte out of place.
struct Bytes {
  std::array<unsigned char, kBuffer + 2> all;
  Bytes() { std::iota(all.begin(), all.end(), static_cast<unsigned char>(1)); }
  unsigned char* at(std::size_t offset) { return all.data() + 1 + offset; }
};

// memmove on a copy of the same buffer: what a move must leave.
Bytes Moved(std::size_t to, std::size_t from, std::size_t size) {
  Bytes expected;
  std::string through(reinterpret_cast<const char*>(expected.at(from)), size);
  for (std::size_t i = 0; i < size; ++i) *expected.at(to + i) = static_cast<unsigned char>(through[i]);
  return expected;
}

TEST(DosBlock, MoveIsACopyThroughABufferOfItsOwn) {
  struct Case {
    std::size_t to, from, size;
  };
  constexpr Case kCases[] = {
      {0, 1, 255},      // overlapping, down by one: first to last
      {1, 0, 255},      // overlapping, up by one: last to first
      {0, 100, 156},    // overlapping, down
      {100, 0, 156},    // overlapping, up
      {10, 10, 50},     // onto itself
      {0, 128, 128},    // side by side, down
      {128, 0, 128},    // side by side, up
      {0, 0, kBuffer},  // the whole buffer onto itself
      {5, 7, 0},        // empty: nothing is touched
      {7, 5, 0},        //
      {3, 4, 1},        // one byte
      {4, 3, 1},        //
  };
  for (const Case& c : kCases) {
    Bytes bytes;
    EXPECT_EQ(dos::MoveBlock(bytes.at(c.to), bytes.at(c.from), c.size), bytes.at(c.to));
    EXPECT_EQ(bytes.all, Moved(c.to, c.from, c.size).all) << c.to << " <- " << c.from << ", " << c.size;
  }
}

TEST(DosBlock, CopyTakesEveryByteOfTheBlockAndNoOther) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, kBuffer - 1, kBuffer}) {
    Bytes from;
    std::array<unsigned char, kBuffer + 2> to{};
    EXPECT_EQ(dos::CopyBlock(to.data() + 1, from.at(0), size), to.data() + 1);
    for (std::size_t i = 0; i < to.size(); ++i)
      ASSERT_EQ(to[i], i >= 1 && i <= size ? *from.at(i - 1) : 0) << "byte " << i << " of a copy of " << size;
  }
}

// A copy down over its own source, as memmove hands it on: first to last.
TEST(DosBlock, CopyDownwardsOverItsSourceReadsEachByteFirst) {
  Bytes bytes;
  dos::CopyBlock(bytes.at(0), bytes.at(3), 200);
  EXPECT_EQ(bytes.all, Moved(0, 3, 200).all);
}

TEST(DosBlock, FillSetsTheBlockToTheLowByteAndNoOther) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kBuffer}) {
    Bytes bytes;
    EXPECT_EQ(dos::FillBlock(bytes.at(0), 0x1A5, size), bytes.at(0));
    Bytes expected;
    for (std::size_t i = 0; i < size; ++i) *expected.at(i) = 0xA5;
    EXPECT_EQ(bytes.all, expected.all) << "a fill of " << size;
  }
}

}  // namespace
}  // namespace feastdates
