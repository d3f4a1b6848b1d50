/*
 * Checks how the shell hands over to a package program and takes its state back. Channels are set
 * up on real files at known offsets; the launcher lays out the hand-off block at descriptor 100
 * and each channel at 100 plus its number, then executes the program found. One test has no
 * program to find, one makes the exec itself fail and records the layout at that moment, and one
 * runs a program that logs what it got. The other tests cover the search for programs and the
 * reading of a block handed back on descriptor 100.
 */
#include "handoff/ExecLauncher.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedSystemCalls.h"
#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "handoff/PackagePrograms.h"
#include "platform/SystemCalls.h"

namespace mibo {
namespace {

using test::readFile;
using test::WorkingFolder;
using test::writeFile;

// Asking for the descriptor's flags changes nothing and fails when the number is not open, so it
// serves as a plain test for being open.
bool isOpenDescriptor(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

// Lists which numbers of the hand-off range are open, from the block to the highest channel. An
// empty list after a failed launch shows that the launcher cleaned up.
std::vector<int> openInLayout() {
  std::vector<int> open;
  for (int fd = blockDescriptor; fd <= channelDescriptor(highestChannel); ++fd) {
    if (isOpenDescriptor(fd)) open.push_back(fd);
  }
  return open;
}

// A channel opened by hand on a file, at a chosen offset.
void openChannel(ChannelTable& table, int number, const std::string& name, std::string_view content,
                 off_t offset, bool writing) {
  writeFile(name, content);
  Channel& channel = table.channels[static_cast<std::size_t>(number)];
  channel.mode = writing ? ChannelMode::writing : ChannelMode::reading;
  // The file is opened without truncation, so the content just written stays and the offset can
  // lie inside or at the end of it. Close-on-exec is set, as it is for channels opened in the
  // usual way.
  channel.fd = ::open(name.c_str(), (writing ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
  // In a helper a failed ASSERT leaves just the helper. The test goes on, with its failure
  // recorded.
  ASSERT_GE(channel.fd, 0);
  ASSERT_EQ(::lseek(channel.fd, offset, SEEK_SET), offset);
  channel.hostPath = std::filesystem::canonical(name).string();
}

void closeAll(ChannelTable& table) {
  // Closes the descriptors directly and resets each entry, so a second call finds nothing left to
  // close.
  for (Channel& channel : table.channels) {
    if (channel.fd >= 0) ::close(channel.fd);
    channel = Channel{};
  }
}

// PATH set for the test's life.
class PathSetting {
 public:
  explicit PathSetting(const std::string& value) {
    // The old value is copied into a string before the change, because the pointer from getenv
    // need not stay valid after setenv. An unset PATH is remembered as such and unset again at the
    // end, which differs from setting it to an empty value.
    if (const char* old = std::getenv("PATH")) previous_ = old;
    ::setenv("PATH", value.c_str(), 1);
  }
  ~PathSetting() {
    if (previous_) {
      ::setenv("PATH", previous_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  // A copy would put the old PATH back a second time, possibly while another setting is in force.
  PathSetting(const PathSetting&) = delete;
  PathSetting& operator=(const PathSetting&) = delete;

 private:
  std::optional<std::string> previous_;
};

struct TerminalCalls {
  int released = 0;
  int retaken = 0;
};

// The launcher's two callbacks keep a reference to the counters, so the counters must outlive the
// launcher. The tests declare them first.
ExecLauncher launcherFor(SystemCalls& system, TerminalCalls& terminal) {
  return ExecLauncher(
      system, [&terminal] { ++terminal.released; }, [&terminal] { ++terminal.retaken; });
}

TEST(ExecLauncher, MissingProgramFailsWithNothingChanged) {
  WorkingFolder folder;
  // PATH names just the temporary folder, which holds no such program.
  PathSetting path(folder.path.string());
  ChannelTable table;
  table.system = &realSystemCalls();
  // The text up to and including the END line is 8 plus 5 bytes, so offset 13 is where the data
  // begins.
  openChannel(table, 1, "CONTROL.CTL", "line 1\r\nEND\r\ndata\r\n", 13, false);
  const int fd = table.channels[1].fd;
  TerminalCalls terminal;
  ExecLauncher launcher = launcherFor(realSystemCalls(), terminal);

  EXPECT_THROW(launcher.launch("NOSUCH.EXE", HandOffBlock{}, ConsoleLine{}, table), Failure);
  EXPECT_EQ(openInLayout(), std::vector<int>{});
  // The search has to fail before the terminal is released or a descriptor is moved. The channel
  // keeps its number, its offset and its close-on-exec flag.
  EXPECT_EQ(terminal.released, 0);
  EXPECT_EQ(table.channels[1].fd, fd);
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 13);
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  closeAll(table);
}

// The exec fails after everything was laid out: what the program would have received is
// checked at the moment of the exec, and the shell gets everything back afterwards.
class FailingExec : public SystemCalls {
 public:
  std::map<int, off_t> offsetsAtExec;     // descriptor 100..121 open at the exec: its offset
  std::map<int, bool> closeOnExecAtExec;  // the same, and descriptor `watched`
  std::string blockAtExec;
  std::vector<std::string> argvAtExec;
  int watched = -1;

  // Records what a program would find at the moment of the exec, then returns like an execve that
  // failed. Everything must be read here, because the launcher takes the layout down once the call
  // has returned.
  int execve(const char*, char* const argv[], char* const[]) override {
    for (int fd = blockDescriptor; fd <= channelDescriptor(highestChannel); ++fd) {
      if (!isOpenDescriptor(fd)) continue;
      offsetsAtExec[fd] = ::lseek(fd, 0, SEEK_CUR);
      closeOnExecAtExec[fd] = (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
    }
    closeOnExecAtExec[watched] = (::fcntl(watched, F_GETFD) & FD_CLOEXEC) != 0;
    char buffer[4096];
    // Reading at a given position leaves the block's offset alone; that offset was recorded just
    // before and is expected to be 0.
    const ssize_t got = ::pread(blockDescriptor, buffer, sizeof buffer, 0);
    if (got > 0) blockAtExec.assign(buffer, static_cast<std::size_t>(got));
    for (char* const* arg = argv; *arg != nullptr; ++arg) argvAtExec.emplace_back(*arg);
    errno = ENOEXEC;
    return -1;
  }
};

TEST(ExecLauncher, FailedExecClosesTheLayoutAndRetakesTheTerminal) {
  WorkingFolder folder;
  writeFile("FAKE.EXE", "not really a program\n");
  ::chmod("FAKE.EXE", 0755);
  PathSetting path(folder.path.string());
  ChannelTable table;
  table.system = &realSystemCalls();
  openChannel(table, 1, "CONTROL.CTL", "OUT\r\nEND\r\n1\r\n", 10, false);
  openChannel(table, 3, "OUT", "header lines\r\n", 14, true);
  FailingExec calls;
  // This descriptor belongs to no channel and would pass through an exec. The launcher has to mark
  // it close-on-exec, so that the program receives the layout and none of the shell's other files.
  calls.watched = ::open("OTHER", O_WRONLY | O_CREAT, 0644);  // not close-on-exec
  ASSERT_GE(calls.watched, 0);
  TerminalCalls terminal;
  ExecLauncher launcher = launcherFor(calls, terminal);
  const HandOffBlock block{"CONTROL.CTL", "", "OUT", "", "Title"};

  EXPECT_THROW(launcher.launch("FAKE.EXE", block, ConsoleLine{15, 9, 11, 24, 1}, table), Failure);

  // Descriptor 100 is the block, rewound to its start. Channels 1 and 3 appear at 101 and 103 with
  // the offsets set above: 10 after two lines of 5 bytes, and 14 at the end of the header.
  // Channels that are not open leave gaps.
  EXPECT_EQ(calls.offsetsAtExec, (std::map<int, off_t>{{100, 0}, {101, 10}, {103, 14}}));
  EXPECT_EQ(calls.closeOnExecAtExec,
            (std::map<int, bool>{{100, false}, {101, false}, {103, false}, {calls.watched, true}}));
  EXPECT_EQ(calls.blockAtExec, encodeBlock(block, ConsoleLine{15, 9, 11, 24, 1}));
  EXPECT_EQ(calls.argvAtExec, std::vector<std::string>{"FAKE.EXE"});
  EXPECT_EQ(terminal.released, 1);
  EXPECT_EQ(terminal.retaken, 1);
  EXPECT_EQ(openInLayout(), std::vector<int>{});
  // The shell goes on with its own descriptors after the failure, so their offsets must be where
  // they were before the launch.
  EXPECT_EQ(::lseek(table.channels[1].fd, 0, SEEK_CUR), 10);
  EXPECT_EQ(::lseek(table.channels[3].fd, 0, SEEK_CUR), 14);
  ::close(calls.watched);
  closeAll(table);
}

TEST(PackagePrograms, FoundOnPathOnlyAsExecutableRegularFilesOfTheExactName) {
  WorkingFolder folder;
  std::filesystem::create_directory("first");
  std::filesystem::create_directory("second");
  std::filesystem::create_directory("second/DIR.EXE");
  writeFile("first/PLAIN.EXE", "x");
  writeFile("second/PLAIN.EXE", "x");
  ::chmod("second/PLAIN.EXE", 0755);
  writeFile("first/RUN.EXE", "x");
  ::chmod("first/RUN.EXE", 0755);
  writeFile("second/RUN.EXE", "x");
  ::chmod("second/RUN.EXE", 0755);
  const std::string first = (folder.path / "first").string();
  const std::string second = (folder.path / "second").string();
  // The two colons at the front make empty entries, and the last folder ends with a slash. The
  // path found must still have a single slash before the name.
  PathSetting path("::" + first + ":" + second + "/");

  EXPECT_EQ(findPackageProgram("RUN.EXE"), first + "/RUN.EXE");
  // The first folder has a file of this name without the right to execute it, so the search passes
  // it over and goes on to the second.
  EXPECT_EQ(findPackageProgram("PLAIN.EXE"), second + "/PLAIN.EXE");
  EXPECT_EQ(findPackageProgram("run.exe"), std::nullopt);
  EXPECT_EQ(findPackageProgram("DIR.EXE"), std::nullopt);
  // The file exists under this relative path, but a name with a slash is refused: programs are
  // looked up by bare name.
  EXPECT_EQ(findPackageProgram("first/RUN.EXE"), std::nullopt);
  EXPECT_EQ(findPackageProgram(""), std::nullopt);
}

TEST(PackagePrograms, TheFolderOfTheRunningExecutableComesFirst) {
  WorkingFolder folder;
  // The link leads to the running test's own executable. A second executable of the same name is
  // put on PATH, and the one beside the running program must win.
  const std::filesystem::path own = std::filesystem::read_symlink("/proc/self/exe");
  const std::string name = own.filename().string();
  writeFile(name, "x");
  ::chmod(name.c_str(), 0755);
  PathSetting path(folder.path.string());
  EXPECT_EQ(findPackageProgram(name), own.string());
}

// Descriptor 100 holding `text` (from its start), as a program hands back.
void inheritBlock(std::string_view text) {
  const int fd = ::memfd_create("block", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // The write left the offset at the end, and a duplicated descriptor shares its offset with the
  // original. Without going back, the reader would find nothing.
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  // The copy made by dup2 does not carry close-on-exec, just as an inherited descriptor would not.
  // The original is closed afterwards, so number 100 is the one left.
  ASSERT_EQ(::dup2(fd, blockDescriptor), blockDescriptor);
  ::close(fd);
}

TEST(InheritedBlock, ReadFromDescriptor100WhichIsClosedAfterwards) {
  ASSERT_FALSE(isOpenDescriptor(blockDescriptor));
  // With descriptor 100 not open the shell was started afresh, which is not an error. An open but
  // empty descriptor is one, and gives invalid.
  EXPECT_EQ(readInheritedBlock(realSystemCalls()).kind, InheritedKind::fresh);

  const HandOffBlock block{"ANOVA.CTL", std::string(plotMarker), "ANOVA.OUT", "", "T"};
  // The text begins with a complete block and is then filled to one byte more than the largest
  // size, so it is refused for its size and not for its beginning.
  std::string oversized = encodeBlock(block, std::nullopt) + "pad\n";
  oversized.resize(largestBlock + 1, '\n');
  const struct {
    const char* what;
    std::string text;
    InheritedKind kind;
    bool console;
  } cases[] = {
      {"with a console line", encodeBlock(block, ConsoleLine{7, 0, 3, 12, 40}),
       InheritedKind::block, true},
      {"without one", encodeBlock(block, std::nullopt), InheritedKind::block, false},
      {"empty", "", InheritedKind::invalid, false},
      {"not a block", "hello\n", InheritedKind::invalid, false},
      {"one byte too large", oversized, InheritedKind::invalid, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    inheritBlock(c.text);
    const Inherited inherited = readInheritedBlock(realSystemCalls());
    EXPECT_EQ(inherited.kind, c.kind);
    // Closed in every case, also when the content was refused, so that number 100 is free for the
    // next launch.
    EXPECT_FALSE(isOpenDescriptor(blockDescriptor));
    if (c.kind != InheritedKind::block) continue;
    EXPECT_EQ(inherited.decoded.block, block);
    EXPECT_EQ(inherited.decoded.console.has_value(), c.console);
    if (c.console) {
      EXPECT_EQ(*inherited.decoded.console, (ConsoleLine{7, 0, 3, 12, 40}));
    }
  }

  test::ScriptedSystemCalls failing;
  // A read error must not pass for an empty or fresh start. The descriptor is closed here as well.
  failing.fail("read", EIO, 0);
  inheritBlock(encodeBlock(block, std::nullopt));
  EXPECT_EQ(readInheritedBlock(failing).kind, InheritedKind::invalid);
  EXPECT_FALSE(isOpenDescriptor(blockDescriptor));
}

// Splits a log line at its tabs into names and values. The first equals sign divides them, so a
// value may contain more of them; a field without one gets an empty value.
std::map<std::string, std::string> logFields(const std::string& line) {
  std::map<std::string, std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) {
    const std::size_t equals = field.find('=');
    fields[field.substr(0, equals)] = equals == std::string::npos ? "" : field.substr(equals + 1);
  }
  return fields;
}

// A real exec of the stand-in MISCSTAT.EXE (beside this test, like beside mibo), which
// logs what it received.
TEST(ExecLauncher, ProgramReceivesEveryChannelAtItsOffsetAndTheBlock) {
  const std::optional<std::string> standin = findPackageProgram(miscstatProgram);
  ASSERT_TRUE(standin) << "the stand-in programs are built beside the tests";
  WorkingFolder folder;
  const std::string log = (folder.path / "standin.log").string();
  ChannelTable table;
  table.system = &realSystemCalls();
  openChannel(table, 1, "CONTROL.CTL", "OUT\r\nEND\r\n1\r\n2\r\n", 10, false);
  openChannel(table, 2, "SURVEY.DAT", "t1\r\nt2\r\n", 8, false);
  openChannel(table, 3, "OUT", "header\r\ncopied\r\n", 16, true);
  // Channel 21 is the last one, so the far end of the descriptor range is tried as well, with a
  // file at offset 0.
  openChannel(table, 21, "STORE.DAT", "", 0, true);
  const int stray = ::open("STRAY", O_WRONLY | O_CREAT, 0644);  // not close-on-exec
  // The names contain a line end and a tab, characters that could be taken for separators, to show
  // that the block brings them across unchanged.
  const HandOffBlock block{"A\r\nB", "D\tN", "OUT", "", "Mibo statistics"};

  // A successful launch replaces the whole process, so it runs in a child and the test process
  // waits for it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, STDIN_FILENO);
    ::dup2(quiet, STDOUT_FILENO);
    ::setenv("MIBO_STANDIN_LOG", log.c_str(), 1);
    ::setenv("MIBO_STANDIN_NOWAIT", "1", 1);
    ::setenv("MIBO_STANDIN_NOHANDBACK", "1", 1);
    // If launch throws, or returns, the child leaves at once with status 99. It must not go back
    // into the test framework, which would run the remaining tests a second time.
    try {
      ExecLauncher launcher(
          realSystemCalls(), [] {}, [] {});
      launcher.launch(miscstatProgram, block, ConsoleLine{15, 9, 11, 23, 18}, table);
    } catch (...) {
    }
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(stray);

  std::string line = readFile(log);
  ASSERT_FALSE(line.empty());
  ASSERT_EQ(line.back(), '\n');
  line.pop_back();
  auto fields = logFields(line);
  // The log gives each channel's file by its full path, so the expected names are resolved in the
  // same way.
  const auto file = [](const char* name) { return std::filesystem::canonical(name).string(); };
  EXPECT_EQ(fields["program"], "MISCSTAT.EXE");
  EXPECT_EQ(fields["block"], "received");
  // The log writes control characters as a backslash and a letter, which keeps its record on one
  // line and its tabs as separators.
  EXPECT_EQ(fields["controlName"], "A\\r\\nB");
  EXPECT_EQ(fields["dataName"], "D\\tN");
  EXPECT_EQ(fields["outputName"], "OUT");
  EXPECT_EQ(fields["reservedSlot"], "");
  EXPECT_EQ(fields["packageTitle"], "Mibo statistics");
  EXPECT_EQ(fields["console"], "15,9,11,23,18");
  EXPECT_EQ(fields["channel1"], "10:" + file("CONTROL.CTL"));
  EXPECT_EQ(fields["channel2"], "8:" + file("SURVEY.DAT"));
  EXPECT_EQ(fields["channel3"], "16:" + file("OUT"));
  EXPECT_EQ(fields["channel21"], "0:" + file("STORE.DAT"));
  EXPECT_EQ(fields.count("channel5"), 0u);
  // The stray file was open without close-on-exec in the child too. An empty field shows that the
  // launcher kept it from reaching the program.
  EXPECT_EQ(fields["otherDescriptors"], "");
  closeAll(table);
}

}  // namespace
}  // namespace mibo
