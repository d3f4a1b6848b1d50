#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mibo {

inline constexpr std::string_view usageText =
    "Usage: mibo [--help | --version]\n"
    "The Mibo statistics menu shell, on a terminal of at least 80 x 24 that addresses the\n"
    "cursor. Start it in the folder that holds your control, data and output files.\n";

// Exit status of a refused start: an argument not known, or no terminal to run on.
inline constexpr int exitRefused = 2;

// What the command line and the standard descriptors let a start do.
struct StartCheck {
  bool run = false;    // go on and run the shell
  int status = 0;      // otherwise: the exit status
  std::string output;  // for standard output
  std::string errors;  // for standard error
};

// The environment a start finds: whether standard input and output are terminals, and
// TERM (null when unset).
struct StartEnvironment {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  const char* term = nullptr;
};

// `--help` prints the usage and `--version` the version, both to standard output, status
// 0. Any other argument is refused with one line and the usage on standard error, status
// 2; so are a start without a terminal on standard input or standard output and a TERM
// that is unset or "dumb", since the shell addresses the cursor.
StartCheck checkStart(const std::vector<std::string_view>& arguments,
                      const StartEnvironment& environment, std::string_view version);

}  // namespace mibo
