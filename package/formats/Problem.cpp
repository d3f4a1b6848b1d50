/*
 * Builds the texts that problems are shown with, and FormatError passes the described problem to
 * std::runtime_error so that what() carries file, line and column.
 */
#include "formats/Problem.h"

#include <utility>

namespace mibo::formats {

std::string quotedText(std::string_view text) {
  constexpr std::size_t shownCharacters = 24;
  std::string shown = "\"";
  std::size_t characters = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool continuation = (byte & 0xC0) == 0x80;
    // Tested as a 25th character starts, so the 24th keeps its continuation bytes and a text of
    // exactly 24 gets no dots.
    if (!continuation && characters == shownCharacters) {
      shown += "...";
      break;
    }
    if (!continuation) ++characters;
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return shown + "\"";
}

std::string describe(const Problem& problem) {
  std::string text = problem.file;
  auto part = [&text](const std::string& piece) {
    if (!text.empty()) text += ", ";
    text += piece;
  };
  if (problem.line > 0) part("line " + std::to_string(problem.line));
  if (problem.column > 0) part("column " + std::to_string(problem.column));
  return text.empty() ? problem.message : text + ": " + problem.message;
}

// The base is built before problem_, so describe() still reads the whole problem before it is
// moved.
FormatError::FormatError(Problem problem)
    : std::runtime_error(describe(problem)), problem_(std::move(problem)) {}

}  // namespace mibo::formats
