#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "handoff/BlockFormat.h"
#include "handoff/HandOffBlock.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, not as an error. A missing log
  // therefore gives no entries, and the tests' check for a size of 2 stops them before they index
  // it.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The log's lines, each as its fields.
std::vector<std::map<std::string, std::string>> logEntries(const fs::path& log) {
  std::vector<std::map<std::string, std::string>> entries;
  std::istringstream lines(readAll(log));
  std::string line;
  while (std::getline(lines, line)) {
    std::map<std::string, std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) {
      const std::size_t equals = field.find('=');
      // The split is at the first '=', so a value may hold more of them. A field without one gives
      // npos, and npos + 1 wraps to 0, so the whole field becomes both key and value. A key met
      // twice keeps its last value.
      fields[field.substr(0, equals)] = field.substr(equals + 1);
    }
    entries.push_back(fields);
  }
  return entries;
}

// A folder with one copy of the stand-in under the program's name and the stand-in again
// as `mibo` beside it: started under a name that is none of the package's, it logs the
// block it is handed back and ends. So the whole hand-back shows in the log.
class StandinFolder : public TemporaryFolder {
 public:
  explicit StandinFolder(std::string_view program) : TemporaryFolder("mibo-standin") {
    programPath = path / program;
    // copy_file carries over the permission bits too, so the copy can be run.
    fs::copy_file(MIBO_BIN_DIR "/mibo_standin", programPath);
    // The target is a bare file name, which resolves in the link's own folder, so `mibo` leads to
    // the copy beside it.
    fs::create_symlink(programPath.filename(), path / "mibo");
  }

  // Writes the file first and then opens it, so the content is there for O_WRONLY as well as long
  // as `flags` holds no O_TRUNC. The position belongs to the open file and is shared by duplicates
  // of the descriptor, so the program starts reading or writing at `offset`.
  int openFile(const std::string& name, std::string_view content, off_t offset, int flags) {
    writeAll(path / name, content);
    const int fd = ::open((path / name).c_str(), flags | O_CLOEXEC);
    ::lseek(fd, offset, SEEK_SET);
    fds.push_back(fd);
    return fd;
  }
  // The block lives in an anonymous memory file, so nothing of it appears in the folder. Writing
  // leaves the position at the end; without the move back to 0 a reader would meet the end of the
  // file at once. A short or failed write gives -1.
  int blockFile(const HandOffBlock& block, const ConsoleLine& console) {
    const int fd = ::memfd_create("block", MFD_CLOEXEC);
    const std::string text = encodeBlock(block, console);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
    ::lseek(fd, 0, SEEK_SET);
    fds.push_back(fd);
    return fd;
  }
  // Call this only after the harness is constructed: until then the numbers in inheritedFds must
  // still be open here. Clearing the list keeps a second call from closing numbers that have since
  // been reused.
  void closeAll() {
    for (int fd : fds) ::close(fd);
    fds.clear();
  }

  fs::path programPath;
  std::vector<int> fds;
};

constexpr std::string_view controlFile = "ANOVA.OUT\r\nTitle\r\nEND\r\n12\r\n14.5\r\nx\r\n-3\r\n";
// The three lines up to END take 11 + 7 + 5 = 23 bytes with their line ends. Four lines follow,
// three of them numbers; the x counts as a line of data but has no bar in the chart test.
constexpr off_t afterEnd = 23;  // just after the END line
// 8 + 14 = 22 bytes, the position at which the analysis test opens the output, so new text must
// follow the header and leave it whole.
constexpr std::string_view outputHeader = "header\r\ncopied lines\r\n";

TEST(StandinPrograms, AnalysisShowsWhatItGotWritesItsOutputAndHandsBack) {
  struct Case {
    const char* program;
    const char* dataNameBack;
  };
  // Both programs are sent "D" as dataName. REGR4.EXE returns it unchanged, while AOVCALC.EXE
  // returns the row of percent signs.
  for (const Case c : {Case{"AOVCALC.EXE", "%%%%%%%%%%"}, Case{"REGR4.EXE", "D"}}) {
    SCOPED_TRACE(c.program);
    StandinFolder folder(c.program);
    TerminalOptions options = programOn(folder.programPath.string());
    options.workingDirectory = folder.path;
    options.environment = {{"MIBO_STANDIN_LOG", (folder.path / "log").string()}};
    // Each pair is a descriptor of this process and the number it gets in the program. The log
    // names a channel by that number less 100, so 101 appears as channel1 and 103 as channel3.
    options.inheritedFds = {
        {folder.blockFile({"ANOVA.CTL", "D", "ANOVA.OUT", "", "Title"}, {15, 9, 11, 23, 1}), 100},
        {folder.openFile("ANOVA.CTL", controlFile, afterEnd, O_RDONLY), 101},
        {folder.openFile("ANOVA.OUT", outputHeader, 22, O_WRONLY), 103}};
    TerminalHarness run(options);
    folder.closeAll();

    ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo"));
    EXPECT_NE(run.screenText().find(std::string("Mibo stand-in: ") + c.program), std::string::npos);
    EXPECT_TRUE(run.waitForText("it does no statistics"));
    EXPECT_TRUE(run.waitForText("controlName   \"ANOVA.CTL\""));
    EXPECT_TRUE(run.waitForText((folder.path / "ANOVA.CTL").string() + "  at byte 23"));
    EXPECT_TRUE(run.waitForText((folder.path / "ANOVA.OUT").string() + "  at byte 22"));
    // Must be read while the program still waits for Enter, since the key moves the cursor on. The
    // row handed back is checked against this one plus 1.
    const int promptRow = run.cursor().first;
    run.type(enterKey);
    EXPECT_EQ(run.waitForExit(), 0);

    EXPECT_EQ(readAll(folder.path / "ANOVA.OUT"),
              std::string(outputHeader) + "\r\n Output of the stand-in for " + c.program +
                  ": no statistics were computed.\r\n"
                  " Control file: ANOVA.CTL\r\n"
                  " Lines of data after the END line: 4\r\n"
                  "\f\r\n"
                  " End of the stand-in's output.\r\n");
    const auto log = logEntries(folder.path / "log");
    ASSERT_EQ(log.size(), 2u);
    // A channel is logged as position and path, so this shows that the file arrived open at byte
    // 23 and not merely under the right name.
    EXPECT_EQ(log[0].at("channel1"), "23:" + (folder.path / "ANOVA.CTL").string());
    EXPECT_EQ(log[0].at("channel3"), "22:" + (folder.path / "ANOVA.OUT").string());
    EXPECT_EQ(log[0].at("console"), "15,9,11,23,1");
    // What came back: the block with outputName kept, on descriptor 100 alone.
    const std::map<std::string, std::string>& back = log[1];
    EXPECT_EQ(back.at("program"), "mibo");
    EXPECT_EQ(back.at("block"), "received");
    EXPECT_EQ(back.at("controlName"), "ANOVA.CTL");
    EXPECT_EQ(back.at("dataName"), c.dataNameBack);
    EXPECT_EQ(back.at("outputName"), "ANOVA.OUT");
    EXPECT_EQ(back.at("packageTitle"), "Title");
    EXPECT_EQ(back.count("channel1") + back.count("channel3"), 0u);
    EXPECT_EQ(back.at("otherDescriptors"), "");
    // The cursor where the stand-in left it: the row below the prompt.
    EXPECT_EQ(back.at("console"), "7,0,11," + std::to_string(promptRow + 1) + ",1");
  }
}

TEST(StandinPrograms, ChartDrawsOneBarPerNumberAndHandsBackWithoutOutput) {
  StandinFolder folder("AVGCHART.EXE");
  TerminalOptions options = programOn(folder.programPath.string());
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_LOG", (folder.path / "log").string()},
                         {"MIBO_STANDIN_NOWAIT", "1"}};
  options.inheritedFds = {
      {folder.blockFile({"ANOVA.CTL", "%%%%%%%%%%", "ANOVA.OUT", "", "T"}, {}), 100},
      {folder.openFile("ANOVA.CTL", controlFile, afterEnd, O_RDONLY), 101}};
  TerminalHarness run(options);
  folder.closeAll();
  EXPECT_EQ(run.waitForExit(), 0);

  // These are all the bytes written, not the emulated screen, so the bars are found even if a
  // later program has cleared it. The widths are 12 / 14.5 * 50 = 41.4, drawn as 41, and 3 / 14.5
  // * 50 = 10.3, drawn as 10. The "\r" closing each bar makes the width exact; without it a longer
  // bar would match too.
  const std::string& screen = run.output();
  // The largest number takes 50 columns; the others in proportion, negative ones in "-".
  for (const std::string& bar :
       {"      14.5 |" + std::string(50, '#') + "\r", "        12 |" + std::string(41, '#') + "\r",
        "        -3 |" + std::string(10, '-') + "\r"}) {
    EXPECT_NE(screen.find(bar), std::string::npos) << bar;
  }
  const auto log = logEntries(folder.path / "log");
  ASSERT_EQ(log.size(), 2u);
  // The block sent named ANOVA.OUT, but the name comes back empty, while dataName returns as it
  // was sent.
  EXPECT_EQ(log[1].at("outputName"), "");
  EXPECT_EQ(log[1].at("dataName"), "%%%%%%%%%%");
  EXPECT_EQ(log[1].count("channel1"), 0u);
}

TEST(StandinPrograms, OthersShowWhatTheyGotAndHandBackWithNothingToReview) {
  struct Case {
    const char* program;
    int channel;
    const char* outputBack;
  };
  // The channel picks the files passed besides the block: none for 0, an empty file on 121 for 21,
  // and a data file on 102 with an output on 103 for 2. All three get a block naming TABLE.OUT,
  // but only CONTING.EXE, which has that file open, returns the name.
  for (const Case c : {Case{"MISCSTAT.EXE", 0, ""}, Case{"ENTRY.EXE", 21, ""},
                       Case{"CONTING.EXE", 2, "TABLE.OUT"}}) {
    SCOPED_TRACE(c.program);
    StandinFolder folder(c.program);
    TerminalOptions options = programOn(folder.programPath.string());
    options.workingDirectory = folder.path;
    options.environment = {{"MIBO_STANDIN_LOG", (folder.path / "log").string()},
                           {"MIBO_STANDIN_NOWAIT", "1"}};
    options.inheritedFds = {{folder.blockFile({"5", "SURVEY.DAT", "TABLE.OUT", "", "T"}, {}), 100}};
    if (c.channel == 2) {
      // Position 7 is just past "title\r\n", which leaves the two data lines counted below.
      // Position 6 for TABLE.OUT is the end of "head\r\n".
      options.inheritedFds.push_back(
          {folder.openFile("SURVEY.DAT", "title\r\n1 2\r\n3 4\r\n", 7, O_RDONLY), 102});
      options.inheritedFds.push_back({folder.openFile("TABLE.OUT", "head\r\n", 6, O_WRONLY), 103});
    }
    if (c.channel == 21) {
      options.inheritedFds.push_back({folder.openFile("STORE.DAT", "", 0, O_WRONLY), 121});
    }
    TerminalHarness run(options);
    folder.closeAll();
    EXPECT_EQ(run.waitForExit(), 0);
    EXPECT_NE(run.output().find("controlName   \"5\""), std::string::npos);

    const auto log = logEntries(folder.path / "log");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].at("controlName"), "5");
    EXPECT_EQ(log[1].at("dataName"), "SURVEY.DAT");
    EXPECT_EQ(log[1].at("outputName"), c.outputBack);
    EXPECT_EQ(log[1].at("otherDescriptors"), "");
    if (c.channel == 2) {
      EXPECT_EQ(readAll(folder.path / "TABLE.OUT"),
                "head\r\n\r\n Output of the stand-in for CONTING.EXE: no table was computed.\r\n"
                " Data file: SURVEY.DAT\r\n"
                " Lines of data after the title lines: 2\r\n");
    }
  }
}

// With every descriptor below 100 taken, the block's file for the hand-back lands on
// descriptor 100 itself; it still reaches mibo.
TEST(StandinPrograms, HandsBackTheBlockWhenItsFileLandsOnDescriptorOneHundred) {
  StandinFolder folder("MISCSTAT.EXE");
  TerminalOptions options = programOn(folder.programPath.string());
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_LOG", (folder.path / "log").string()},
                         {"MIBO_STANDIN_NOWAIT", "1"},
                         {"MIBO_STANDIN_FILLDESCRIPTORS", "1"}};
  options.inheritedFds = {{folder.blockFile({"5", "", "", "", "T"}, {}), 100}};
  TerminalHarness run(options);
  folder.closeAll();
  EXPECT_EQ(run.waitForExit(), 0);
  const auto log = logEntries(folder.path / "log");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].at("block"), "received");
  EXPECT_EQ(log[1].at("controlName"), "5");
  // The first program ran with its low descriptors filled, so an empty list here shows that none
  // of them stayed open across the hand-back.
  EXPECT_EQ(log[1].at("otherDescriptors"), "");
}

// C1 control characters (U+0080-U+009F) in a name would command the terminal: an operating
// system command between U+009D and U+009C retitles the window. They show as escapes.
TEST(StandinPrograms, ShowsControlCharactersOfTheSecondSetAsEscapes) {
  StandinFolder folder("MISCSTAT.EXE");
  TerminalOptions options = programOn(folder.programPath.string());
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_NOWAIT", "1"}, {"MIBO_STANDIN_NOHANDBACK", "1"}};
  options.inheritedFds = {
      {folder.blockFile({"5", "\u009D0;TITLE\u009C\u009B2J", "", "", "T"}, {}), 100}};
  TerminalHarness run(options);
  folder.closeAll();
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_TRUE(run.waitForText("dataName      \"\\u009D0;TITLE\\u009C\\u009B2J\""))
      << run.screenText();
  // The escape shown is plain ASCII, a backslash and five characters, whereas the real U+009D is
  // the bytes C2 9D in UTF-8. This search therefore finds only characters sent raw, anywhere in
  // the output.
  for (std::string_view c1 : {"\u009D", "\u009C", "\u009B"}) {
    EXPECT_EQ(run.output().find(c1), std::string::npos);
  }
}

}  // namespace
}  // namespace mibo::test
