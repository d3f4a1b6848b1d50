// Every system call along an action's path made to fail, one at a time: the shell reports the
// failure through the handler in force, comes back to the main menu with nothing left open,
// and leaves the user's files as far as it had written them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "dialog/launch_helpers.h"
#include "dialog/menu_probes.h"
#include "dialog/process_probes.h"
#include "dialog/screen_trace.h"
#include "files/Channels.h"
#include "handoff/ExecLauncher.h"
#include "handoff/HandOffBlock.h"
#include "handoff/PackagePrograms.h"
#include "platform/Printer.h"
#include "platform/SystemCalls.h"
#include "shell/StartScreen.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

// One call that went through the seam, with what the shell was doing when it came.
struct CallRecord {
  std::string name;    // "open", "read", ...
  std::string target;  // the file it concerns, "pipe" for the printer's pipe, or empty
  FailurePath path = FailurePath::startScreen;
  std::string replyText;
};

// What the descriptors 100 and up hold when the exec is reached: each one that would
// survive it, with its offset and what it is open on.
struct ExecRecord {
  std::string program;
  std::map<int, std::pair<long, std::string>> survivors;
  bool operator==(const ExecRecord&) const = default;
};

// What a descriptor is open on; a file of the run's folder (the working directory) by its name.
std::string descriptorTarget(int fd) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  if (error) return {};
  const std::string here = std::filesystem::current_path(error).string() + "/";
  const std::string full = target.string();
  if (full.starts_with("pipe:")) return "pipe";  // whichever pipe: its number changes per run
  return !error && full.starts_with(here) ? full.substr(here.size()) : full;
}

// The real calls, counted; the call numbered `failAt` fails with EIO (a close or a wait does
// its work first, as the kernel does, and then reports the error). The printer is `cat` with
// its output discarded, and an exec that is not made to fail records the descriptors it would
// hand on and ends the run as a hand-off.
class FaultySystemCalls : public SystemCalls {
 public:
  FaultySystemCalls(const ShellState& state, long failAt) : state_(state), failAt_(failAt) {}

  long calls = 0;
  std::optional<CallRecord> fault;
  std::optional<ExecRecord> exec;
  std::set<int> laidOutFrom;  // descriptors copied onto the hand-off's layout

  int open(const char* path, int flags, mode_t mode) override {
    if (fails("open", path)) return -1;
    const int fd = SystemCalls::open(path, flags, mode);
    if (fd >= 0) names_[fd] = path;
    return fd;
  }
  ssize_t read(int fd, void* buffer, size_t count) override {
    if (fails("read", nameOf(fd))) return -1;
    return SystemCalls::read(fd, buffer, count);
  }
  ssize_t write(int fd, const void* buffer, size_t count) override {
    if (fails("write", nameOf(fd))) return -1;
    return SystemCalls::write(fd, buffer, count);
  }
  off_t lseek(int fd, off_t offset, int whence) override {
    if (fails("lseek", nameOf(fd))) return -1;
    return SystemCalls::lseek(fd, offset, whence);
  }
  int close(int fd) override {
    const bool failing = fails("close", nameOf(fd));
    names_.erase(fd);
    const int result = SystemCalls::close(fd);
    if (!failing) return result;
    errno = EIO;
    return -1;
  }
  int dup2(int from, int to) override {
    if (fails("dup2", nameOf(from))) return -1;
    laidOutFrom.insert(from);
    return SystemCalls::dup2(from, to);
  }
  int execve(const char* path, char* const argv[], char* const[]) override {
    if (fails("execve", path)) return -1;
    ExecRecord record;
    record.program = argv[0];
    for (int fd : openDescriptors()) {
      if (fd <= 2 || (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0) continue;
      record.survivors[fd] = {static_cast<long>(::lseek(fd, 0, SEEK_CUR)), descriptorTarget(fd)};
    }
    exec = record;
    throw HandedOff{};
  }
  pid_t spawn(const char*, char* const[], int stdinFd, int errorFd) override {
    if (fails("spawn", "printer")) return -1;
    char program[] = "cat";
    char* argv[] = {program, nullptr};
    return SystemCalls::spawn("cat", argv, stdinFd, errorFd);
  }
  pid_t waitpid(pid_t pid, int* status, int options) override {
    const bool failing = fails("waitpid", "printer");
    const pid_t result = SystemCalls::waitpid(pid, status, options);
    if (!failing) return result;
    errno = EIO;
    return -1;
  }
  int pipe(int fds[2]) override {
    if (fails("pipe", "pipe")) return -1;
    const int result = SystemCalls::pipe(fds);
    if (result == 0) names_[fds[0]] = names_[fds[1]] = "pipe";
    return result;
  }
  int duplicate(int fd) override {
    if (fails("duplicate", nameOf(fd))) return -1;
    return SystemCalls::duplicate(fd);
  }

 private:
  bool fails(std::string_view name, std::string_view target) {
    if (++calls != failAt_) return false;
    fault =
        CallRecord{std::string(name), std::string(target), state_.failurePath, state_.replyText};
    errno = EIO;
    return true;
  }
  std::string nameOf(int fd) const {
    const auto found = names_.find(fd);
    return found == names_.end() ? std::string() : found->second;
  }

  const ShellState& state_;
  long failAt_;
  std::map<int, std::string> names_;
};

constexpr std::string_view anyKeyLine = "Press any key to continue";

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Plays the action's keys, answers every "Press any key to continue" itself (keeping the
// screen shown above it), and ends the run when the main menu comes back after the action,
// noting whether any channel was open at a main menu.
class WalkKeyboard : public Keyboard {
 public:
  WalkKeyboard(const ShellState& state, std::vector<Key> keys, int menusToPass)
      : state_(state), keys_(keys.begin(), keys.end()), menusToPass_(menusToPass) {}

  bool menuReached = false;
  bool channelOpenAtMenu = false;
  bool noticeAtMenu = false;
  std::vector<std::string> lastReport;  // the rows above the cursor at the last key prompt

  std::optional<Key> pollKey() override { return std::nullopt; }
  Key waitKey() override {
    const Screen& screen = state_.console.screen;
    if (atMainMenuPrompt(screen)) {
      for (int channel = 1; channel <= highestChannel; ++channel) {
        if (isOpen(state_.channels, channel)) channelOpenAtMenu = true;
      }
      if (menusToPass_ == 0) {
        menuReached = true;
        noticeAtMenu = trimmed(rowText(screen, 25)) == runTimeNotice;
        throw EndOfInput();
      }
      --menusToPass_;
    }
    if (atAnyKeyPrompt(screen)) {
      lastReport.clear();
      for (int row = 1; row < screen.row; ++row)
        lastReport.push_back(trimmed(rowText(screen, row)));
      return Key{"x", "x"};
    }
    if (keys_.empty()) throw EndOfInput();
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }

 private:
  const ShellState& state_;
  std::deque<Key> keys_;
  int menusToPass_;
};

// What a failure must show: the message lines above the "Press any key to continue" step,
// or none when the start screen takes over (the main menu with the notice on row 25).
using Report = std::optional<std::vector<std::string>>;
using ReportRule = Report (*)(const CallRecord&);

Report byFailurePath(const CallRecord& call) {
  switch (call.path) {
    case FailurePath::startScreen:
      return std::nullopt;
    case FailurePath::reportMissingControlFile:
      return std::vector<std::string>{"Error.  The control file is not in the current directory."};
    case FailurePath::reportIncompleteControlFile:
      return std::vector<std::string>{"Error.  The Control File seems to be incomplete.",
                                      "        Use the PREPARE program to check it."};
    case FailurePath::reportInvalidFileName:
      return std::vector<std::string>{"    That is not a valid file name."};
    case FailurePath::reportFileNotInDirectory:
      if (call.replyText.empty())
        return std::vector<std::string>{"    That is not a valid file name."};
      return std::vector<std::string>{"     " + call.replyText +
                                      " is not in the current directory."};
  }
  return std::nullopt;
}

// Help: the file that opened but cannot be read is named as unreadable.
Report helpReport(const CallRecord& call) {
  if (call.name != "open" && call.target.ends_with("AOVHELP.HLP")) {
    return std::vector<std::string>{"     AOVHELP.HLP could not be read."};
  }
  return byFailurePath(call);
}

// Review reports each of its steps itself: the output unreadable, the printer failing, or
// the plotting that could not be started.
Report reviewReport(const CallRecord& call) {
  if (call.target.ends_with("ANOVA.OUT")) {
    return std::vector<std::string>{"     ANOVA.OUT could not be read."};
  }
  if (call.target == "pipe" || call.target == "printer") {
    return std::vector<std::string>{"     The printer could not print the output."};
  }
  return std::vector<std::string>{"     The means could not be plotted."};
}

enum class Ending { mainMenu, handOff };

struct Scenario {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string>> files;
  std::string_view keys;
  Ending ending;
  ReportRule report = byFailurePath;
  std::string_view handedBackOutput = {};  // set: a package program handed back this output
  bool plottable = false;
};

// How one run ended, and everything it left.
struct RunResult {
  DialogRun::End end = DialogRun::End::keysRanOut;
  bool menuReached = false;
  bool channelOpenAtMenu = false;
  bool noticeAtMenu = false;
  std::vector<std::string> lastReport;
  std::vector<std::string> shown;
  std::optional<ExecRecord> exec;
  std::map<std::string, std::string> filesBefore;
  std::map<std::string, std::string> filesAfter;
  std::set<int> descriptorsBefore;
  std::set<int> descriptorsAfter;
  std::set<int> handedOnDescriptors;  // left open on purpose at a hand-off
  std::set<int> expectedSurvivors;    // 100 and 100 + n for each open channel n
  long calls = 0;
  std::optional<CallRecord> fault;
  std::string screen;

  bool sameEndAs(const RunResult& other) const {
    return end == other.end && menuReached == other.menuReached &&
           noticeAtMenu == other.noticeAtMenu && lastReport == other.lastReport &&
           shown == other.shown && exec == other.exec && filesAfter == other.filesAfter;
  }
};

std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

std::vector<Key> scenarioKeys(std::string_view keys) {
  return keysOf(keys);
}

RunResult runScenario(const Scenario& scenario, long failAt) {
  RunResult result;
  {
    DialogRun run;
    for (const auto& [name, content] : scenario.files) run.writeFile(name, content);
    if (!scenario.handedBackOutput.empty()) {
      run.state.block.outputName = std::string(scenario.handedBackOutput);
      run.state.block.controlName = "ANOVA.CTL";
      if (scenario.plottable) run.state.block.dataName = std::string(plotMarker);
    }
    FaultySystemCalls system(run.state, failAt);
    WalkKeyboard keyboard(run.state, scenarioKeys(scenario.keys),
                          scenario.handedBackOutput.empty() ? 1 : 0);
    ScreenTrace trace;
    ExecLauncher launcher(
        system, [] {}, [] {});
    const std::unique_ptr<Printer> printer = makeLpPrinter(system);
    run.state.console.keyboard = &keyboard;
    run.state.console.display = &trace;
    run.state.channels.system = &system;
    run.state.platform.launcher = &launcher;
    run.state.platform.printer = printer.get();

    result.filesBefore = filesIn(run.folder);
    result.descriptorsBefore = openDescriptors();
    result.end = run.run(std::vector<Key>{});
    result.descriptorsAfter = openDescriptors();
    result.filesAfter = filesIn(run.folder);

    result.menuReached = keyboard.menuReached;
    result.channelOpenAtMenu = keyboard.channelOpenAtMenu;
    result.noticeAtMenu = keyboard.noticeAtMenu;
    result.lastReport = keyboard.lastReport;
    result.shown = trace.runs;
    result.exec = system.exec;
    result.calls = system.calls;
    result.fault = system.fault;
    result.screen = run.screenText();

    if (system.exec) {
      std::vector<pid_t> printers;  // the printer's program, let go with its pipe
      // A real exec would have replaced the process here: what it hands on is let go.
      result.expectedSurvivors.insert(blockDescriptor);
      for (int channel = 1; channel <= highestChannel; ++channel) {
        Channel& entry = run.state.channels.channels[static_cast<std::size_t>(channel)];
        if (entry.mode == ChannelMode::closed) continue;
        result.expectedSurvivors.insert(channelDescriptor(channel));
        result.handedOnDescriptors.insert(entry.fd);
        if (entry.printerPid > 0) printers.push_back(entry.printerPid);
        entry = Channel{};
      }
      result.handedOnDescriptors.insert(system.laidOutFrom.begin(), system.laidOutFrom.end());
      for (const auto& survivor : system.exec->survivors) {
        result.handedOnDescriptors.insert(survivor.first);
      }
      for (int fd : result.descriptorsAfter) {
        if (result.descriptorsBefore.count(fd) == 0) ::close(fd);
      }
      for (pid_t printerPid : printers) ::waitpid(printerPid, nullptr, 0);
    }
  }
  return result;
}

// The rows just above the "Press any key to continue" step: the message, then one empty row.
testing::AssertionResult reported(const RunResult& result, const std::vector<std::string>& lines) {
  const auto& rows = result.lastReport;
  const std::size_t needed = lines.size() + 2;
  if (rows.size() >= needed && rows[rows.size() - 1] == anyKeyLine &&
      rows[rows.size() - 2].empty() &&
      std::equal(lines.begin(), lines.end(), rows.end() - static_cast<long>(needed))) {
    return testing::AssertionSuccess();
  }
  std::string wanted;
  for (const std::string& line : lines) wanted += "  [" + line + "]\n";
  std::string shown;
  for (const std::string& row : rows) shown += "  [" + row + "]\n";
  return testing::AssertionFailure() << "message wanted:\n" << wanted << "shown:\n" << shown;
}

// Every file is as it was, or as far as the whole action would have written it.
testing::AssertionResult filesWrittenSoFar(const RunResult& result, const RunResult& reference) {
  for (const auto& [name, content] : result.filesBefore) {
    if (result.filesAfter.count(name) == 0)
      return testing::AssertionFailure() << name << " is gone";
  }
  for (const auto& [name, content] : result.filesAfter) {
    const auto before = result.filesBefore.find(name);
    if (before != result.filesBefore.end() && before->second == content) continue;
    const auto whole = reference.filesAfter.find(name);
    if (whole == reference.filesAfter.end() || !whole->second.starts_with(content)) {
      return testing::AssertionFailure()
             << name << " holds what the action never writes: [" << content << "]";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult nothingLeaked(const RunResult& result) {
  std::string leaked;
  for (int fd : result.descriptorsAfter) {
    if (result.descriptorsBefore.count(fd) == 0 && result.handedOnDescriptors.count(fd) == 0) {
      leaked += " " + std::to_string(fd) + " (" + descriptorTarget(fd) + ")";
    }
  }
  if (leaked.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "descriptors left open:" << leaked;
}

std::set<int> survivorsOf(const ExecRecord& exec) {
  std::set<int> fds;
  for (const auto& survivor : exec.survivors) fds.insert(survivor.first);
  return fds;
}

std::string describe(const CallRecord& call) {
  return call.name + " " + call.target;
}

// The package's programs as empty executable files first on PATH while the object lives, so
// that every hand-off finds its program however the tests were built; the exec itself is
// never made.
class ProgramsOnPath {
 public:
  ProgramsOnPath() {
    for (std::string_view program :
         {aovcalcProgram, avgchartProgram, scatterProgram, regr4Program, regr8Program,
          indvarsProgram, contingProgram, miscstatProgram, prepareProgram, entryProgram}) {
      const auto file = folder_ / std::string(program);
      std::ofstream(file).put('\n');
      std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    if (path != nullptr) previous_ = path;
    ::setenv("PATH", (folder_.string() + ":" + previous_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  ~ProgramsOnPath() {
    if (previous_) {
      ::setenv("PATH", previous_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  ProgramsOnPath(const ProgramsOnPath&) = delete;
  ProgramsOnPath& operator=(const ProgramsOnPath&) = delete;

 private:
  TemporaryFolder programs_{"mibo-programs"};
  std::filesystem::path folder_ = programs_.path;
  std::optional<std::string> previous_;
};

// Runs the action once as it is, then once for every call on its path with that call failing.
void walkFaults(const Scenario& scenario) {
  SCOPED_TRACE(std::string(scenario.name));
  const ProgramsOnPath programs;
  const RunResult reference = runScenario(scenario, 0);
  ASSERT_FALSE(reference.channelOpenAtMenu);
  if (scenario.ending == Ending::handOff) {
    ASSERT_TRUE(reference.exec.has_value()) << reference.screen;
    EXPECT_EQ(survivorsOf(*reference.exec), reference.expectedSurvivors);
  } else {
    ASSERT_TRUE(reference.menuReached) << reference.screen;
  }
  EXPECT_TRUE(nothingLeaked(reference));

  long harmless = 0;
  for (long k = 1; k <= reference.calls; ++k) {
    const RunResult result = runScenario(scenario, k);
    ASSERT_TRUE(result.fault.has_value()) << "call " << k;
    const CallRecord& call = *result.fault;
    SCOPED_TRACE("call " + std::to_string(k) + ": " + describe(call));
    EXPECT_FALSE(result.channelOpenAtMenu);
    EXPECT_TRUE(nothingLeaked(result));
    EXPECT_TRUE(filesWrittenSoFar(result, reference));
    if (result.exec) {
      EXPECT_EQ(survivorsOf(*result.exec), result.expectedSurvivors);
    }
    if (result.sameEndAs(reference)) {
      ++harmless;
      continue;
    }
    // Review goes on to its plotting question after a failed display or printing: a fault
    // there may still end in the hand-off, after its report.
    const bool wentOnAfterReport =
        result.exec.has_value() && scenario.ending == Ending::handOff && !result.lastReport.empty();
    ASSERT_TRUE(result.menuReached || wentOnAfterReport) << result.screen;
    const Report report = scenario.report(call);
    if (report) {
      EXPECT_TRUE(reported(result, *report)) << result.screen;
    } else {
      EXPECT_TRUE(result.noticeAtMenu) << result.screen;
    }
  }
  std::cout << "[ faults   ] " << scenario.name << ": " << reference.calls
            << " calls failed in turn, " << harmless << " without effect on the action\n";
}

const std::string controlFile = crlfLines({"ANOVA.OUT", "Reading speed", "END", "12.0", "14.5"});
const std::string outputFile = crlfLines({"Analysis of variance", "\f", "F = 3.2"});
const std::string helpFile = crlfLines({"first line", "%%%%%", "second line"});
const std::string dataFile = crlfLines({"a title", "1 2", "3 4"});

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"choice 1", {{"ANOVA.CTL", controlFile}}, "1\rANOVA.CTL\r", Ending::handOff},
      {"choice 1, output to the printer",
       {{"ANOVA.CTL", crlfLines({"PRN", "Reading speed", "END", "12.0"})}},
       "1\rANOVA.CTL\r",
       Ending::handOff},
      {"choice 1, output to the console",
       {{"ANOVA.CTL", crlfLines({"CON", "Reading speed", "END", "12.0"})}},
       "1\rANOVA.CTL\r",
       Ending::handOff},
      {"choice 2, means", {{"ANOVA.CTL", controlFile}}, "2\r1\rANOVA.CTL\r", Ending::handOff},
      {"choice 2, scattergram", {}, "2\r2\r", Ending::handOff},
      {"choice 3", {{"ANOVA.CTL", controlFile}}, "3\rANOVA.CTL\r", Ending::handOff},
      {"choice 4",
       {{"DATA.DAT", dataFile}},
       "4\rCROSS.OUT\rDATA.DAT\r1\rY\rA title\r\r",
       Ending::handOff},
      {"choice 4, stopped", {}, "4\r\r\r", Ending::mainMenu},
      {"choice 5", {}, "5\r", Ending::handOff},
      {"choice 6", {}, "6\rNEW.CTL\r", Ending::handOff},
      {"choice 7", {}, "7\r2\rSTORE.DAT\r", Ending::handOff},
      {"choice 7, design", {}, "7\r1\rGSW\r2\r5\r3\r0\r1\r\rDESIGN.DAT\r", Ending::handOff},
      {"choice 8", {{"ANOVA.CTL", controlFile}}, "8\rANOVA.CTL\r", Ending::handOff},
      {"choice 9", {{"ANOVA.CTL", controlFile}}, "9\rANOVA.CTL\r", Ending::handOff},
      {"directory listing", {{"ANOVA.CTL", controlFile}}, "D\r*.CTL\r\r", Ending::mainMenu},
      {"help", {{"AOVHELP.HLP", helpFile}}, "H\r1\rx", Ending::mainMenu, helpReport},
      {"review, display",
       {{"ANOVA.OUT", outputFile}},
       "\r\r",
       Ending::mainMenu,
       reviewReport,
       "ANOVA.OUT"},
      {"review, print",
       {{"ANOVA.OUT", outputFile}},
       "n\ry\r",
       Ending::mainMenu,
       reviewReport,
       "ANOVA.OUT"},
      {"review, plot declined",
       {{"ANOVA.OUT", outputFile}},
       "y\rn\rn\r",
       Ending::mainMenu,
       reviewReport,
       "ANOVA.OUT",
       true},
      {"review, plot",
       {{"ANOVA.OUT", outputFile}, {"ANOVA.CTL", controlFile}},
       "y\ry\ry\r",
       Ending::handOff,
       reviewReport,
       "ANOVA.OUT",
       true},
      {"review, device output plotted",
       {{"ANOVA.CTL", controlFile}},
       "\r",
       Ending::handOff,
       reviewReport,
       "PRN:",
       true},
  };
  return all;
}

class FaultInjection : public testing::TestWithParam<std::size_t> {};

TEST_P(FaultInjection, EveryCallOnThePathFailsInTurn) {
  walkFaults(scenarios()[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Actions, FaultInjection,
                         testing::Range<std::size_t>(0, scenarios().size()),
                         [](const testing::TestParamInfo<std::size_t>& caseInfo) {
                           std::string name;
                           for (char c : scenarios()[caseInfo.param].name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace mibo::test
