#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "kit/Session.h"

namespace mibo::kit {

// A fault in one of the user's files: which file, where (line and column from 1; 0 where it
// does not apply, as for an empty file), and what is wrong, in plain words ("\"abc\" is not a
// number"). Thrown out of the program, the frame reports it and hands back.
struct FileError : std::exception {
  FileError(std::string file, long long line, long long column, std::string problem)
      : file(std::move(file)), line(line), column(column), problem(std::move(problem)) {}
  const char* what() const noexcept override { return problem.c_str(); }

  std::string file;
  long long line = 0;
  long long column = 0;
  std::string problem;
};

// Why a file could not be opened for reading, from the channels' failure: the system's reason
// ("Permission denied"), "it is not there", or "it is not a file".
std::string whyUnreadable(const Failure& failure);

// A text in lines of at most 79 columns, each behind the five blanks of a message.
std::vector<std::string> indentedLines(std::string_view text);

// "Error in SURVEY.DAT, line 12, column 5:" then the problem, in lines of at most 80 columns.
std::vector<std::string> errorLines(const FileError& error);

// Tells the error on the screen, then "Press any key to continue" and waits for a key; the
// same lines go to the end of the output when one is open. Ctrl+C at the key abandons.
void reportFileError(Session& session, const FileError& error);

}  // namespace mibo::kit
