// The demo workspace: each of its control files and its data file takes its choice of the
// main menu to the hand-off, with the channels where the package program expects them and
// data left for it to read.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "dialog/launch_helpers.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

const fs::path demoFolder = fs::path(MIBO_SOURCE_DIR) / "demo";

// The byte just after the first `count` lines of `text` (any line end).
long afterLines(const std::string& text, std::size_t count) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = text.find('\n', position);
    if (end == std::string::npos) return -1;
    position = end + 1;
  }
  return static_cast<long>(position);
}

// The byte just after the control file's END line (line 1, the output target, never is one).
long afterEndLine(const std::string& text) {
  std::size_t position = text.find('\n');
  while (position != std::string::npos && position + 1 < text.size()) {
    const std::size_t start = position + 1;
    position = text.find('\n', start);
    if (text.compare(start, 3, "END") == 0) {
      return position == std::string::npos ? static_cast<long>(text.size())
                                           : static_cast<long>(position + 1);
    }
  }
  return -1;
}

// Line 1 of a control file: where its output goes.
std::string outputTarget(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

struct DemoCase {
  std::string label;
  std::string keys;
  std::string program;
  std::string inputFile;   // the file on channel 1 (control file) or 2 (data file)
  bool controlFile;        // the input is a control file, on channel 1
  std::string outputName;  // empty: taken from the control file's line 1
  bool outputWritten;      // channel 3 open on the output at the hand-off
  std::size_t titleLinesSkipped = 0;
};

void PrintTo(const DemoCase& c, std::ostream* out) {
  *out << c.label;
}

class DemoWorkspaceTest : public testing::TestWithParam<DemoCase> {};

TEST_P(DemoWorkspaceTest, TakesTheChoiceToItsHandOff) {
  const DemoCase& c = GetParam();
  DialogRun run;
  fs::copy(demoFolder, run.folder, fs::copy_options::recursive);
  const std::string input = run.readFile(c.inputFile);
  const std::string outputName = c.controlFile ? outputTarget(input) : c.outputName;
  ASSERT_FALSE(outputName.empty());

  ASSERT_EQ(run.run(c.keys), DialogRun::End::handedOff) << run.screenText();
  const HandOffRecord& record = run.handOff();
  EXPECT_EQ(record.program, c.program);
  EXPECT_EQ(record.block.outputName, outputName);

  std::vector<ChannelRecord> channels;
  if (c.controlFile) {
    EXPECT_EQ(record.block.controlName, c.inputFile);
    const long position = afterEndLine(input);
    ASSERT_GT(position, 0) << c.inputFile << " has no END line";
    EXPECT_LT(position, static_cast<long>(input.size())) << "no data after the END line";
    channels.push_back({1, c.inputFile, false, position});
  } else {
    EXPECT_EQ(record.block.dataName, c.inputFile);
    const long position = afterLines(input, c.titleLinesSkipped);
    EXPECT_LT(position, static_cast<long>(input.size())) << "no data after the title lines";
    channels.push_back({2, c.inputFile, false, position});
  }
  if (c.outputWritten) {
    ASSERT_TRUE(run.exists(outputName));
    channels.push_back({3, outputName, true, static_cast<long>(run.readFile(outputName).size())});
  } else {
    EXPECT_FALSE(run.exists(outputName));  // plotting makes no output of its own
  }
  EXPECT_EQ(record.channels, channels);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoWorkspaceTest,
    testing::Values(DemoCase{"choice 1 with ANOVA.CTL", "1\rANOVA.CTL\r", "AOVCALC.EXE",
                             "ANOVA.CTL", true, "", true},
                    DemoCase{"choice 2, plot of means, with ANOVA.CTL", "2\r1\rANOVA.CTL\r",
                             "AVGCHART.EXE", "ANOVA.CTL", true, "", false},
                    DemoCase{"choice 3 with REGR.CTL", "3\rREGR.CTL\r", "REGR4.EXE", "REGR.CTL",
                             true, "", true},
                    DemoCase{"choice 4 with SURVEY.DAT", "4\rTABLE.OUT\rSURVEY.DAT\r2\r\r",
                             "CONTING.EXE", "SURVEY.DAT", false, "TABLE.OUT", true, 2},
                    DemoCase{"choice 8 with DUMMY.CTL", "8\rDUMMY.CTL\r", "INDVARS.EXE",
                             "DUMMY.CTL", true, "", true},
                    DemoCase{"choice 9 with REGR.CTL", "9\rREGR.CTL\r", "REGR8.EXE", "REGR.CTL",
                             true, "", true}),
    [](const testing::TestParamInfo<DemoCase>& caseInfo) {
      std::string name;
      for (char ch : caseInfo.param.label) {
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      }
      return name;
    });

}  // namespace
}  // namespace mibo::test
