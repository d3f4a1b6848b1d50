#pragma once

#include <charconv>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace mibo::test {

// The reference figures of one case, as kept in tests/reference/: one "key value" line per
// figure, the value a decimal number or NA where the figure is undefined (an empty optional).
using ReferenceFigures = std::map<std::string, std::optional<double>, std::less<>>;

namespace referenceDetail {

inline std::runtime_error fixtureError(std::string_view source, int line, std::string_view what) {
  return std::runtime_error(std::string(source) + ":" + std::to_string(line) + ": " +
                            std::string(what));
}

inline std::optional<double> parseFigure(std::string_view text, std::string_view source, int line) {
  if (text == "NA") return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) {
    throw fixtureError(source, line, "not a number: \"" + std::string(text) + "\"");
  }
  return value;
}

}  // namespace referenceDetail

// Reads every line of `in`; `source` names it in the messages. A line without a value, a value
// that is not a number or NA, a second value, or a key given twice is an error that names the
// line. A line ending in CR is read as if it had none.
inline ReferenceFigures parseReferenceFigures(std::istream& in, std::string_view source) {
  ReferenceFigures figures;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::string_view rest(text);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    if (rest.empty()) throw referenceDetail::fixtureError(source, line, "empty line");
    const std::size_t blank = rest.find(' ');
    if (blank == 0 || blank == std::string_view::npos || blank + 1 == rest.size()) {
      throw referenceDetail::fixtureError(source, line, "expected \"key value\"");
    }
    const std::string_view key = rest.substr(0, blank);
    const std::string_view value = rest.substr(blank + 1);
    if (value.find_first_of(" \t") != std::string_view::npos) {
      throw referenceDetail::fixtureError(source, line, "more than one value");
    }
    const auto figure = referenceDetail::parseFigure(value, source, line);
    if (!figures.emplace(std::string(key), figure).second) {
      throw referenceDetail::fixtureError(source, line, "key given twice: " + std::string(key));
    }
  }
  return figures;
}

inline ReferenceFigures readReferenceFigures(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  return parseReferenceFigures(in, path);
}

// The figure under `key`; a key the fixture does not hold is an error naming it, so that a
// misspelt key fails loudly instead of reading as NA.
inline const std::optional<double>& referenceFigure(const ReferenceFigures& figures,
                                                    std::string_view key) {
  const auto found = figures.find(key);
  if (found == figures.end()) {
    throw std::out_of_range("no reference figure " + std::string(key));
  }
  return found->second;
}

}  // namespace mibo::test
