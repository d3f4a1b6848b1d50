#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace mibo::formats {

// One problem found in a user's file: where it is and what is wrong, in plain words.
struct Problem {
  std::string file;
  long line = 0;   // from 1; 0 when the problem concerns the file as a whole
  int column = 0;  // character position from 1; 0 when unknown
  std::string message;
};

// A text of the user's as a message quotes it: in quotes, cut after 24 characters (UTF-8
// counted as characters) with "...", and every control character shown as "?", so that
// neither the screen nor the output takes an escape or a line end from a file.
std::string quotedText(std::string_view text);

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
