/*
 * Reads NIST StRD files from the folder MIBO_STRD_DIR and scores computed statistics against the
 * certified figures in them. readStrd comes first and keeps the lines that certifiedAfter and
 * certifiedRow later search. Figures stay strings as written until number converts them to long
 * double, and lre compares such a value with a computed one.
 */
#include "StrdFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mibo::test {

namespace {

std::vector<std::string> tokens(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The whole token must be consumed, so "36)" is not a number.
bool isNumber(const std::string& t) {
  char* end = nullptr;
  std::strtold(t.c_str(), &end);
  return end != t.c_str() && *end == '\0';
}

}  // namespace

StrdFile readStrd(const std::string& name) {
  StrdFile file{name, {}, {}};
  std::ifstream in(std::string(MIBO_STRD_DIR) + "/" + name + ".dat", std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + name);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.lines.push_back(line);
  }
  // The header names the data lines: "Data (lines 61 to 96)", "Data : lines 61 to 1061".
  for (const std::string& line : file.lines) {
    const std::size_t data = line.find("Data");
    // The search for "lines" starts at "Data", so an earlier "lines" in the same row is not taken
    // for the range.
    const std::size_t at = data == std::string::npos ? data : line.find("lines", data);
    std::size_t first = 0;
    std::size_t last = 0;
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, "lines %zu to %zu", &first, &last) != 2)
      continue;
    // The range counts from 1 and includes both ends: 61 to 96 reads lines[60] to lines[95].
    if (first < 1 || last > file.lines.size()) throw std::runtime_error("bad range in " + name);
    for (std::size_t i = first; i <= last; ++i) {
      std::vector<std::string> row = tokens(file.lines[i - 1]);
      if (!row.empty()) file.data.push_back(row);
    }
    return file;
  }
  throw std::runtime_error("no data range in " + name);
}

std::optional<std::string> certifiedAfter(const StrdFile& file, std::string_view label) {
  for (const std::string& line : file.lines) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos) continue;
    const std::vector<std::string> rest = tokens(std::string_view(line).substr(at + label.size()));
    // A label followed by something other than a number does not end the search; a later line may
    // still match.
    if (!rest.empty() && isNumber(rest.front())) return rest.front();
  }
  return std::nullopt;
}

std::vector<std::string> certifiedRow(const StrdFile& file, std::string_view word) {
  for (const std::string& line : file.lines) {
    const std::vector<std::string> t = tokens(line);
    // Whole words are compared, so "B1" does not pick the line of "B10". The first matching line
    // decides, even if it holds no numbers.
    if (t.empty() || t.front() != word) continue;
    std::vector<std::string> numbers;
    for (const std::string& s : t)
      if (isNumber(s)) numbers.push_back(s);
    return numbers;
  }
  return {};
}

// Text that does not begin with a number gives 0 without an error.
long double number(const std::string& text) {
  return std::strtold(text.c_str(), nullptr);
}

double lre(long double computed, long double certified) {
  if (!std::isfinite(computed)) return 0;
  const long double error = std::fabs(computed - certified);
  if (error == 0) return 15;
  // Dividing by a certified 0 is avoided by taking the absolute error. Otherwise 1.001 against 1
  // has relative error 0.001, which gives 3 digits.
  const long double relative = certified == 0 ? error : error / std::fabs(certified);
  const double digits = static_cast<double>(-std::log10(relative));
  // A relative error above 1 would give negative digits and counts as 0.
  return std::clamp(digits, 0.0, 15.0);
}

}  // namespace mibo::test
