#include "formats/Problem.h"

#include <utility>

namespace mibo::formats {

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

FormatError::FormatError(Problem problem)
    : std::runtime_error(describe(problem)), problem_(std::move(problem)) {}

}  // namespace mibo::formats
