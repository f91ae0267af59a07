#include "dialogue/output_stream.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace feastdates {
namespace {

struct Rendering {
  std::int32_t value;
  std::size_t width;
  std::string text;
};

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

// A seqpacket socket keeps each write request a message of its own, so the
// requests themselves can be read back.
class OutputStreamRequests : public testing::Test {
 protected:
  void SetUp() override {
    IoResult = 0;
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_), 0);
  }
  void TearDown() override {
    IoResult = 0;
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  std::vector<std::string> Requests() {
    ::shutdown(ends_[1], SHUT_WR);
    std::vector<std::string> requests;
    char message[1024];
    for (ssize_t n; (n = ::recv(ends_[0], message, sizeof message, 0)) > 0;) requests.emplace_back(message, n);
    return requests;
  }
  int ends_[2] = {-1, -1};
};

TEST_F(OutputStreamRequests, EachStatementIsOneRequestMadeWhenItEnds) {
  OutputStream out(ends_[1]);
  out << "Orthodox:" << kLineEnd;
  out.EndStatement();
  out << Decimal(5, 2) << " of "
      << "May" << kLineEnd;
  out.EndStatement();
  out.EndStatement();  // an empty statement asks for nothing
  EXPECT_EQ(Requests(), (std::vector<std::string>{"Orthodox:\r\n", " 5 of May\r\n"}));
  EXPECT_EQ(IoResult, 0);
}

TEST_F(OutputStreamRequests, AStatementLongerThanTheBufferGoesAFullBufferAtATime) {
  OutputStream out(ends_[1]);
  out << std::string(200, 'a') << std::string(100, 'b');
  out.EndStatement();
  EXPECT_EQ(Requests(), (std::vector<std::string>{std::string(200, 'a') + std::string(56, 'b'), std::string(44, 'b')}));
}

TEST_F(OutputStreamRequests, ARequestThatFailsSets101) {
  std::signal(SIGPIPE, SIG_IGN);
  ::close(std::exchange(ends_[0], -1));  // the reader has gone
  OutputStream out(ends_[1]);
  out << "lost" << kLineEnd;
  out.EndStatement();
  EXPECT_EQ(IoResult, kFailedWrite);
}

TEST_F(OutputStreamRequests, WhileACodeIsSetNothingIsRequested) {
  IoResult = kNotANumber;
  OutputStream out(ends_[1]);
  out << "not written" << kLineEnd << std::string(300, 'x');
  out.EndStatement();
  EXPECT_EQ(Requests(), std::vector<std::string>{});
  EXPECT_EQ(IoResult, kNotANumber) << "only the check clears it";
}

}  // namespace
}  // namespace feastdates
