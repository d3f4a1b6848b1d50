// The real shell on a terminal hands over to the stand-in package programs: the control
// file and the data file arrive at the line after what the shell read, and the output goes
// on after what the shell wrote.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

// A fresh folder for one run, with the stand-ins' log in it.
class Workspace : public TemporaryFolder {
 public:
  Workspace() : TemporaryFolder("mibo-launch") {}
  TerminalOptions options() const { return loggingStandinOptions(path, path / "standin.log"); }
  std::map<std::string, std::string> logged() const {
    return firstLoggedFields(read("standin.log"));
  }
};

// Ends the last line too, so the size of the result is the byte offset at which the next line of
// the file starts. The expected channel offsets are worked out that way.
std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Undoes crlfLines: a closing line end adds no empty line, but an empty line in between is kept,
// so "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without its line end still counts; start then passes the end of the text and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// "mm-dd-yyyy hh:mm:ss"
bool isDateAndTime(const std::string& text) {
  // A 9 stands for any digit and the other characters for themselves. Just the shape is checked: a
  // month of 99 would pass.
  const std::string shape = "99-99-9999 99:99:99";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    // isdigit is undefined for a negative value, which a plain char above 127 can be, hence the
    // cast.
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

// The stand-in logs a channel as OFFSET:FILE.
void expectChannel(const std::string& logged, std::size_t offset,
                   const std::filesystem::path& file) {
  // The whole entry is compared, path included: offset 79 in ANOVA.CTL must read "79:" and then
  // the full path of that file.
  EXPECT_EQ(logged, std::to_string(offset) + ":" + file.string());
}

TEST(LaunchTerminal, ChoiceOneHandsTheControlFileToTheAnalysisProgram) {
  Workspace workspace;
  // The part the shell reads itself: the output file's name, two title lines and the END line. It
  // is kept apart from the data because its length is the offset expected for channel 1.
  const std::vector<std::string> head{"ANOVA.OUT", "Reading speed of three groups",
                                      "Design GSW: 3 groups", "END OF TITLES"};
  workspace.write("ANOVA.CTL", crlfLines(head) + crlfLines({"12.0", "14.5", "15.0"}));

  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText("Choice: 1//")) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL\r");
  ASSERT_TRUE(run.waitForText("Mibo stand-in: AOVCALC.EXE")) << run.screenText();
  EXPECT_EQ(run.waitForExit(), 0);

  const std::vector<std::string> output = fileLines(workspace.read("ANOVA.OUT"));
  ASSERT_EQ(output.size(), 14u);
  EXPECT_EQ(output[0],
            "         *****    Mibo: Methods for Inquiry by Behavioural Observers    *****");
  EXPECT_EQ(output[1], "         *****    Variance/Covariance/Trend  ******");
  EXPECT_EQ(output[2], "");
  // The date and time take 19 characters and start at index 61, after a blank at index 60, which
  // makes 80 in all.
  EXPECT_EQ(output[3].size(), 80u);
  EXPECT_TRUE(isDateAndTime(output[3].substr(61))) << output[3];
  EXPECT_EQ(output[3][60], ' ');
  EXPECT_EQ(output[4], "");
  EXPECT_EQ(output[5], "Control File: ANOVA.CTL");
  EXPECT_EQ(output[6], "Reading speed of three groups");
  EXPECT_EQ(output[7], "Design GSW: 3 groups");
  // What the stand-in wrote follows the copied lines; it read the three lines after END.
  EXPECT_EQ(output[8], "");
  EXPECT_EQ(output[9], " Output of the stand-in for AOVCALC.EXE: no statistics were computed.");
  EXPECT_EQ(output[10], " Control file: ANOVA.CTL");
  EXPECT_EQ(output[11], " Lines of data after the END line: 3");

  const auto logged = workspace.logged();
  EXPECT_EQ(logged.at("program"), "AOVCALC.EXE");
  EXPECT_EQ(logged.at("block"), "received");
  EXPECT_EQ(logged.at("controlName"), "ANOVA.CTL");
  EXPECT_EQ(logged.at("outputName"), "ANOVA.OUT");
  expectChannel(logged.at("channel1"), crlfLines(head).size(), workspace.path / "ANOVA.CTL");
  std::string shellPart;
  for (std::size_t i = 0; i < 8; ++i) shellPart += output[i] + "\r\n";
  expectChannel(logged.at("channel3"), shellPart.size(), workspace.path / "ANOVA.OUT");
  // The data stand in the control file here, so no separate data file is handed over.
  EXPECT_EQ(logged.count("channel2"), 0u);
}

TEST(LaunchTerminal, ChoiceFourHandsBothChannelsToTheCrosstabulationProgram) {
  Workspace workspace;
  workspace.write("SURVEY.DAT", crlfLines({"Survey of 1994", "age sex", "1 2", "3 4", "5 6"}));

  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText("Choice: 1//")) << run.screenText();
  run.type("4\r");
  ASSERT_TRUE(run.waitForText("Output file/device:")) << run.screenText();
  run.type("TABLE.OUT\r");
  ASSERT_TRUE(run.waitForText("Name of data file:")) << run.screenText();
  run.type("SURVEY.DAT\r");
  ASSERT_TRUE(run.waitForText("lines to be skipped: 0//")) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(run.waitForText("Store any title lines in file/device: TABLE.OUT?  N//"))
      << run.screenText();
  run.type("y\r");
  ASSERT_TRUE(run.waitForText("Title:")) << run.screenText();
  // The first return ends the title line; the second gives an empty line, which ends the titles.
  run.type("Heights by age\r\r");
  ASSERT_TRUE(run.waitForText("Mibo stand-in: CONTING.EXE")) << run.screenText();
  EXPECT_EQ(run.waitForExit(), 0);

  const std::vector<std::string> output = fileLines(workspace.read("TABLE.OUT"));
  ASSERT_EQ(output.size(), 14u);
  EXPECT_EQ(output[0], "***** Mibo  -  Crosstabulation  ***************************");
  EXPECT_EQ(output[1], "");
  EXPECT_EQ(output[2].size(), 74u);
  EXPECT_TRUE(isDateAndTime(output[2].substr(55))) << output[2];
  EXPECT_EQ(output[3], "Data File: SURVEY.DAT");
  EXPECT_EQ(output[6], "Heights by age");
  EXPECT_EQ(output[7], "");
  EXPECT_EQ(output[8], "Data File: SURVEY.DAT");
  EXPECT_EQ(output[9], "");
  EXPECT_EQ(output[10], "");
  EXPECT_EQ(output[13], " Lines of data after the title lines: 3");

  const auto logged = workspace.logged();
  EXPECT_EQ(logged.at("program"), "CONTING.EXE");
  EXPECT_EQ(logged.at("outputName"), "TABLE.OUT");
  EXPECT_EQ(logged.at("dataName"), "SURVEY.DAT");
  // This choice has no control file; the field holds the menu choice instead.
  EXPECT_EQ(logged.at("controlName"), "4");
  // The two skipped lines take 16 + 9 = 25 bytes, so channel 2 must stand at byte 25, on "1 2".
  expectChannel(logged.at("channel2"), crlfLines({"Survey of 1994", "age sex"}).size(),
                workspace.path / "SURVEY.DAT");
  std::string shellPart;
  for (std::size_t i = 0; i < 10; ++i) shellPart += output[i] + "\r\n";
  expectChannel(logged.at("channel3"), shellPart.size(), workspace.path / "TABLE.OUT");
  EXPECT_EQ(logged.count("channel1"), 0u);
}

}  // namespace
}  // namespace mibo::test
