// SPDX-License-Identifier: MIT
// The program's words, read from their one statement (tests/data/dialogue.txt)
// for the unit tests and the end-to-end tests alike: the prompt, the
// statements of an answer and of an error report, the headings, the months,
// and the date lines of the years the tests type.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef FEASTDATES_DIALOGUE
#error "FEASTDATES_DIALOGUE names tests/data/dialogue.txt"
#endif

namespace feastdates::dialogue {

// One report: the feast it dates, its heading, and the words that name that
// feast in the documents' prose (a regular expression).
struct Heading {
  std::string feast, text, named;
};

struct Words {
  std::string prompt;
  std::string answer;               // the statement before a year's reports
  std::vector<std::string> report;  // a report's statements, with {heading} and {date}
  std::string date;                 // with {day} and {month}
  std::size_t day_width = 0;
  std::vector<Heading> headings;
  std::map<int, std::string> months;
  std::vector<std::string> error;  // with {number}, {location} and {caller}
  std::map<std::string, std::vector<std::string>, std::less<>> years;
};

// `text` with every `name` in it replaced by `value`.
inline std::string Filled(std::string text, std::string_view name, std::string_view value) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
    text.replace(at, name.size(), value);
  return text;
}

namespace detail {

[[noreturn]] inline void Unreadable(const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", FEASTDATES_DIALOGUE, why.c_str());
  std::abort();
}

// A field between double quotes, with \r, \n and \\ for CR, LF and a backslash.
inline std::string Text(const std::string& field, const std::string& line) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') Unreadable("not a quoted text in: " + line);
  std::string text;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    const char escaped = ++i + 1 < field.size() ? field[i] : '?';
    if (escaped != 'r' && escaped != 'n' && escaped != '\\') Unreadable("an unknown escape in: " + line);
    text += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : '\\';
  }
  return text;
}

inline Words Read() {
  std::ifstream file(FEASTDATES_DIALOGUE);
  if (!file) Unreadable("cannot be read");
  Words words;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    const std::string key = fields[0];
    auto texts = [&](std::size_t from) {
      std::vector<std::string> all;
      for (std::size_t i = from; i < fields.size(); ++i) all.push_back(Text(fields[i], line));
      return all;
    };
    auto need = [&](std::size_t count) {
      if (fields.size() != count) Unreadable("not " + std::to_string(count - 1) + " fields in: " + line);
    };
    if (key == "prompt") {
      need(2);
      words.prompt = Text(fields[1], line);
    } else if (key == "answer") {
      need(2);
      words.answer = Text(fields[1], line);
    } else if (key == "report") {
      words.report = texts(1);
    } else if (key == "date") {
      need(3);
      words.date = Text(fields[1], line);
      words.day_width = std::stoul(fields[2]);
    } else if (key == "heading") {
      need(4);
      words.headings.push_back({fields[1], Text(fields[2], line), Text(fields[3], line)});
    } else if (key == "month") {
      need(3);
      words.months[std::stoi(fields[1])] = Text(fields[2], line);
    } else if (key == "error") {
      words.error = texts(1);
    } else if (key == "year") {
      words.years[fields[1]] = texts(2);
    } else {
      Unreadable("an unknown key in: " + line);
    }
  }
  if (words.prompt.empty() || words.report.empty() || words.headings.empty() || words.months.empty() ||
      words.error.empty() || words.years.empty())
    Unreadable("a key is missing");
  return words;
}

}  // namespace detail

// The statement, read once.
inline const Words& Said() {
  static const Words words = detail::Read();
  return words;
}

inline const std::string& Prompt() { return Said().prompt; }

// The headings' texts, in the order of the reports.
inline std::vector<std::string> HeadingTexts() {
  std::vector<std::string> texts;
  for (const Heading& heading : Said().headings) texts.push_back(heading.text);
  return texts;
}

// The heading of the report that dates `feast` (its name in the statement).
inline const std::string& HeadingOf(std::string_view feast) {
  for (const Heading& heading : Said().headings)
    if (heading.feast == feast) return heading.text;
  detail::Unreadable("no report dates " + std::string(feast));
}

// The month names joined by '|', for a regular expression.
inline std::string MonthNames() {
  std::string names;
  for (const auto& [number, name] : Said().months) names += (names.empty() ? "" : "|") + name;
  return names;
}

// The date line of `day` of the month numbered `month`.
inline std::string DateLine(int day, int month) {
  const auto name = Said().months.find(month);
  if (name == Said().months.end()) detail::Unreadable("no month " + std::to_string(month));
  std::string digits = std::to_string(day);
  if (digits.size() < Said().day_width) digits.insert(0, Said().day_width - digits.size(), ' ');
  return Filled(Filled(Said().date, "{day}", digits), "{month}", name->second);
}

// The statements of a year's answer whose date lines are `dates`, in the
// order of the headings: the empty line, then each report.  Fewer dates
// than headings are the reports written before an overflow.
inline std::vector<std::string> AnswerStatements(const std::vector<std::string>& dates) {
  std::vector<std::string> statements = {Said().answer};
  for (std::size_t n = 0; n < dates.size() && n < Said().headings.size(); ++n)
    for (const std::string& statement : Said().report)
      statements.push_back(Filled(Filled(statement, "{heading}", Said().headings[n].text), "{date}", dates[n]));
  return statements;
}

inline std::string Joined(const std::vector<std::string>& statements) {
  std::string bytes;
  for (const std::string& statement : statements) bytes += statement;
  return bytes;
}

// The date lines of a year the statement answers, as typed there ("2024").
inline const std::vector<std::string>& DatesOf(std::string_view year) {
  const auto dates = Said().years.find(year);
  if (dates == Said().years.end()) detail::Unreadable("no answer to the year " + std::string(year));
  return dates->second;
}

// Whether the year is answered in full, or stops with the overflow.
inline bool AnsweredInFull(std::string_view year) { return DatesOf(year).size() == Said().headings.size(); }

// All that the program writes for a year after its prompt: the answer, in
// full or as far as the overflow.
inline std::string AnswerTo(std::string_view year) { return Joined(AnswerStatements(DatesOf(year))); }

// The statements of an error report.
inline std::vector<std::string> ErrorStatements(int number, std::string_view location, std::string_view caller) {
  std::vector<std::string> statements;
  for (const std::string& statement : Said().error)
    statements.push_back(Filled(Filled(Filled(statement, "{number}", std::to_string(number)), "{location}", location),
                                "{caller}", caller));
  return statements;
}

// What every error report begins with, before its number.
inline std::string ErrorReportLead() { return Said().error.at(0).substr(0, Said().error.at(0).find("{number}")); }

// What an error report of `number` writes before its first location.
inline std::string ErrorReportOpening(int number) {
  const std::string first = Filled(Said().error.at(0), "{number}", std::to_string(number));
  return first.substr(0, first.find("{location}"));
}

// A regular expression (ECMAScript) of any error report: the first
// location is its group 1, the caller's its group 2.
inline std::string ErrorReportPattern() {
  std::string pattern;
  bool located = false;
  for (const char c : Joined(Said().error)) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  auto replace = [&](const std::string& name, const std::string& first, const std::string& again) {
    const std::string escaped = "\\{" + name + "\\}";
    for (std::size_t at = pattern.find(escaped); at != std::string::npos; at = pattern.find(escaped, at)) {
      pattern.replace(at, escaped.size(), located && name == "location" ? again : first);
      if (name == "location") located = true;
    }
  };
  replace("number", "[0-9]+", "[0-9]+");
  replace("location", "([0-9A-F]{8})", "\\1");
  replace("caller", "([0-9A-F]{8})", "([0-9A-F]{8})");
  return pattern;
}

}  // namespace feastdates::dialogue
