// Checking control files: every problem with its line, or that none was found. A file
// checked is only read.

#include <memory>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "files/Channels.h"
#include "kit/FileError.h"
#include "kit/Prompts.h"
#include "prepare/ControlCheck.h"
#include "prepare/PrepareDialogs.h"

namespace mibo::prepare {

namespace {

// A data file named by the control file, on its own channel.
std::unique_ptr<formats::LineSource> openData(kit::Session& session, const std::string& name) {
  // The channel is freed first, so that a data file still open on it does not stand in the way of
  // this one.
  closeChannels(session.channels, {checkedDataChannel});
  try {
    openForReading(session.channels, name, checkedDataChannel);
  } catch (const Failure&) {
    // checkControlFile turns the null pointer into a problem in its list, so an unreadable data
    // file does not end the check with an exception.
    return nullptr;
  }
  return std::make_unique<formats::FdLineSource>(session.channels.channels[checkedDataChannel].fd,
                                                 name);
}

void checkOne(kit::Session& session, const std::string& name) {
  try {
    openForReading(session.channels, name, checkedChannel);
  } catch (const Failure&) {
    kit::say(session, name + " cannot be read.");
    return;
  }
  // Declared outside the block because the list is needed after the source it came from is gone.
  std::vector<formats::Problem> problems;
  {
    // The block ends the line source before its channel is closed below, since the source reads
    // from the descriptor that channel holds.
    formats::FdLineSource control(session.channels.channels[checkedChannel].fd, name);
    problems =
        checkControlFile(control, [&](const std::string& data) { return openData(session, data); });
  }
  // Both are closed even when no data file was opened, which leaves them free for the next control
  // file.
  closeChannels(session.channels, {checkedChannel, checkedDataChannel});
  printLine(session.console, "");
  if (problems.empty()) {
    kit::say(session, "No problems found.");
    return;
  }
  std::vector<std::string> lines;
  const std::string found = std::to_string(problems.size()) +
                            (problems.size() == 1 ? " problem" : " problems") + " found in " +
                            name + ":";
  // One message may become several lines; each is added by itself so that showLines counts it
  // towards its pauses.
  for (const std::string& line : kit::indentedLines(found)) lines.push_back(line);
  for (const formats::Problem& problem : problems) {
    for (const std::string& line : kit::indentedLines(formats::describe(problem))) {
      lines.push_back(line);
    }
  }
  showLines(session, lines);
}

}  // namespace

void checkDialog(kit::Session& session) {
  do {
    // The name starts empty in each round, and an empty reply asks again.
    std::string name;
    while (name.empty()) name = kit::ask(session, "     Control file to check: ");
    checkOne(session, name);
    printLine(session.console, "");
  } while (kit::askYes(session, "     Check another control file? ", false));
}

}  // namespace mibo::prepare
