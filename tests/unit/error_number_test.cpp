// SPDX-License-Identifier: MIT
// The exit status a stop ends with.  The program's own numbers are below 256;
// a system's code for a failed read need not be (Windows' GetLastError()
// codes run into the thousands), and only its low 8 bits reach a parent.
#include "base/error_number.h"

#include <gtest/gtest.h>

namespace feastdates {
namespace {

TEST(ExitStatus, IsTheErrorNumberModulo256) {
  struct Case {
    ErrorNumber number;
    int status;
  };
  constexpr Case kCases[] = {
      {kFailedWrite, 101}, {kNotANumber, 106}, {kOverflow, 215}, {5, 5},      // EIO
      {255, 255},          {256, 0},           {257, 1},         {995, 227},  // ERROR_OPERATION_ABORTED
      {65535, 255},
  };
  for (const Case& c : kCases) EXPECT_EQ(ExitStatusOf(c.number), c.status) << c.number;
}

}  // namespace
}  // namespace feastdates
