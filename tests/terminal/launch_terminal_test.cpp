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

#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

// A fresh folder for one run, with the stand-ins' log in it.
class Workspace {
 public:
  Workspace() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-launch-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    folder = std::filesystem::canonical(pattern);
    log = folder / "standin.log";
  }
  ~Workspace() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  void write(const std::string& name, const std::string& content) const {
    std::ofstream out(folder / name, std::ios::binary);
    out << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The shell in this folder; the stand-in it hands over to logs, does not wait and does
  // not hand back.
  TerminalOptions options() const {
    TerminalOptions options;
    options.workingDirectory = folder;
    options.environment = {{"MIBO_STANDIN_NOWAIT", "1"},
                           {"MIBO_STANDIN_NOHANDBACK", "1"},
                           {"MIBO_STANDIN_LOG", log.string()}};
    return options;
  }

  // The fields of the stand-in's one log line.
  std::map<std::string, std::string> logged() const {
    std::map<std::string, std::string> fields;
    std::istringstream lines(read("standin.log"));
    std::string line;
    std::getline(lines, line);
    std::istringstream entries(line);
    std::string entry;
    while (std::getline(entries, entry, '\t')) {
      const std::size_t equals = entry.find('=');
      if (equals != std::string::npos) fields[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    return fields;
  }

  std::filesystem::path folder;
  std::filesystem::path log;
};

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> fileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// "mm-dd-yyyy hh:mm:ss"
bool isDateAndTime(const std::string& text) {
  const std::string shape = "99-99-9999 99:99:99";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

// The stand-in logs a channel as OFFSET:FILE.
void expectChannel(const std::string& logged, std::size_t offset,
                   const std::filesystem::path& file) {
  EXPECT_EQ(logged, std::to_string(offset) + ":" + file.string());
}

TEST(LaunchTerminal, ChoiceOneHandsTheControlFileToTheAnalysisProgram) {
  Workspace workspace;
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
  expectChannel(logged.at("channel1"), crlfLines(head).size(), workspace.folder / "ANOVA.CTL");
  std::string shellPart;
  for (std::size_t i = 0; i < 8; ++i) shellPart += output[i] + "\r\n";
  expectChannel(logged.at("channel3"), shellPart.size(), workspace.folder / "ANOVA.OUT");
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
  EXPECT_EQ(logged.at("controlName"), "4");
  expectChannel(logged.at("channel2"), crlfLines({"Survey of 1994", "age sex"}).size(),
                workspace.folder / "SURVEY.DAT");
  std::string shellPart;
  for (std::size_t i = 0; i < 10; ++i) shellPart += output[i] + "\r\n";
  expectChannel(logged.at("channel3"), shellPart.size(), workspace.folder / "TABLE.OUT");
  EXPECT_EQ(logged.count("channel1"), 0u);
}

}  // namespace
}  // namespace mibo::test
