#pragma once

#include <stdexcept>
#include <string>

namespace mibo::formats {

// One problem found in a user's file: where it is and what is wrong, in plain words.
struct Problem {
  std::string file;
  long line = 0;   // from 1; 0 when the problem concerns the file as a whole
  int column = 0;  // character position from 1; 0 when unknown
  std::string message;
};

// "FILE, line 12, column 5: message" (the parts that are unknown left out).
std::string describe(const Problem& problem);

// Thrown where reading cannot go on past a problem (a row that is not a row, a read error).
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(Problem problem);
  const Problem& problem() const { return problem_; }

 private:
  Problem problem_;
};

}  // namespace mibo::formats
