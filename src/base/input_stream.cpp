// SPDX-License-Identifier: MIT
#include "base/input_stream.h"

#include "base/io_result.h"

namespace feastdates {

// Refills the buffer only once it is drained, resetting both indices first, so that a call refused
// by IoFailure still leaves it empty.
bool InputStream::Available() {
  if (position_ < fill_) return true;
  position_ = fill_ = 0;
  if (IoFailure != 0) return false;
  const Delivery delivery = source_ == nullptr ? system::ReadStandardInput(buffer_) : source_->Read(buffer_);
  if (delivery.failure != 0) IoFailure = delivery.failure;
  fill_ = delivery.count;
  return fill_ != 0;
}

}  // namespace feastdates
