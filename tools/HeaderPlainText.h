#pragma once

// Reads the header text from its plain text file (the format is told at the head of
// tools/header_text.txt). Header-only: used by the encoder and by the tests.

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mibo::headerplain {

inline constexpr int rowWidth = 80;

struct PlainTextError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {

inline std::string unescape(std::string_view text, int lineNumber) {
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\\') {
      result += c;
      continue;
    }
    if (at + 1 >= text.size())
      throw PlainTextError("line " + std::to_string(lineNumber) + ": a lone backslash");
    const char next = text[++at];
    if (next == 'r') {
      result += '\r';
    } else if (next == '\\') {
      result += '\\';
    } else {
      throw PlainTextError("line " + std::to_string(lineNumber) + ": unknown escape \\" +
                           std::string(1, next));
    }
  }
  return result;
}

// The screen column after `text` (1-based), counted from the last carriage return.
inline int columnAfter(const std::string& text) {
  const auto lastReturn = text.rfind('\r');
  const std::size_t start = lastReturn == std::string::npos ? 0 : lastReturn + 1;
  return static_cast<int>(text.size() - start) + 1;
}

}  // namespace detail

// The header text that `content` describes; throws PlainTextError on a malformed line, a
// failed position check, a character that may not occur, or a row wider than the screen.
inline std::string parseHeaderText(std::string_view content) {
  std::string text;
  std::istringstream lines{std::string(content)};
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      const long expected = std::stol(line.substr(1));
      const long next = static_cast<long>(text.size()) + 1;
      if (expected != next)
        throw PlainTextError(where + "the next character is " + std::to_string(next) + ", not " +
                             std::to_string(expected));
      continue;
    }
    const bool padded = line[0] == '>';
    const std::string_view body = std::string_view(line).substr(padded ? 1 : 0);
    if (body.size() < 2 || body.front() != '|' || body.back() != '|')
      throw PlainTextError(where + "a text is written between two bars");
    const std::string piece = detail::unescape(body.substr(1, body.size() - 2), lineNumber);
    for (const char c : piece) {
      const auto code = static_cast<unsigned char>(c);
      if (c != '\r' && (code < 32 || code > 126))
        throw PlainTextError(where + "only printable characters, spaces and \\r may occur");
    }
    text += piece;
    if (padded) {
      const int column = detail::columnAfter(text);
      if (column > rowWidth + 1) throw PlainTextError(where + "the row is wider than 80");
      text.append(static_cast<std::size_t>(rowWidth + 1 - column), ' ');
      text += '\r';
    }
  }
  return text;
}

inline std::string readHeaderTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PlainTextError("cannot read " + path);
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseHeaderText(content);
}

}  // namespace mibo::headerplain
