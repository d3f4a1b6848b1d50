/*
 * Words a fault in plain lines and tells it to the user. Place and problem are wrapped separately,
 * so the problem begins on a line of its own; the same lines go to the output, if one is open, and
 * then to the screen, which waits for a key. whyUnreadable stands apart and turns a failure to
 * open into a short reason.
 */
#include "kit/FileError.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/Failure.h"
#include "kit/Output.h"
#include "kit/Progress.h"

namespace mibo::kit {

namespace {

constexpr std::string_view indent = "     ";
constexpr std::size_t widest = 79;  // a line never reaches column 80, so it never wraps

std::string placeOf(const FileError& error) {
  std::string place = "Error";
  if (!error.file.empty()) place += " in " + error.file;
  if (error.line > 0) place += ", line " + std::to_string(error.line);
  if (error.column > 0) place += ", column " + std::to_string(error.column);
  return place + ":";
}

// The words of `text` in lines that fit after the indent; a word longer than a line is cut.
void appendWrapped(std::vector<std::string>& lines, std::string_view text) {
  const std::size_t room = widest - indent.size();
  std::string line;
  auto endLine = [&] {
    if (!line.empty()) lines.push_back(std::string(indent) + line);
    line.clear();
  };
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end;
    // A word of 160 bytes gives two full lines of 74 and leaves 12, which the next words may join.
    while (word.size() > room) {
      endLine();
      line = word.substr(0, room);
      endLine();
      word.remove_prefix(room);
    }
    if (word.empty()) continue;
    // The 1 is the blank between words: with 79 - 5 = 74 bytes of room, a line of 70 takes a word
    // of 3 but not one of 4.
    if (!line.empty() && line.size() + 1 + word.size() > room) endLine();
    if (!line.empty()) line += ' ';
    line += word;
  }
  endLine();
}

}  // namespace

std::string whyUnreadable(const Failure& failure) {
  const std::string_view text = failure.what();
  // The last ": " is taken, so that one inside the file's name does not pass for the start of the
  // reason.
  const std::size_t reason = text.rfind(": ");
  if (!text.starts_with("cannot open ") || reason == std::string_view::npos) {
    return "it is not a file";
  }
  const std::string_view said = text.substr(reason + 2);
  if (said == std::strerror(ENOENT)) return "it is not there";
  return std::string(said);
}

std::vector<std::string> indentedLines(std::string_view text) {
  std::vector<std::string> lines;
  appendWrapped(lines, text);
  return lines;
}

std::vector<std::string> errorLines(const FileError& error) {
  std::vector<std::string> lines;
  appendWrapped(lines, placeOf(error));
  appendWrapped(lines, error.problem);
  return lines;
}

void reportFileError(Session& session, const FileError& error) {
  const std::vector<std::string> lines = errorLines(error);
  if (session.output.open) {
    // A failing outputLine throws FileError itself. It must stop here: runReported calls this from
    // a catch handler, whose sibling handlers would not take a second one.
    try {
      outputLine(session, "");
      for (const std::string& line : lines) outputLine(session, line);
    } catch (const FileError&) {
      // The output cannot take the message: the screen still tells it.
    }
  }
  clearProgress(session);
  printLine(session.console, "");
  for (const std::string& line : lines) printLine(session.console, line);
  printLine(session.console, "");
  printLine(session.console, "Press any key to continue");
  waitForKey(session.console);
}

}  // namespace mibo::kit
