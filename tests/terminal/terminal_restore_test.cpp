// mibo on a real terminal under bad conditions: every way it ends gives the terminal back in
// the mode it found it, a hang-up ends it promptly without spinning, and bursts of hostile
// bytes at its prompts leave the screen the user sees equal to the shell's own screen.

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/DialogRun.h"
#include "terminal/KeyDecoder.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

constexpr std::string_view choicePrompt = "     Choice: 1// ";

class Workspace : public TemporaryFolder {
 public:
  Workspace() : TemporaryFolder("mibo-restore") {
    write("ANOVA.CTL", "ANOVA.OUT\r\nReading speed\r\nEND\r\n12.0\r\n");
    write("AOVHELP.HLP", "first line\r\n%%%%%\r\nsecond line\r\n");
  }
  TerminalOptions options() const {
    TerminalOptions options;
    options.workingDirectory = path;
    return options;
  }
};

testing::AssertionResult sameMode(const termios& now, const termios& before) {
  if (now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
      now.c_cflag == before.c_cflag && now.c_lflag == before.c_lflag &&
      std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc) == 0) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << std::hex << "lflag " << now.c_lflag << " (was " << before.c_lflag << "), iflag "
         << now.c_iflag << " (was " << before.c_iflag << "), oflag " << now.c_oflag << " (was "
         << before.c_oflag << ")";
}

// How the shell is made to end, after it has reached the main menu.
struct ExitRoute {
  std::string_view name;
  std::string_view typed;  // typed at the main menu (empty: none)
  int signal;              // then sent from outside (0: none)
  int status;              // the exit status expected
};

constexpr ExitRoute exitRoutes[] = {
    {"Q", "Q\r", 0, 0},
    {"SIGTERM", "", SIGTERM, 128 + SIGTERM},
    {"SIGHUP", "", SIGHUP, 128 + SIGHUP},
    {"SIGINT", "", SIGINT, 128 + SIGINT},
    {"SIGQUIT", "", SIGQUIT, 128 + SIGQUIT},
    {"SIGSEGV", "", SIGSEGV, 128 + SIGSEGV},
    {"SIGBUS", "", SIGBUS, 128 + SIGBUS},
    {"SIGFPE", "", SIGFPE, 128 + SIGFPE},
    {"SIGILL", "", SIGILL, 128 + SIGILL},
    {"SIGTRAP", "", SIGTRAP, 128 + SIGTRAP},
    {"SIGXCPU", "", SIGXCPU, 128 + SIGXCPU},
    {"SIGALRM", "", SIGALRM, 128 + SIGALRM},
    {"SIGUSR1", "", SIGUSR1, 128 + SIGUSR1},
    // Inside a dialog, halfway through a reply, and at a failure's key prompt.
    {"SIGTERM in a reply", "1\rANO", SIGTERM, 128 + SIGTERM},
    {"SIGSEGV at a failure", "1\rNOPE.CTL\r", SIGSEGV, 128 + SIGSEGV},
    {"Q after a failure", "1\rNOPE.CTL\rxQ\r", 0, 0},
};

class EndsBy : public testing::TestWithParam<ExitRoute> {};

TEST_P(EndsBy, GivesTheTerminalBackInTheModeItFound) {
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  const ExitRoute& route = GetParam();
  Workspace workspace;
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  ASSERT_EQ(run.mode().c_lflag & (ICANON | ECHO), 0u) << "the shell reads keys one by one";
  if (!route.typed.empty()) {
    run.type(route.typed);
    run.settle(150ms);
  }
  if (route.signal != 0) run.kill(route.signal);
  EXPECT_EQ(run.waitForExit(), route.status) << run.screenText();
  EXPECT_TRUE(sameMode(run.mode(), run.initialMode()));
  EXPECT_TRUE(run.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Routes, EndsBy, testing::ValuesIn(exitRoutes),
                         [](const testing::TestParamInfo<ExitRoute>& caseInfo) {
                           std::string name;
                           for (char c : caseInfo.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

TEST(TerminalModeAtHandOff, ThePackageProgramRunsInTheModeTheShellFound) {
  Workspace workspace;
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("5\r");
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  EXPECT_TRUE(sameMode(run.mode(), run.initialMode()));
  run.type("\r");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_TRUE(sameMode(run.mode(), run.initialMode()));
}

// The CPU time (user and system, in clock ticks) of a process and whether it has ended
// (a zombie waiting to be reaped); none once it is gone.
struct CpuReading {
  long ticks = 0;
  bool ended = false;
};

std::optional<CpuReading> cpuOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return std::nullopt;
  // The command name may hold blanks: the fields are counted after its closing parenthesis.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  std::vector<std::string> values;
  while (fields >> field) values.push_back(field);
  if (values.size() < 13) return std::nullopt;
  // values[0] is the state (field 3); utime and stime are fields 14 and 15.
  return CpuReading{std::stol(values[11]) + std::stol(values[12]), values[0] == "Z"};
}

struct HangUpPlace {
  std::string_view name;
  std::string_view typed;  // from the main menu to where the terminal hangs up
  std::string_view shown;  // what shows once there
};

constexpr HangUpPlace hangUpPlaces[] = {
    {"main menu", "", "     Choice: 1//"},
    {"in a reply", "1\rANO", "Control file name: ANO"},
    {"at a failure's key", "1\rNOPE.CTL\r", "Press any key to continue"},
    {"in help's paging", "H\r1\r", "Press '^' (shift 6) to stop"},
    {"at the listing's Enter", "D\r*.CTL\r", "Press ENTER to continue"},
};

class HangsUp : public testing::TestWithParam<HangUpPlace> {};

TEST_P(HangsUp, EndsWithinASecondWithoutSpinning) {
  const HangUpPlace& place = GetParam();
  Workspace workspace;
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type(place.typed);
  ASSERT_TRUE(run.waitForText(place.shown)) << run.screenText();
  run.settle(100ms);

  const pid_t pid = run.pid();
  const std::optional<CpuReading> before = cpuOf(pid);
  ASSERT_TRUE(before.has_value());
  run.hangUp();
  std::optional<CpuReading> last = before;
  const auto deadline = std::chrono::steady_clock::now() + 1s;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<CpuReading> now = cpuOf(pid);
    if (!now) break;
    last = now;
    if (now->ended) break;
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(last->ended) << "still running a second after the hang-up";
  // Ending takes a few milliseconds of processor time; a loop on a dead terminal would take
  // the whole second.
  EXPECT_LE(last->ticks - before->ticks, ::sysconf(_SC_CLK_TCK) / 5);
  const int status = run.waitForExit(1s);
  EXPECT_TRUE(status == 1 || status == 128 + SIGHUP) << status;
}

INSTANTIATE_TEST_SUITE_P(Places, HangsUp, testing::ValuesIn(hangUpPlaces),
                         [](const testing::TestParamInfo<HangUpPlace>& caseInfo) {
                           std::string name;
                           for (char c : caseInfo.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// The keys that bursts of bytes make, each burst followed by a pause longer than the Escape
// wait (as the test sends them).
std::vector<Key> keysOfBursts(const std::vector<std::string>& bursts) {
  std::vector<Key> keys;
  KeyDecoder decoder;
  KeyDecoder::Time now{};
  for (const std::string& burst : bursts) {
    decoder.feed(burst, now);
    while (std::optional<Key> key = decoder.next(now)) keys.push_back(*key);
    now += KeyDecoder::escapeTimeout + 50ms;
    while (std::optional<Key> key = decoder.next(now)) keys.push_back(*key);
  }
  return keys;
}

std::string tenThousandBytes() {
  std::string bytes;
  for (int i = 0; i < 10'000; ++i) bytes += static_cast<char>("aZ9 .\\\xc3\xa9\x1b["[i % 10]);
  return bytes;
}

// Ctrl+C is left out of the bursts: it gives up the action or ends the shell, as its own
// tests show.
std::string allBytesOnce() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    if (i != '\r' && i != '\n' && i != '\x03') bytes += static_cast<char>(i);
  }
  return bytes;
}

// Bursts of pseudo-random bytes (the same every run), weighted towards Escape, "[", digits
// and bytes above 0x7F; no line end (and no Ctrl+C) among them, so that no reply is taken
// before the test says.
std::vector<std::string> randomBursts() {
  std::mt19937 random(20261222);
  constexpr std::string_view favoured = "\x1b[O;0123456789~ABCDPQ^%";
  std::vector<std::string> bursts;
  for (int i = 0; i < 12; ++i) {
    std::string burst;
    const int length = std::uniform_int_distribution<int>(1, 64)(random);
    for (int j = 0; j < length; ++j) {
      char byte;
      do {
        const int pick = std::uniform_int_distribution<int>(0, 3)(random);
        byte = pick == 0 ? favoured[std::uniform_int_distribution<std::size_t>(
                               0, favoured.size() - 1)(random)]
                         : static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
      } while (byte == '\r' || byte == '\n' || byte == '\x03');
      burst += byte;
    }
    bursts.push_back(std::move(burst));
  }
  return bursts;
}

// Bytes that no keyboard sends on its own: fragments of escape sequences, invalid UTF-8,
// NUL and other control characters, and far more than a reply holds, all at once.
const std::vector<std::string>& hostileBursts() {
  static const std::vector<std::string> bursts = {
      std::string("\x1b[", 2),
      std::string("\x1b[1;", 4),
      std::string("\x1bO", 2),
      std::string("\x1b[200~x\x1b[201~", 14),
      std::string("\xff\xfe\xc3\x28\xe2\x82\xf0\x9f\x98", 9),
      std::string("\0\0A\0", 4),
      std::string("\x01\x02\x07\x08\x0b\x0c\x0e\x1f\x7f\x7f", 10),
      std::string("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", 9),
      allBytesOnce(),
      tenThousandBytes(),
      std::string("\x1b", 1),
  };
  static const std::vector<std::string> all = [] {
    std::vector<std::string> joined = bursts;
    for (std::string& burst : randomBursts()) joined.push_back(std::move(burst));
    return joined;
  }();
  return all;
}

struct BurstPlace {
  std::string_view name;
  std::string_view typed;   // from the start to the prompt
  std::string_view prompt;  // shown once there
  bool enterAfter;          // Enter after the bursts: the reply is acted on
};

constexpr BurstPlace burstPlaces[] = {
    {"main menu", "", "     Choice: 1// ", false},
    {"main menu, then Enter", "", "     Choice: 1// ", true},
    {"control file name", "1\r", "Control file name: ", false},
    {"control file name, then Enter", "1\r", "Control file name: ", true},
    {"help menu", "H\r", "Choice: Q// ", false},
    {"crosstabulation output", "4\r", "Output file/device: ", false},
    {"design", "7\r1\r", "Design: ", false},
    {"listing pattern", "D\r", "Display Files (e.g., \\Mibo\\*.CTL): ", true},
};

class BurstsAt : public testing::TestWithParam<BurstPlace> {};

TEST_P(BurstsAt, LeaveTheScreenAsTheShellHasIt) {
  const BurstPlace& place = GetParam();
  std::vector<std::string> bursts = {std::string(place.typed)};
  for (const std::string& burst : hostileBursts()) bursts.push_back(burst);
  if (place.enterAfter) bursts.emplace_back("\r");

  // The shell's own screen for the same keys.
  DialogRun dialog;
  dialog.writeFile("ANOVA.CTL", "ANOVA.OUT\r\nReading speed\r\nEND\r\n12.0\r\n");
  dialog.writeFile("AOVHELP.HLP", "first line\r\n%%%%%\r\nsecond line\r\n");
  dialog.run(keysOfBursts(bursts));
  ASSERT_FALSE(dialog.handedOff());

  Workspace workspace;
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  for (const std::string& burst : bursts) {
    run.type(burst);
    run.settle(KeyDecoder::escapeTimeout + 100ms);
  }
  const auto sameScreen = [&] {
    for (int row = 1; row <= 25; ++row) {
      if (run.rowTrimmed(row) != dialog.rowTrimmed(row)) return false;
    }
    return true;
  };
  run.waitUntil(sameScreen, 3s);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(run.rowTrimmed(row), dialog.rowTrimmed(row)) << "row " << row;
  }
  const Screen& model = dialog.state.console.screen;
  EXPECT_EQ(run.cursor(), std::make_pair(model.row, model.column));
  EXPECT_TRUE(run.running()) << "the shell ended";
}

INSTANTIATE_TEST_SUITE_P(Prompts, BurstsAt, testing::ValuesIn(burstPlaces),
                         [](const testing::TestParamInfo<BurstPlace>& caseInfo) {
                           std::string name;
                           for (char c : caseInfo.param.name) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace mibo::test
