// SPDX-License-Identifier: MIT
// The error number of a read that DOS failed, from its extended error code
// and the failed request's own code: the rule the DOS seam applies, checked
// on the host, where a read can be failed at will.
#include "base/dos_read_failure.h"

#include <gtest/gtest.h>

namespace feastdates {
namespace {

TEST(DosReadFailure, IsTheExtendedCodeWithTwoCriticalErrorsRenumbered) {
  struct Case {
    std::uint16_t extended;
    std::uint16_t request_code;
    ErrorNumber number;
  };
  constexpr Case kCases[] = {
      {5, 6, 5},      // access denied: the extended code, not the request's
      {6, 5, 6},      // invalid handle
      {30, 5, 30},    // read fault
      {31, 5, 31},    // general failure
      {83, 5, 83},    // failed through the critical-error handler
      {19, 5, 150},   // write-protected disk
      {21, 5, 152},   // drive not ready
      {18, 5, 18},    // the neighbours of the two stand as they are
      {20, 5, 20},    //
      {22, 5, 22},    //
      {150, 5, 150},  // a code that already is a renumbered one is kept
      {0, 5, 5},      // no extended code: the request's own
      {0, 6, 6},      //
      {0, 19, 150},   // renumbered from the request's code too
      {0, 21, 152},   //
      {65535, 0, 65535},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(DosReadFailure(c.extended, c.request_code), c.number) << c.extended << ", " << c.request_code;
}

// Never 0, whatever DOS gives, when either code names a failure: a read the
// program reports as failed must stop it.
TEST(DosReadFailure, NamesAFailureWhenEitherCodeDoes) {
  for (unsigned extended = 0; extended < 300; ++extended)
    for (unsigned request = 1; request < 300; ++request)
      ASSERT_NE(DosReadFailure(static_cast<std::uint16_t>(extended), static_cast<std::uint16_t>(request)), 0)
          << extended << ", " << request;
}

}  // namespace
}  // namespace feastdates
