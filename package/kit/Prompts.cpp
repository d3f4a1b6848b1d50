/*
 * Puts questions to the user and turns the replies into text, numbers or yes/no. Both askNumber
 * and askYes go through ask, which shows the prompt built by promptText and puts the default in
 * place of an empty reply.
 */
#include "kit/Prompts.h"

#include "base/Failure.h"
#include "console/Replies.h"
#include "kit/FileError.h"

namespace mibo::kit {

namespace {

constexpr std::string_view tooLargeText =
    "     That number is too large: give one from -32768 to 32767.";

bool startsWith(std::string_view reply, std::string_view lower, std::string_view upper) {
  const std::string letter = firstLetter(reply);
  return letter == lower || letter == upper;
}

}  // namespace

std::string promptText(std::string_view prompt, std::string_view defaultReply) {
  std::string text(prompt);
  if (!defaultReply.empty()) {
    text += defaultReply;
    text += "// ";
  }
  return text;
}

std::string ask(Session& session, std::string_view prompt, std::string_view defaultReply) {
  std::string reply = readReply(session.console, promptText(prompt, defaultReply));
  if (reply.empty()) reply = defaultReply;
  return reply;
}

// Repeats until numericReply accepts the reply. An empty reply sends the default through the same
// check, so the default must itself be in range.
std::int16_t askNumber(Session& session, std::string_view prompt, std::string_view defaultReply) {
  for (;;) {
    const std::string reply = ask(session, prompt, defaultReply);
    try {
      // Abandoned is no Failure, so Ctrl+C leaves the loop instead of asking again.
      return numericReply(reply);
    } catch (const Failure&) {
      printLine(session.console, tooLargeText);
    }
  }
}

bool askYes(Session& session, std::string_view prompt, bool defaultYes) {
  const std::string reply = ask(session, prompt, defaultYes ? "Y" : "N");
  // An unclear reply such as "maybe" takes the default: yes when defaultYes, otherwise no.
  return defaultYes ? !startsWith(reply, "n", "N") : startsWith(reply, "y", "Y");
}

void say(Session& session, std::string_view text) {
  for (const std::string& line : indentedLines(text)) printLine(session.console, line);
}

void waitForAnyKey(Session& session) {
  printLine(session.console, "");
  printLine(session.console, "Press any key to continue");
  waitForKey(session.console);
}

}  // namespace mibo::kit
