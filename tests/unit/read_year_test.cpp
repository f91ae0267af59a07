// SPDX-License-Identifier: MIT
#include "dialogue/read_year.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/io_result.h"

namespace feastdates {
namespace {

// Hands out one scripted delivery per request: bytes, or a failure's code
// (written as a delivery "!<code>"); end of input once the script is done.
class ScriptedSource final : public ByteSource {
 public:
  explicit ScriptedSource(std::vector<std::string> deliveries) : deliveries_(std::move(deliveries)) {}

  Delivery Read(std::span<char> into) override {
    // The count goes up before the script is consulted, so requests that meet a failure or the end
    // of the script count too.
    const std::size_t index = requests_++;
    if (index >= deliveries_.size()) return {};
    const std::string& next = deliveries_[index];
    // "!5" gives failure 5 and no bytes, so a script cannot deliver data that begins with '!'.
    if (next.starts_with('!')) return {.failure = static_cast<ErrorNumber>(std::stoi(next.substr(1)))};
    EXPECT_LE(next.size(), into.size()) << "a delivery is at most one buffer";
    std::memcpy(into.data(), next.data(), next.size());
    return {.count = next.size()};
  }

  [[nodiscard]] std::size_t requests() const { return requests_; }

 private:
  std::vector<std::string> deliveries_;
  std::size_t requests_ = 0;
};

struct Pass {
  std::int32_t year;
  ErrorNumber code;
  friend bool operator==(const Pass&, const Pass&) = default;
  // Lets a failed comparison show each pass readably, for example {1999, code 5}.
  friend std::ostream& operator<<(std::ostream& os, const Pass& p) {
    return os << "{" << p.year << ", code " << p.code << "}";
  }
};

// ReadYear without its I/O check, which would end the test: the value and
// the code the check would stop with.
Pass ReadOnePass(InputStream& in) {
  // The scan comes first; the skip then drops what is left of the line, such as the " 2000" of
  // "1999 2000\n".
  const std::int32_t year = ScanNumber(in);
  SkipLineEnd(in);
  // Taking the code also clears it, so the next pass can make requests again. A pass may carry
  // both a year and a code, as when a read fails just after a complete number.
  return {year, std::exchange(IoFailure, ErrorNumber{0})};
}

// One case: what the source delivers, what each pass must return, and how many requests that may
// cost, counting those that meet a failure or the end.
struct Script {
  std::string name;
  std::vector<std::string> deliveries;
  std::vector<Pass> passes;
  std::size_t requests;  // made by the time the last pass returns
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }
// The name becomes part of the test's name, so it must be unique within its suite instantiation
// and hold no blanks or punctuation.
std::string ScriptName(const testing::TestParamInfo<Script>& info) { return info.param.name; }

class ReadYearTest : public testing::TestWithParam<Script> {
 protected:
  void SetUp() override { IoFailure = 0; }
  // The code is global, so one left set here would reach whatever test runs next in this process.
  void TearDown() override { IoFailure = 0; }
};

TEST_P(ReadYearTest, ReadsThePassesWithTheRequestsNeeded) {
  ScriptedSource source(GetParam().deliveries);
  InputStream in(source);
  std::vector<Pass> passes;
  // One stream serves all passes, so bytes buffered by one pass must still be there for the next.
  for (std::size_t i = 0; i < GetParam().passes.size(); ++i) passes.push_back(ReadOnePass(in));
  EXPECT_EQ(passes, GetParam().passes);
  // An exact count catches both a needless extra request, which would make an interactive user
  // wait, and a missing one.
  EXPECT_EQ(source.requests(), GetParam().requests);
}

const std::string k254Zeros(254, '0');

// A token keeps at most 255 characters and the rest of the line is dropped. In CutAfter255Bytes,
// 254 zeros and the '1' fill it, so the year is 1 and "999" is lost; in CutAcrossDeliveries, 200 +
// 55 zeros fill it and the 7 is lost. Both $7cf and %11111001111 are 1999. Ctrl-Z counts as an
// ordinary byte, not as end of input.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReadYearTest,
    testing::Values(
        Script{"Plain", {"1999\n"}, {{1999, 0}}, 1}, Script{"CrLf", {"1999\r\n"}, {{1999, 0}}, 1},
        Script{"BlanksBefore", {"  -7\n"}, {{-7, 0}}, 1}, Script{"TabsAround", {"\t42\t\n"}, {{42, 0}}, 1},
        Script{"TrailingLetters", {"12abc\n"}, {{0, kNotANumber}}, 1},
        Script{"WordAfterNumber", {"12 abc\n", "5\n"}, {{12, 0}, {5, 0}}, 2},
        Script{"SecondNumberDiscarded", {"1999 2000\n", "5\n"}, {{1999, 0}, {5, 0}}, 2},
        Script{"WaitsThroughBlankLines", {"\n", "   \r\n", "-7\n"}, {{-7, 0}}, 3},
        Script{"CtrlZAlone", {"\x1a\n"}, {{0, kNotANumber}}, 1},
        Script{"CtrlZAfterNumber", {"1999 \x1a\n"}, {{1999, 0}}, 1}, Script{"DollarZero", {"$0\n"}, {{0, 0}}, 1},
        Script{"HexAndBinary", {"$7cf\n%11111001111\n-$7CF\n"}, {{1999, 0}, {1999, 0}, {-1999, 0}}, 1},
        Script{"CutAfter255Bytes", {k254Zeros + "19", "99\n", "7\n"}, {{1, 0}, {7, 0}}, 3},
        Script{
            "CutAcrossDeliveries", {std::string(200, '0'), std::string(55, '0') + "7\n", "8\n"}, {{0, 0}, {8, 0}}, 3}),
    ScriptName);

// After a CR the skip must see the next byte, even if that takes another request: an LF belongs to
// the same line end, while any other byte, like the '5' in CrThenOtherByteStays, stays for the
// next pass.
INSTANTIATE_TEST_SUITE_P(SeveralLinesInOneDelivery, ReadYearTest,
                         testing::Values(Script{"ThreeLines", {"5\n-3\n0\n"}, {{5, 0}, {-3, 0}, {0, 0}}, 1},
                                         Script{"LoneCrEndsALine", {"1999\r5\r\n"}, {{1999, 0}, {5, 0}}, 1},
                                         Script{"CrAfterLfIsASeparator", {"1999\n\r5\n"}, {{1999, 0}, {5, 0}}, 1},
                                         Script{
                                             "CrLfSplitAcrossDeliveries", {"1999\r", "\n5\n"}, {{1999, 0}, {5, 0}}, 2},
                                         Script{"CrThenOtherByteStays", {"1999\r", "5\n"}, {{1999, 0}, {5, 0}}, 2}),
                         ScriptName);

// Meeting the end without a token gives kNotANumber, and the skip then asks for nothing.
// RightAfterTheNumber takes four requests: the bytes, the end seen by the scan, the end seen by
// the skip, and the end seen by the second pass.
INSTANTIATE_TEST_SUITE_P(EndOfInput, ReadYearTest,
                         testing::Values(Script{"BeforeAnything", {}, {{0, kNotANumber}}, 1},
                                         Script{"AfterBlankLine", {"   \n"}, {{0, kNotANumber}}, 2},
                                         Script{"AfterBlanksWithoutLineEnd", {"   "}, {{0, kNotANumber}}, 2},
                                         // The token stands; the line-end skip asks once more and meets the end too.
                                         Script{"RightAfterTheNumber", {"1999"}, {{1999, 0}, {0, kNotANumber}}, 4},
                                         Script{"AfterCr", {"1999\r"}, {{1999, 0}, {0, kNotANumber}}, 3},
                                         Script{"AfterTheLineEnd", {"1999\n"}, {{1999, 0}, {0, kNotANumber}}, 2}),
                         ScriptName);

// A missing or malformed token yields kNotANumber even when the read failed with 5; the read's own
// code survives only beside a valid number.
INSTANTIATE_TEST_SUITE_P(
    FailedRead, ReadYearTest,
    testing::Values(Script{"BeforeAnything", {"!5"}, {{0, kNotANumber}}, 1},
                    Script{"AfterBlanks", {"  ", "!5"}, {{0, kNotANumber}}, 2},
                    Script{"AfterAValidToken", {"1999", "!5"}, {{1999, 5}}, 2},
                    Script{"AfterAnInvalidToken", {"19x", "!5"}, {{0, kNotANumber}}, 2},
                    // While the code is set no request is made, not even by the line-end skip.
                    Script{"AfterTheNumberInTheSkip", {"1999 ", "!9", "5\n"}, {{1999, 9}, {5, 0}}, 3}),
    ScriptName);

// The values read depend on the bytes, not on how they arrive.
TEST(ReadYearDeliveries, AnySplitGivesTheSameYears) {
  // Mixes CR LF, lone CR and lone LF, blank lines, trailing text and a bad token, so that cuts
  // fall inside each of them.
  const std::string input = "\n  2000\r\n-5 x\r\r\nzz\n$7CF\t\n%101\r0\n";
  const std::vector<Pass> expected = {{2000, 0}, {-5, 0}, {0, kNotANumber}, {1999, 0}, {5, 0}, {0, 0}};
  // Equal or outermost cuts leave parts empty, so undivided and two-part deliveries are covered
  // along with three-part ones.
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    for (std::size_t cut2 = cut; cut2 <= input.size(); ++cut2) {
      std::vector<std::string> deliveries;  // an empty delivery would be end of input
      for (std::string part : {input.substr(0, cut), input.substr(cut, cut2 - cut), input.substr(cut2)}) {
        if (!part.empty()) deliveries.push_back(part);
      }
      ScriptedSource source(deliveries);
      InputStream in(source);
      std::vector<Pass> passes;
      for (std::size_t i = 0; i < expected.size(); ++i) passes.push_back(ReadOnePass(in));
      ASSERT_EQ(passes, expected) << "cut at " << cut << " and " << cut2;
    }
  }
}

TEST(ReadYearDeliveries, ByteByByteRequestsOnlyTheBytesNeeded) {
  const std::string input = "1999\r\n  5\n";
  std::vector<std::string> bytes;
  for (char c : input) bytes.emplace_back(1, c);
  ScriptedSource source(bytes);
  InputStream in(source);
  EXPECT_EQ(ReadOnePass(in), (Pass{1999, 0}));
  // The sixth request is needed because the CR alone does not show whether an LF follows.
  EXPECT_EQ(source.requests(), 6U) << "up to and including the LF, nothing beyond";
  EXPECT_EQ(ReadOnePass(in), (Pass{5, 0}));
  // The second pass takes the remaining four bytes, two blanks, '5' and LF, making ten requests in
  // all.
  EXPECT_EQ(source.requests(), input.size());
}

}  // namespace
}  // namespace feastdates
