// SPDX-License-Identifier: MIT
// Fuzzes the year reader over arbitrary bytes cut into arbitrary deliveries,
// where a read may fail at an offset the input chooses.
// Properties: no crash and no sanitizer report; the passes read (value and
// I/O result code, up to the first that stops the program) are the same
// however the bytes are split; a failed read counts as the end of the input,
// its code standing instead of 106 where the pass it ends read a number; and
// each well-formed line built from a value, a spelling, separators, trailing
// bytes and a line end reads back as that value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/io_result.h"
#include "dialogue/read_year.h"

namespace {

using feastdates::ByteSource;
using feastdates::Delivery;

// A read that fails: the request for the byte at `offset` (or for what
// follows the last byte, at the end) delivers nothing and `code`.
struct Failure {
  std::size_t offset;
  feastdates::ErrorNumber code;
};

class SplitSource final : public ByteSource {
 public:
  SplitSource(std::string_view bytes, std::vector<std::size_t> cuts, std::optional<Failure> failure)
      : bytes_(bytes), cuts_(std::move(cuts)), failure_(failure) {}
  Delivery Read(std::span<char> into) override {
    std::size_t room = std::min(into.size(), bytes_.size());
    if (failure_) {
      if (failure_->offset == delivered_) {
        ended_in_ = ended_in_.value_or(pass);
        return {.count = 0, .failure = std::exchange(failure_, {})->code};
      }
      room = std::min(room, failure_->offset - delivered_);
    }
    if (room == 0) {
      ended_in_ = ended_in_.value_or(pass);
      return {};
    }
    std::size_t n = next_ < cuts_.size() ? cuts_[next_++] : into.size();
    n = std::clamp<std::size_t>(n, 1, room);
    std::memcpy(into.data(), bytes_.data(), n);
    bytes_.remove_prefix(n);
    delivered_ += n;
    return {.count = n};
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> cuts_;
  std::optional<Failure> failure_;
  std::size_t next_ = 0;
  std::size_t delivered_ = 0;
  std::optional<std::size_t> ended_in_;

 public:
  // The pass that the reader is in, and the first that met the end of the
  // bytes or the failure, if one did.
  std::size_t pass = 0;
  [[nodiscard]] std::optional<std::size_t> EndedIn() const { return ended_in_; }
};

struct Pass {
  std::int32_t year;
  feastdates::ErrorNumber code;
  bool operator==(const Pass&) const = default;
};

// The passes read, up to the first whose I/O check would stop the program:
// what the program reads; and the first pass that met the end of the bytes
// or the failure, if one did.  Every pass consumes a byte or meets the end,
// so this ends.
struct Reading {
  std::vector<Pass> passes;
  std::optional<std::size_t> ended_in;
};

Reading ReadAll(std::string_view bytes, std::vector<std::size_t> cuts, std::optional<Failure> failure = {}) {
  SplitSource source(bytes, std::move(cuts), failure);
  feastdates::InputStream in(source);
  std::vector<Pass> passes;
  for (;; ++source.pass) {
    const std::int32_t year = feastdates::ScanNumber(in);
    feastdates::SkipLineEnd(in);
    const auto code = std::exchange(feastdates::IoFailure, feastdates::ErrorNumber{0});
    passes.push_back({year, code});
    if (code != 0) return {passes, source.EndedIn()};
  }
}

// Failure codes a system gives: EIO, EAGAIN, EBADF, and codes past 8 bits,
// among them one whose low byte is 0 and one whose low byte is 106.
constexpr feastdates::ErrorNumber kReadFailures[] = {5, 11, 9, 1, 255, 256, 362, 0xFFFF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte is the control byte: its low 4 bits say how many of the
  // next bytes are delivery sizes; with bit 4 set, the byte after it gives
  // the offset of a failed read, and the top 3 bits its code.
  const std::uint8_t control = data[0];
  std::span<const std::uint8_t> after(data + 1, size - 1);
  std::optional<Failure> failure;
  if ((control & 0x10) != 0 && !after.empty()) {
    failure = Failure{.offset = after[0], .code = kReadFailures[control >> 5]};
    after = after.subspan(1);
  }
  const std::size_t cut_count = std::min<std::size_t>(control % 16, after.size());
  std::vector<std::size_t> cuts(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(cut_count));
  const std::string_view bytes(reinterpret_cast<const char*>(after.data() + cut_count), after.size() - cut_count);
  if (failure) failure->offset = std::min(failure->offset, bytes.size());

  const std::vector<Pass> whole = ReadAll(bytes, {}, failure).passes;
  if (ReadAll(bytes, cuts, failure).passes != whole) std::abort();
  std::vector<std::size_t> single(bytes.size(), 1);
  if (ReadAll(bytes, single, failure).passes != whole) std::abort();

  // A failed read is the end of the input: the passes are those of the bytes
  // before it, up to the pass that meets it.  That pass stops with the
  // failure's code where it read a number, and with 106 where it did not.
  if (failure) {
    const Reading ended = ReadAll(bytes.substr(0, failure->offset), {});
    std::vector<Pass> expected = ended.passes;
    if (ended.ended_in) {
      expected.resize(*ended.ended_in + 1);
      if (expected.back().code == 0) expected.back().code = failure->code;
    }
    if (whole != expected) std::abort();
  }

  // A line made from the bytes: separators, a spelling of a value, a
  // separator, anything without a line end, a line end, then "0".
  if (bytes.size() >= 4) {
    std::int32_t value;
    std::memcpy(&value, bytes.data(), sizeof value);
    const unsigned choice = static_cast<unsigned char>(bytes.size() > 4 ? bytes[4] : 0);
    static constexpr std::string_view kSeparators[] = {"", " ", "\t", "\r\n", "\n \t\r"};
    static constexpr std::string_view kLineEnds[] = {"\n", "\r\n", "\r"};
    std::string line(kSeparators[choice % 5]);
    const auto bits = static_cast<std::uint32_t>(value);
    if (choice & 8) {
      line += (choice & 16) ? "$" : "%";
      const unsigned base = (choice & 16) ? 16 : 2;
      std::string digits;
      for (std::uint32_t m = bits; digits.empty() || m != 0; m /= base)
        digits.insert(digits.begin(), "0123456789ABCDEF"[m % base]);
      line += std::string(choice >> 6, '0') + digits;
    } else {
      line += ((choice & 32) && value >= 0 ? "+" : "") + std::to_string(value);
    }
    std::string rest(bytes.substr(std::min<std::size_t>(5, bytes.size())));
    std::replace_if(
        rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; }, 'x');
    line += " " + rest + std::string(kLineEnds[(choice >> 5) % 3]) + "0\n";
    const std::vector<Pass> expected = {{value, 0}, {0, 0}, {0, feastdates::kNotANumber}};
    if (ReadAll(line, cuts).passes != expected) std::abort();
  }
  return 0;
}
