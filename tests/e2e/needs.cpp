// SPDX-License-Identifier: MIT
// The driver's main: the tests as GoogleTest runs them, or with
// --feastdates_needs their list, one line each: the full name, a tab, and the
// abilities it needs (none: nothing after the tab).
#include "needs.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

namespace feastdates::testing {
namespace {

// Keyed by "Suite.Name" (for a TEST_P, the suite without its instantiation's
// prefix, the name without the row's).
std::map<std::string, std::string>& TestNeeds() {
  static std::map<std::string, std::string> needs;
  return needs;
}

std::map<std::string, std::string>& RowNeeds() {
  static std::map<std::string, std::string> needs;
  return needs;
}

std::string Joined(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + " " + std::string(second);
}

// Prints every registered test with what it and its row need.
void ListNeeds() {
  const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& test = *suite.GetTestInfo(t);
      std::string suite_name = suite.name(), test_name = test.name(), row;
      if (test.value_param() != nullptr) {
        // Prefix/Suite.Name/Row
        suite_name = suite_name.substr(suite_name.find('/') + 1);
        row = test_name.substr(test_name.rfind('/') + 1);
        test_name = test_name.substr(0, test_name.rfind('/'));
      }
      const auto of_test = TestNeeds().find(suite_name + "." + test_name);
      const auto of_row = RowNeeds().find(row);
      const std::string needs = Joined(of_test == TestNeeds().end() ? "" : of_test->second,
                                       row.empty() || of_row == RowNeeds().end() ? "" : of_row->second);
      std::cout << suite.name() << "." << test.name() << "\t" << needs << "\n";
    }
  }
}

}  // namespace

bool NoteTestNeeds(std::string_view suite, std::string_view name, std::string_view abilities) {
  TestNeeds()[std::string(suite) + "." + std::string(name)] = std::string(abilities);
  return true;
}

void NoteRowNeeds(const std::string& row, std::string_view abilities) {
  const auto [at, added] = RowNeeds().emplace(row, abilities);
  if (!added && at->second != abilities) {
    std::cerr << "two rows named " << row << " need different abilities\n";
    std::exit(EXIT_FAILURE);
  }
}

}  // namespace feastdates::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc == 2 && std::string_view(argv[1]) == "--feastdates_needs") {
    feastdates::testing::ListNeeds();
    return 0;
  }
  return RUN_ALL_TESTS();
}
