// SPDX-License-Identifier: MIT
// The dates that others' calendar programs give the three feasts in
// 1900-2099 (tests/data/golden_1900_2099.csv, which tests/data/make_golden.sh
// makes from ncal and hebcal), for the unit tests and the end-to-end tests
// alike.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace feastdates::golden {

// One row of the file: the year and its three dates, each as YYYY-MM-DD.
struct Year {
  std::string year, orthodox_easter, western_easter, passover;
};

// The row's date of a feast, by the feast's name in tests/data/dialogue.txt;
// "" for a feast the calendar programs do not date.
inline std::string DateOf(const Year& row, const std::string& feast) {
  if (feast == "orthodox") return row.orthodox_easter;
  if (feast == "catholic") return row.western_easter;
  if (feast == "jewish") return row.passover;
  return "";
}

// The file's rows in its order; none if the file cannot be read or its
// header is not the one make_golden.sh writes.
inline std::vector<Year> ReadDates(const std::string& path) {
  std::ifstream csv(path);
  std::string line;
  if (!std::getline(csv, line) || line != "year,orthodox_easter,western_easter,passover") return {};
  std::vector<Year> years;
  while (std::getline(csv, line)) {
    std::istringstream fields(line);
    Year& row = years.emplace_back();
    std::getline(fields, row.year, ',');
    std::getline(fields, row.orthodox_easter, ',');
    std::getline(fields, row.western_easter, ',');
    std::getline(fields, row.passover, ',');
  }
  return years;
}

}  // namespace feastdates::golden
