/*
 * Checks the decision made before the shell starts: run, or stop with an exit status and text for
 * standard output or standard error. Each case passes arguments and a description of the terminal
 * to checkStart, which returns its answer as a value, so nothing is printed and no real terminal
 * is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandLine.h"

namespace mibo {
namespace {

const StartEnvironment onTerminal{true, true, "xterm-256color"};

TEST(CheckStart, AnswersHelpAndVersionAndRefusesEverythingElse) {
  struct Case {
    std::vector<std::string_view> arguments;
    StartEnvironment environment;
    bool run;
    int status;
    std::string output;
    std::string errors;
  };
  const std::string usage(usageText);
  // Help and version work without a terminal and give status 0; refusals give 2 and add the usage.
  // An unknown argument wins over a help request beside it. Its control characters, here ESC and
  // BEL, are shown as question marks, so they cannot act on the terminal. An empty TERM counts as
  // not set.
  const std::vector<Case> cases = {
      {{}, onTerminal, true, 0, "", ""},
      {{"--help"}, onTerminal, false, 0, usage, ""},
      {{"--help"}, StartEnvironment{}, false, 0, usage, ""},
      {{"--version"}, StartEnvironment{}, false, 0, "mibo 1.2\n", ""},
      {{"-h"}, onTerminal, false, 2, "", "mibo: unknown argument: -h\n" + usage},
      {{"ANOVA.CTL"}, onTerminal, false, 2, "", "mibo: unknown argument: ANOVA.CTL\n" + usage},
      {{"--help", "x"}, onTerminal, false, 2, "", "mibo: unknown argument: x\n" + usage},
      {{"\x1b]0;T\a"}, onTerminal, false, 2, "", "mibo: unknown argument: ?]0;T?\n" + usage},
      {{},
       StartEnvironment{false, true, "xterm"},
       false,
       2,
       "",
       "mibo: standard input is not a terminal\n" + usage},
      {{},
       StartEnvironment{true, false, "xterm"},
       false,
       2,
       "",
       "mibo: standard output is not a terminal\n" + usage},
      {{},
       StartEnvironment{true, true, "dumb"},
       false,
       2,
       "",
       "mibo: the terminal cannot address the cursor (TERM is \"dumb\")\n" + usage},
      {{},
       StartEnvironment{true, true, nullptr},
       false,
       2,
       "",
       "mibo: the terminal cannot address the cursor (TERM is not set)\n" + usage},
      {{},
       StartEnvironment{true, true, ""},
       false,
       2,
       "",
       "mibo: the terminal cannot address the cursor (TERM is not set)\n" + usage},
  };
  for (const Case& c : cases) {
    const StartCheck check = checkStart(c.arguments, c.environment, "1.2");
    SCOPED_TRACE(c.errors + c.output);
    EXPECT_EQ(check.run, c.run);
    // The status has meaning just when the shell is not to run.
    if (!c.run) {
      EXPECT_EQ(check.status, c.status);
    }
    EXPECT_EQ(check.output, c.output);
    EXPECT_EQ(check.errors, c.errors);
  }
}

}  // namespace
}  // namespace mibo
