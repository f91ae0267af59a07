// SPDX-License-Identifier: MIT
// What a test needs of the platform, stated beside the test, as LLVM lit's
// REQUIRES is: the abilities of cmake/Platform.cmake.  A test never skips
// itself.  The driver lists every test with its needs (--feastdates_needs),
// and ctest, as it starts, registers each test whose needs the build lacks
// as a test left out, with the profile's reason (tests/e2e/RegisterTests.cmake).
//
//   FEASTDATES_NEEDS(Suite, Name, "strace-record");   beside TEST(Suite, Name)
//                                                     or TEST_P(Suite, Name)
//   a row of a table: a `needs` member, and RowName as the name generator
//   of its INSTANTIATE_TEST_SUITE_P (or NoteRowNeeds in one of its own)
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace feastdates::testing {

// Records that the tests `suite`.`name` (every row of them, for a TEST_P)
// need `abilities`, space-separated.  Returns true, for a static's value.
bool NoteTestNeeds(std::string_view suite, std::string_view name, std::string_view abilities);

// Records that every test of the row named `row` needs `abilities`.  A row
// name that two tables share with other needs stops the listing.
void NoteRowNeeds(const std::string& row, std::string_view abilities);

// The name generator for a table whose rows have `name` and `needs`.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  NoteRowNeeds(info.param.name, info.param.needs);
  return info.param.name;
}

}  // namespace feastdates::testing

#define FEASTDATES_NEEDS(suite, name, abilities)                  \
  [[maybe_unused]] const bool feastdates_needs_##suite##_##name = \
      ::feastdates::testing::NoteTestNeeds(#suite, #name, abilities)
