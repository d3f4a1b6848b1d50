#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "formats/ByteSink.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "kit/FileError.h"
#include "kit/Session.h"

namespace mibo::programs {

// The channel the shell leaves the control file on, just after its END line, and the one a
// program reads its data file on.
inline constexpr int controlChannel = 1;
inline constexpr int dataChannel = 2;

kit::FileError fileErrorOf(const formats::Problem& problem);

// A text of the user's (a name, a file name, the package title) as a report line can hold it:
// each control character a "?".
std::string printable(std::string_view text);

// The lines a descriptor stands after (its offset's line ends counted from the start of the
// file), so that the section's lines are numbered as in the file; 0 where it cannot be told.
long linesBefore(int fd);

// The analysis section of the control file on channel 1, read from where the shell left it.
// A problem in it is thrown as a FileError (the first in the file's order). Where the rows
// follow the section, `source` stands at the first of them.
struct ControlInput {
  std::string controlName;
  int fd = -1;              // channel 1's descriptor
  long long sectionAt = 0;  // its offset where the section begins
  std::unique_ptr<formats::LineSource> source;
  formats::ControlSection section;
};
ControlInput readControlInput(kit::Session& session);

// Where the rows that follow the section are, to read them again from their first line.
struct RowsPlace {
  long long offset = 0;
  long lines = 0;  // the lines before them
};
RowsPlace rowsPlace(const ControlInput& input);
// The control file's rows from `place` anew.
std::unique_ptr<formats::LineSource> rowsAgain(const ControlInput& input, const RowsPlace& place);

// A data file's name as DATA or WRITE gives it: a relative name is taken beside the control
// file.
std::string besideControlFile(std::string_view controlName, std::string_view name);

// The data file named by the section, opened on channel 2; a FileError when it cannot be read.
std::unique_ptr<formats::LineSource> openDataFile(kit::Session& session, const std::string& path);
// The same, giving the channel's descriptor (standing at the file's start) to be read directly.
int openDataChannel(kit::Session& session, const std::string& path);

// Report text into the output of the session, line by line (the output's own line ends).
class SessionSink : public formats::ByteSink {
 public:
  explicit SessionSink(kit::Session& session) : session_(session) {}
  void write(std::string_view bytes) override;
  void flush() override;

 private:
  kit::Session& session_;
  std::string pending_;
};

}  // namespace mibo::programs
