// The package programs where a file they write cannot take what they write (the file-size
// limit of the process, as a full disk would): each tells it on the screen with the file's
// name and the reason, the output says what happened, and a file being replaced stays as it
// was.

#include <sys/resource.h>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TemporaryFolder.h"
#include "terminal/InputFiles.h"
#include "terminal/PackageWorkspace.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// The demo's files and the programs, under a limit on the size of any file written.
class LimitedFolder : public TemporaryFolder {
 public:
  explicit LimitedFolder(rlim_t largestFile)
      : TemporaryFolder("mibo-faults"), largestFile_(largestFile) {
    for (const auto& entry : fs::directory_iterator(fs::path(MIBO_SOURCE_DIR) / "demo"))
      fs::copy_file(entry.path(), path / entry.path().filename());
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    for (const char* program : {"INDVARS.EXE", "AOVCALC.EXE"})
      fs::copy_file(fs::path(MIBO_PACKAGE_BIN_DIR) / program, path / program);
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    options.limits = {{RLIMIT_FSIZE, largestFile_}};
    return options;
  }
  std::vector<std::string> namesStartingWith(const std::string& start) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(start)) names.push_back(name);
    }
    return names;
  }

 private:
  rlim_t largestFile_;
};

// The files the process holds open, by the names their descriptors lead to.
std::vector<std::string> openFiles(pid_t pid) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    const fs::path target = fs::read_symlink(entry.path(), unreadable);
    if (!unreadable) names.push_back(target.filename().string());
  }
  return names;
}

bool holdsOpen(pid_t pid, std::string_view start) {
  for (const std::string& name : openFiles(pid)) {
    if (name.starts_with(start)) return true;
  }
  return false;
}

TEST(WriteFaults, ANewDataFileTooLargeIsToldAndTheFileItReplacesStays) {
  LimitedFolder folder(16 << 10);
  std::string rows;
  for (int row = 0; row < 4000; ++row) rows += std::to_string(row % 3 + 1) + " 45.1\r\n";
  folder.write("DUMMY.DAT", rows);  // 36 KB of rows, coded into more
  folder.write("DUMMY.NEW", "the file before\r\n");
  const InputFiles inputs(folder.path, {"DUMMY.CTL", "DUMMY.DAT"});
  TerminalHarness run(folder.options());
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("8\rDUMMY.CTL\r");
  ASSERT_TRUE(run.waitForText("Error in DUMMY.NEW:")) << run.screenText();
  EXPECT_TRUE(run.waitForText("The new data file could not be written")) << run.screenText();
  EXPECT_TRUE(run.waitForText("File too large")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  // The program, waiting for the key, holds no descriptor of the file it gave up.
  EXPECT_FALSE(holdsOpen(run.pid(), "DUMMY.NEW")) << run.pid();
  run.type("k");
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  const std::string output = folder.read("DUMMY.OUT");
  EXPECT_NE(output.find("Error in DUMMY.NEW:"), std::string::npos) << output;
  EXPECT_EQ(folder.read("DUMMY.NEW"), "the file before\r\n");
  EXPECT_EQ(folder.namesStartingWith("DUMMY.NEW."), std::vector<std::string>{});
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(WriteFaults, AnOutputTooLargeIsToldOnTheScreen) {
  // Room for the shell's header and the first lines of the report, not for all of it.
  LimitedFolder folder(2 << 10);
  const InputFiles inputs(folder.path, {"ANOVA.CTL", "ANOVA.DAT"});
  TerminalHarness run(folder.options());
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("1\rANOVA.CTL\r");
  ASSERT_TRUE(run.waitForText("Error in ANOVA.OUT")) << run.screenText();
  EXPECT_TRUE(run.waitForText("File too large")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  EXPECT_TRUE(holdsOpen(run.pid(), "ANOVA.CTL")) << "the control file is still read";
  EXPECT_FALSE(holdsOpen(run.pid(), "ANOVA.OUT")) << "the output that failed is closed";
  run.type("k");
  EXPECT_TRUE(run.waitUntil([&] {
    return run.screenText().find("Display the output? Y//") != std::string::npos ||
           rowShowing(run, "     Choice: 1//") != 0;
  })) << run.screenText();
  EXPECT_LE(fs::file_size(folder.path / "ANOVA.OUT"), 2u << 10);
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(WriteFaults, AFullDataFileKeepsTheRowsStoredWholeAndSaysSo) {
  // Rows of 243 characters under a limit of 1000 bytes (the hand-off block fits): four rows
  // fit, the fifth does not.
  const std::string value = "1" + std::string(119, '0');
  const std::string row = value + " " + value;
  PackageWorkspace workspace({"ENTRY.EXE"});
  TerminalOptions options = workspace.options();
  options.limits = {{RLIMIT_FSIZE, 1000}};
  TerminalHarness run(options);
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("7\r");
  ASSERT_TRUE(answer(run, "Store data for Regression Analysis", "")) << run.screenText();
  ASSERT_TRUE(answer(run, "     Choice: 1//", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Name of file where data are to be stored:", "FULL.DAT\r"))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Transfer from another file", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Values in each row:", "2\r")) << run.screenText();
  for (int number = 1; number <= 5; ++number) {
    ASSERT_TRUE(answer(run, "Row " + std::to_string(number) + ":", row + "\r")) << run.screenText();
  }
  ASSERT_TRUE(run.waitForText("Error in FULL.DAT")) << run.screenText();
  EXPECT_TRUE(run.waitForText("File too large")) << run.screenText();
  std::string four;
  for (int number = 1; number <= 4; ++number) four += row + "\r\n";
  EXPECT_EQ(workspace.read("FULL.DAT"), four);
}

}  // namespace
}  // namespace mibo::test
