// The documented example package program in Python, on a real exec in place of AOVCALC.EXE:
// it gets the control file after its END line and the output, and hands back to mibo,
// which reviews what it wrote.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

class ExampleFolder : public TemporaryFolder {
 public:
  ExampleFolder() : TemporaryFolder("mibo-example") {
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_SOURCE_DIR "/docs/examples/package_program.py", path / "AOVCALC.EXE");
    fs::permissions(path / "AOVCALC.EXE", fs::perms::owner_all, fs::perm_options::add);
    write("ANOVA.CTL", "ANOVA.OUT\r\nReading speed\r\nEND\r\n12.0\r\n14.5\r\n");
  }
};

TEST(ExampleProgram, PythonExampleTakesTheHandOffAndHandsBackToReview) {
  ExampleFolder folder;
  TerminalOptions options = programOn((folder.path / "mibo").string());
  options.workingDirectory = folder.path;
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText("Choice: 1//")) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL\r");
  ASSERT_TRUE(run.waitForText("Example program for ANOVA.CTL", 20s)) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  run.type("\r");

  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("\r");
  EXPECT_TRUE(run.waitForText("Example program: 12 bytes of data read, no statistics computed."))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Choice: 1//")) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // What the example wrote follows the lines the shell wrote and copied.
  const std::string output = folder.read("ANOVA.OUT");
  const std::string written =
      "Reading speed\r\n\r\n Example program: 12 bytes of data read, no statistics computed.\r\n";
  ASSERT_GE(output.size(), written.size());
  EXPECT_EQ(output.substr(output.size() - written.size()), written);
}

}  // namespace
}  // namespace mibo::test
