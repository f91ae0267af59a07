// SPDX-License-Identifier: MIT
// Fuzzes the year reader over arbitrary bytes cut into arbitrary deliveries.
// Properties: no crash and no sanitizer report; the passes read (value and
// I/O result code, up to the first that stops the program) are the same
// however the bytes are split; and each well-formed line built from a value, a spelling,
// separators, trailing bytes and a line end reads back as that value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

class SplitSource final : public ByteSource {
 public:
  SplitSource(std::string_view bytes, std::vector<std::size_t> cuts) : bytes_(bytes), cuts_(std::move(cuts)) {}
  Delivery Read(std::span<char> into) override {
    if (bytes_.empty()) return {};
    std::size_t n = next_ < cuts_.size() ? cuts_[next_++] : into.size();
    n = std::clamp<std::size_t>(n, 1, std::min(into.size(), bytes_.size()));
    std::memcpy(into.data(), bytes_.data(), n);
    bytes_.remove_prefix(n);
    return {.count = n};
  }

 private:
  std::string_view bytes_;
  std::vector<std::size_t> cuts_;
  std::size_t next_ = 0;
};

struct Pass {
  std::int32_t year;
  feastdates::ErrorNumber code;
  bool operator==(const Pass&) const = default;
};

std::vector<Pass> ReadAll(std::string_view bytes, std::vector<std::size_t> cuts) {
  SplitSource source(bytes, std::move(cuts));
  feastdates::InputStream in(source);
  std::vector<Pass> passes;
  // Up to the first pass whose I/O check would stop the program: what the
  // program reads.  Every pass consumes a byte or meets the end, so this ends.
  for (;;) {
    const std::int32_t year = feastdates::ScanNumber(in);
    feastdates::SkipLineEnd(in);
    const auto code = std::exchange(feastdates::IoFailure, feastdates::ErrorNumber{0});
    passes.push_back({year, code});
    if (code != 0) return passes;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte says how many of the next bytes are delivery sizes.
  const std::size_t cut_count = std::min<std::size_t>(data[0] % 16, size - 1);
  std::vector<std::size_t> cuts(data + 1, data + 1 + cut_count);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + cut_count), size - 1 - cut_count);

  const std::vector<Pass> whole = ReadAll(bytes, {});
  if (ReadAll(bytes, cuts) != whole) std::abort();
  std::vector<std::size_t> single(bytes.size(), 1);
  if (ReadAll(bytes, single) != whole) std::abort();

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
    if (ReadAll(line, cuts) != expected) std::abort();
  }
  return 0;
}
