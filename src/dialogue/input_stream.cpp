#include "dialogue/input_stream.h"

#include <unistd.h>

#include <cerrno>

#include "dialogue/check.h"

namespace feastdates {

Delivery StandardInput::Read(std::span<char> into) {
  const ssize_t count = ::read(0, into.data(), into.size());
  if (count < 0) return {.count = 0, .failure = static_cast<ErrorNumber>(errno)};
  return {.count = static_cast<std::size_t>(count)};
}

bool InputStream::Available() {
  if (position_ < fill_) return true;
  position_ = fill_ = 0;
  if (IoResult != 0) return false;
  const Delivery delivery = source_.Read(buffer_);
  if (delivery.failure != 0) IoResult = delivery.failure;
  fill_ = delivery.count;
  return fill_ != 0;
}

}  // namespace feastdates
