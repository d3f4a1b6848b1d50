// An output target that turns out to be a terminal, whatever its name, is written through
// the console as CON is: no byte of a control file reaches the terminal raw.

#include <gtest/gtest.h>

#include <string>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

constexpr std::string_view choicePrompt = "     Choice: 1// ";
// A title line that would retitle the window and clear the screen.
constexpr std::string_view hostileTitle = "\x1b]0;TITLE\x07\x1b[2J";

TEST(TerminalOutputs, GoThroughTheConsoleWhateverTheirName) {
  for (const char* target : {"/dev/tty", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/2"}) {
    SCOPED_TRACE(target);
    TemporaryFolder folder("mibo-tty");
    folder.write("ANOVA.CTL",
                 std::string(target) + "\r\n" + std::string(hostileTitle) + "\r\nEND\r\n12\r\n");
    TerminalHarness run(loggingStandinOptions(folder.path, folder.path / "log"));
    ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
    run.type("1\r");
    ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
    run.type("ANOVA.CTL\r");
    EXPECT_EQ(run.waitForExit(), 0);  // the stand-in ran and ended
    EXPECT_TRUE(folder.exists("log"));
    const std::string& bytes = run.output();
    EXPECT_NE(bytes.find("]0;TITLE"), std::string::npos);  // shown, as characters
    EXPECT_EQ(bytes.find("\x1b]0;"), std::string::npos);
    EXPECT_EQ(bytes.find('\x07'), std::string::npos);
  }
}

}  // namespace
}  // namespace mibo::test
