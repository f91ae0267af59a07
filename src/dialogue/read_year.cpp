// SPDX-License-Identifier: MIT
#include "dialogue/read_year.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "base/io_result.h"
#include "dialogue/year_token.h"

namespace feastdates {
namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';

constexpr bool IsSeparator(char byte) { return byte == '\t' || byte == kLf || byte == kCr || byte == ' '; }

}  // namespace

std::int32_t ScanNumber(InputStream& in) {
  // `more` remembers end of input within the scan: once a request has
  // delivered nothing, the scan asks no more.  The line-end skip after it
  // makes a request of its own, though, when the buffer is empty.  So on a
  // terminal a year typed with Ctrl-D instead of Enter takes three Ctrl-D in
  // all: the first delivers the digits without a line end, the second makes
  // the scan's next request deliver nothing (the end of the token), the third
  // answers the line-end skip.  A Ctrl-D on an empty line takes one: the
  // empty token sets the I/O result code, and while it is set nothing more is
  // requested.
  bool more = in.Available();
  while (more && IsSeparator(in.Peek())) {
    in.Consume();
    more = in.Available();
  }

  std::array<char, kTokenCapacity> token;
  std::size_t length = 0;
  while (more && !IsSeparator(in.Peek())) {
    token[length++] = in.Peek();
    in.Consume();
    if (length == token.size()) break;  // the rest of the run goes with the rest of the line
    more = in.Available();
  }

  const auto year = ConvertToken(std::string_view(token.data(), length));
  if (!year) IoFailure = kNotANumber;
  return year.value_or(0);
}

void SkipLineEnd(InputStream& in) {
  while (in.Available()) {
    const char byte = in.Peek();
    in.Consume();
    if (byte == kLf) return;
    if (byte == kCr) {
      if (in.Available() && in.Peek() == kLf) in.Consume();
      return;
    }
  }
}

std::int32_t ReadYear(InputStream& in) {
  const std::int32_t year = ScanNumber(in);
  SkipLineEnd(in);
  CheckIo();
  return year;
}

}  // namespace feastdates
