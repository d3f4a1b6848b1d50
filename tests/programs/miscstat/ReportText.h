#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Report.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/ReportWriter.h"

namespace mibo::test {

// A report as the program writes it, read from a data file on disk by the program's reader.
struct WrittenReport {
  std::string text;
  std::vector<std::string> lines;  // without their CR LF
  std::vector<std::string> problems;
};

inline const miscstat::HeaderFacts fixedFacts{"Reading study", "12-22-2026", "07:30:00",
                                              "SCORES.DAT"};

inline WrittenReport reportOn(const std::string& path, const miscstat::Request& request) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read " + path);
  formats::FdLineSource source(fd, request.dataName);
  formats::StringSink sink;
  formats::ReportWriter report(sink);
  WrittenReport written;
  try {
    written.problems = miscstat::writeReport(request, fixedFacts, source, report);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  written.text = sink.text();
  std::size_t at = 0;
  while (at < written.text.size()) {
    const std::size_t end = written.text.find("\r\n", at);
    written.lines.push_back(written.text.substr(at, end - at));
    at = end + 2;
  }
  return written;
}

inline std::vector<std::string> wordsOf(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The cells of the first line from `from` on that begins with `label` followed by blanks.
inline std::vector<std::string> cellsAfter(const WrittenReport& report, std::string_view label,
                                           std::size_t from = 0) {
  for (std::size_t i = from; i < report.lines.size(); ++i) {
    const std::string& line = report.lines[i];
    if (line.rfind(label, 0) == 0 && line.size() > label.size() && line[label.size()] == ' ') {
      return wordsOf(std::string_view(line).substr(label.size()));
    }
  }
  ADD_FAILURE() << "no line \"" << label << "\" in\n" << report.text;
  return {};
}

// The index of the first line equal to `text` from `from` on.
inline std::size_t lineIndex(const WrittenReport& report, std::string_view text,
                             std::size_t from = 0) {
  for (std::size_t i = from; i < report.lines.size(); ++i) {
    if (report.lines[i] == text) return i;
  }
  ADD_FAILURE() << "no line \"" << text << "\" in\n" << report.text;
  return report.lines.size();
}

// Half a unit of the last digit a printed number shows ("53.30000000": 5e-9).
inline double halfUnitOf(const std::string& printed) {
  const std::size_t e = printed.find_first_of("Ee");
  const std::string mantissa = printed.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(printed.c_str() + e + 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

// A printed figure agrees with the reference: "undefined" where the reference has none,
// otherwise the reference rounded to the digits printed (its own last digits allowed for).
inline testing::AssertionResult printedAs(const std::string& printed,
                                          const std::optional<double>& reference) {
  if (!reference) {
    if (printed == "undefined") return testing::AssertionSuccess();
    return testing::AssertionFailure() << printed << " where the reference has no value";
  }
  if (printed == "<.0001") {
    if (*reference < 0.0001) return testing::AssertionSuccess();
    return testing::AssertionFailure() << printed << " for " << *reference;
  }
  char* end = nullptr;
  const double value = std::strtod(printed.c_str(), &end);
  if (end == printed.c_str() || *end != '\0') {
    return testing::AssertionFailure() << "\"" << printed << "\" is not a number";
  }
  const double allowed = halfUnitOf(printed) * (1 + 1e-9) + 1e-13 * std::fabs(*reference);
  if (std::fabs(value - *reference) <= allowed) return testing::AssertionSuccess();
  return testing::AssertionFailure() << printed << " for " << *reference;
}

// The significant digits a printed number shows.
inline int significantDigits(const std::string& printed) {
  int digits = 0;
  bool leading = true;
  for (const char c : printed.substr(0, printed.find_first_of("Ee"))) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++digits;
  }
  return digits;
}

}  // namespace mibo::test
