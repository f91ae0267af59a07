// SPDX-License-Identifier: MIT
#include "base/output_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace feastdates {
namespace {

// Checks how numbers are laid out as text and how text becomes write requests. Decimal and Hex8
// are compared with literal strings. The stream tests push statements through an OutputStream into
// a RecordingSink, which keeps the bytes of each request and decides whether it succeeds.
// IoFailure is global: a failed request sets it, and while it is nonzero the stream asks for
// nothing, so the fixture clears it around each test.
struct Rendering {
  std::int32_t value;
  std::size_t width;
  std::string text;
};

// A minus sign counts towards the width: -7 fills two columns, while -23 needs three and gets
// them. The smallest 32-bit value is included because its magnitude, 2147483648, has no positive
// counterpart in the type.
TEST(Decimal, PadsToTheWidthWithBlanksInFrontAndNeverCuts) {
  const std::vector<Rendering> cases = {
      {5, 2, " 5"},
      {0, 2, " 0"},
      {23, 2, "23"},
      {-7, 2, "-7"},
      {123, 2, "123"},
      {-23, 2, "-23"},
      {-568641, 2, "-568641"},
      {std::numeric_limits<std::int32_t>::min(), 2, "-2147483648"},
      {106, 0, "106"},
      {215, 0, "215"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string_view(Decimal(c.value, c.width)), c.text) << c.value;
}

TEST(Hex8, IsEightUppercaseDigitsWithLeadingZeros) {
  EXPECT_EQ(std::string_view(Hex8(0)), "00000000");
  EXPECT_EQ(std::string_view(Hex8(0x227E)), "0000227E");
  EXPECT_EQ(std::string_view(Hex8(0xDEADBEEF)), "DEADBEEF");
}

// Records each write request as it is made.  It takes every byte, or, once
// `takes` is set, that many bytes of each request (0: the request fails).
class RecordingSink final : public ByteSink {
 public:
  bool Write(std::span<const char> bytes) override {
    // With takes at 5, the 11 bytes of "Orthodox:" and its line end are cut to 5, so the request
    // reports failure.
    const std::size_t taken = std::min(takes.value_or(bytes.size()), bytes.size());
    // The whole request is kept even when it fails, so the list shows what was asked for, not what
    // was accepted.
    requests.emplace_back(bytes.data(), bytes.size());
    return taken == bytes.size();
  }
  std::optional<std::size_t> takes;
  std::vector<std::string> requests;
};

class OutputStreamRequests : public testing::Test {
 protected:
  void SetUp() override { IoFailure = 0; }
  void TearDown() override { IoFailure = 0; }
  RecordingSink sink;
};

TEST_F(OutputStreamRequests, EachStatementIsOneRequestMadeWhenItEnds) {
  OutputStream out(sink);
  out << "Heading:" << kLineEnd;
  out.EndStatement();
  EXPECT_EQ(sink.requests, std::vector<std::string>{"Heading:\r\n"}) << "handed over when the statement ends";
  out << Decimal(5, 2) << " of "
      << "May" << kLineEnd;
  EXPECT_EQ(sink.requests.size(), 1U) << "and not before";
  out.EndStatement();
  out.EndStatement();  // an empty statement asks for nothing
  EXPECT_EQ(sink.requests, (std::vector<std::string>{"Heading:\r\n", " 5 of May\r\n"}));
  EXPECT_EQ(IoFailure, 0);
}

TEST_F(OutputStreamRequests, AStatementLongerThanTheBufferGoesAFullBufferAtATime) {
  OutputStream out(sink);
  // The 300 bytes cross a 256-byte buffer: 200 a's and 56 b's fill it, and the other 44 b's wait
  // for EndStatement.
  out << std::string(200, 'a') << std::string(100, 'b');
  out.EndStatement();
  EXPECT_EQ(sink.requests,
            (std::vector<std::string>{std::string(200, 'a') + std::string(56, 'b'), std::string(44, 'b')}));
}

// A full disk takes part of a request, a closed pipe none of it: either way
// the statement has failed, and its remaining bytes are dropped.
TEST_F(OutputStreamRequests, ARequestThatFailsOrIsShortSets101) {
  for (const std::size_t takes : {0U, 5U}) {
    IoFailure = 0;
    sink.takes = takes;
    sink.requests.clear();
    OutputStream out(sink);
    out << "Heading:" << kLineEnd;
    out.EndStatement();
    out << "Next:" << kLineEnd;
    out.EndStatement();
    EXPECT_EQ(IoFailure, kFailedWrite) << "takes " << takes;
    EXPECT_EQ(sink.requests.size(), 1U) << "nothing more is offered after the failure";
  }
}

// A code set while a statement gathers its pieces (by a failed read between
// them) drops what it gathered: nothing is requested when it ends, and the
// next statement starts empty.
TEST_F(OutputStreamRequests, ACodeSetWhileAStatementGathersDropsItsBytes) {
  OutputStream out(sink);
  out << "Prompt = ";
  IoFailure = 5;
  out.EndStatement();
  EXPECT_EQ(sink.requests, std::vector<std::string>{});
  EXPECT_EQ(IoFailure, 5) << "only the check clears it";
  IoFailure = 0;
  out << "Heading:" << kLineEnd;
  out.EndStatement();
  EXPECT_EQ(sink.requests, std::vector<std::string>{"Heading:\r\n"});
}

TEST_F(OutputStreamRequests, WhileACodeIsSetNothingIsRequested) {
  IoFailure = kNotANumber;
  OutputStream out(sink);
  // The 300 x's are more than a buffer holds, so the request made on a full buffer has to stay
  // silent too, not just the one at the statement's end.
  out << "not written" << kLineEnd << std::string(300, 'x');
  out.EndStatement();
  EXPECT_EQ(sink.requests, std::vector<std::string>{});
  EXPECT_EQ(IoFailure, kNotANumber) << "only the check clears it";
}

}  // namespace
}  // namespace feastdates
