/*
 * Decides whether the shell may run, looking at the arguments first and the terminal second. The
 * answer comes back as a StartCheck holding the texts and exit status, so nothing is printed here.
 * Since arguments come first, `--help` and `--version` are answered without a terminal too.
 */
#include "shell/CommandLine.h"

namespace mibo {

namespace {

StartCheck refused(std::string_view reason) {
  StartCheck check;
  check.status = exitRefused;
  check.errors = "mibo: " + std::string(reason) + "\n" + std::string(usageText);
  return check;
}

// An argument as told back: a control character in it shows as "?", so that nothing typed
// reaches the terminal as a command.
std::string shownArgument(std::string_view argument) {
  std::string shown(argument);
  for (char& c : shown) {
    // Without the cast, bytes of UTF-8 characters would be negative where char is signed and would
    // turn into "?".
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
  }
  return shown;
}

// `run` stays false and `status` 0: the text is the whole result, and the start ends as a success.
StartCheck answered(std::string text) {
  StartCheck check;
  check.output = std::move(text);
  return check;
}

}  // namespace

StartCheck checkStart(const std::vector<std::string_view>& arguments,
                      const StartEnvironment& environment, std::string_view version) {
  if (!arguments.empty()) {
    const std::string_view first = arguments.front();
    if (arguments.size() == 1 && first == "--help") return answered(std::string(usageText));
    if (arguments.size() == 1 && first == "--version")
      return answered("mibo " + std::string(version) + "\n");
    // A lone `--help` or `--version` has returned above, so a second argument exists here and is
    // the one refused.
    const std::string_view unknown =
        first == "--help" || first == "--version" ? arguments[1] : first;
    return refused("unknown argument: " + shownArgument(unknown));
  }
  if (!environment.inputIsTerminal) return refused("standard input is not a terminal");
  if (!environment.outputIsTerminal) return refused("standard output is not a terminal");
  // A string_view must not be built from a null pointer; an unset TERM and an empty one are both
  // told as "not set".
  const std::string_view term = environment.term == nullptr ? "" : environment.term;
  if (term.empty() || term == "dumb")
    return refused("the terminal cannot address the cursor (TERM is " +
                   (term.empty() ? std::string("not set") : "\"" + std::string(term) + "\"") + ")");
  StartCheck check;
  check.run = true;
  return check;
}

}  // namespace mibo
