// A package program made of the frame and little else, for the frame's own tests: it asks
// for an output and a data file, adds up the first value of each data row and writes the
// count and the sum into the output.

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "files/Channels.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;

// The data file's channel, used for opening, reading and measuring progress.
constexpr int dataChannel = 2;

// The questions come before the reading, and the output is open before the data file is tried.
// Errors in the data leave as kit::FileError, which carries file, line, column and reason.
void sumFirstColumn(kit::Session& session) {
  mibo::printLine(session.console, "     Frame test: the sum of the first column");
  kit::askOutput(session, "     Output file/device: ");
  const std::string data = kit::ask(session, "     Data file: ", "DATA.TXT");
  const int skip = kit::askNumber(session, "     Lines to skip: ", "0");
  try {
    mibo::openForReading(session.channels, data, dataChannel);
  } catch (const mibo::Failure&) {
    // Line and column are 0 because no place in the file is to blame.
    throw kit::FileError(data, 0, 0, "The file cannot be read.");
  }
  kit::outputLine(session, "Sum of the first column");
  kit::outputLine(session, "Data file: " + data);

  kit::Progress progress = kit::startProgress(session, kit::channelSize(session, dataChannel));
  long long lineNumber = 0;
  long long rows = 0;
  double sum = 0;
  std::string line;
  while (!mibo::atEnd(session.channels, dataChannel)) {
    mibo::readLine(session.channels, dataChannel, line);
    if (++lineNumber <= skip) continue;
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    // A blank, tab or comma ends the value: in "  12,7" start is 2, end is 4 and the token is
    // "12". Without a delimiter end is npos, and substr stops at the end of the line.
    const std::size_t end = line.find_first_of(" \t,", start);
    const std::string token = line.substr(start, end - start);
    char* after = nullptr;
    const double value = std::strtod(token.c_str(), &after);
    // strtod must use up the whole token; "12x" stops at the x and is refused.
    if (after != token.c_str() + token.size()) {
      // start counts from 0, the reported column from 1.
      throw kit::FileError(data, lineNumber, static_cast<long long>(start) + 1,
                           "\"" + token + "\" is not a number.");
    }
    sum += value;
    ++rows;
    kit::showProgress(session, progress, rows, kit::channelConsumed(session, dataChannel));
  }
  kit::clearProgress(session);
  kit::outputLine(session, "Rows: " + std::to_string(rows) + "   Sum: " + std::to_string(sum));
  mibo::printLine(session.console, "     Done.");
}

}  // namespace

int main(int, char** argv) {
  const std::string_view invoked = argv[0] != nullptr ? argv[0] : "";
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string_view name = invoked.substr(invoked.rfind('/') + 1);
  return kit::runProgram({name, sumFirstColumn});
}
