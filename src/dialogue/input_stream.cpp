// SPDX-License-Identifier: MIT
#include "dialogue/input_stream.h"

#include "dialogue/check.h"

namespace feastdates {

// Buffered bytes are served even while IoResult is set; the code only stops the next request, and
// false means nothing was delivered.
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
