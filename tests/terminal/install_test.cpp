// `cmake --install` into a temporary prefix gives a mibo that finds the package programs in
// the installation, with nothing of the build tree on PATH.

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

// POSIX leaves this declaration to the program. runProgram passes it on so that the child gets the
// test's own environment.
extern char** environ;

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cmake that configured the build, as its cache records it; else the one on PATH.
std::string cmakeOfTheBuild() {
  std::ifstream cache(fs::path(MIBO_BUILD_DIR) / "CMakeCache.txt");
  const std::string key = "CMAKE_COMMAND:INTERNAL=";
  // The key must stand at the start of the line: "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake" gives
  // "/usr/bin/cmake". With no cache file the loop ends at once and the bare name is left for the
  // PATH search in runProgram.
  for (std::string line; std::getline(cache, line);) {
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  }
  return "cmake";
}

// Runs `arguments` (no shell) with its output in `log`; gives back its exit status.
int runProgram(std::vector<std::string> arguments, const fs::path& log) {
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, which is this function's own copy and must
  // stay unchanged until the spawn. The null pointer added after them ends the list.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The actions run in the order they were added, so standard output is already the log when
  // standard error is made a copy of it. The other way round, error messages would miss the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawnp gives back an error number instead of setting errno; zero means the child was
  // started. A name without a slash is looked up on PATH.
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait, which is then simply taken up again; any other failure counts
  // as -1.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Death by a signal has no exit status and becomes -1, so a comparison with 0 fails for it too.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool showsMainPrompt(const TerminalHarness& run) {
  for (int row = 1; row <= 25; ++row) {
    // The row has to hold the prompt and nothing more, so a reply still standing behind it keeps
    // this false.
    if (run.rowTrimmed(row) == "     Choice: 1//") return true;
  }
  return false;
}

TEST(Installation, LaysOutTheShellItsProgramsTheManualAndTheDemo) {
  TemporaryFolder prefix;
  const fs::path log = prefix.path / "install.log";
  // --prefix replaces the prefix set at configuration, so the installation goes into the temporary
  // folder. The log lies beside "usr", not in it, and is shown when the status is not 0.
  ASSERT_EQ(runProgram({cmakeOfTheBuild(), "--install", MIBO_BUILD_DIR, "--prefix",
                        (prefix.path / "usr").string()},
                       log),
            0)
      << contentOf(log);
  const fs::path root = prefix.path / "usr";
  EXPECT_EQ(::access((root / "bin/mibo").c_str(), X_OK), 0);
  for (const char* program :
       {"AOVCALC.EXE", "AVGCHART.EXE", "SCATTER.EXE", "REGR4.EXE", "REGR8.EXE", "INDVARS.EXE",
        "CONTING.EXE", "MISCSTAT.EXE", "PREPARE.EXE", "ENTRY.EXE"}) {
    EXPECT_EQ(::access((root / "libexec/mibo" / program).c_str(), X_OK), 0) << program;
    // access follows links, so a link into the build tree would pass the check above; this one
    // asks for a file of the installation's own.
    EXPECT_FALSE(fs::is_symlink(root / "libexec/mibo" / program)) << program;
  }
  // Every name has its real program: the stand-in is not installed.
  EXPECT_FALSE(fs::exists(root / "libexec/mibo/mibo_standin"));
  EXPECT_TRUE(fs::is_regular_file(root / "share/man/man1/mibo.1"));
  for (const char* file : {"ANOVA.CTL", "ANOVA.DAT", "ANCOVA.CTL", "ANCOVA.DAT", "REGR.CTL",
                           "REGR.DAT", "DUMMY.CTL", "DUMMY.DAT", "SURVEY.DAT", "README"}) {
    EXPECT_EQ(contentOf(root / "share/mibo/demo" / file),
              contentOf(fs::path(MIBO_SOURCE_DIR) / "demo" / file))
        << file;
  }
  // These come from the source's demo folder too, but are installed in a folder of their own.
  for (const char* file : {"AOVHELP.HLP", "CHRTHELP.HLP", "REGRHELP.HLP", "STATHELP.HLP",
                           "CONTHELP.HLP", "ENTRHELP.HLP"}) {
    EXPECT_EQ(contentOf(root / "share/mibo/help" / file),
              contentOf(fs::path(MIBO_SOURCE_DIR) / "demo" / file))
        << file;
  }
  EXPECT_EQ(contentOf(root / "share/doc/mibo/handoff.md"),
            contentOf(fs::path(MIBO_SOURCE_DIR) / "docs/handoff.md"));
  for (const char* page : {"regr.md", "entry.md", "prepare.md"}) {
    EXPECT_EQ(contentOf(root / "share/doc/mibo/package" / page),
              contentOf(fs::path(MIBO_SOURCE_DIR) / "docs/package" / page))
        << page;
  }
}

TEST(Installation, InstalledMiboHasHelpInAnyFolder) {
  TemporaryFolder prefix;
  const fs::path log = prefix.path / "install.log";
  ASSERT_EQ(runProgram({cmakeOfTheBuild(), "--install", MIBO_BUILD_DIR, "--prefix",
                        (prefix.path / "usr").string()},
                       log),
            0)
      << contentOf(log);
  const fs::path workspace = prefix.path / "work";
  // The new folder is empty, so the help text cannot come from the working directory.
  fs::create_directory(workspace);
  TerminalOptions options = programOn((prefix.path / "usr/bin/mibo").string());
  options.workingDirectory = workspace;
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("H\r1\r");
  ASSERT_TRUE(run.waitForText("VARIANCE, COVARIANCE AND TREND ANALYSIS")) << run.screenText();
  // The key that leaves the help; the menu must be back before the next reply is typed.
  run.type("^");
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(Installation, InstalledMiboFindsItsPackageProgramsAndIsFoundByThem) {
  TemporaryFolder prefix;
  const fs::path log = prefix.path / "install.log";
  ASSERT_EQ(runProgram({cmakeOfTheBuild(), "--install", MIBO_BUILD_DIR, "--prefix",
                        (prefix.path / "usr").string()},
                       log),
            0)
      << contentOf(log);
  const fs::path workspace = prefix.path / "work";
  fs::create_directory(workspace);

  // The installed mibo is started by its full name, as from a menu or a desktop entry:
  // neither the build's bin folder nor the installation's is on PATH.
  TerminalOptions options = programOn((prefix.path / "usr/bin/mibo").string());
  options.workingDirectory = workspace;
  options.environment = {{"PATH", "/usr/bin:/bin"}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();

  // A real program: MISCSTAT.EXE shows its menu, and its last choice goes back.
  run.type("5");
  run.type(enterKey);
  // The wait is for a line of the program's own menu, so it shows that MISCSTAT.EXE itself was
  // started.
  ASSERT_TRUE(run.waitForText("   6.  Return to the Mibo menu")) << run.screenText();
  run.type("6");
  run.type(enterKey);
  EXPECT_TRUE(run.waitForText("   5.  Miscellaneous Statistics")) << run.screenText();
  EXPECT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();

  // Choice 1 with the installed demo's analysis of variance: the real AOVCALC.EXE writes
  // its table after the shell's header.
  for (const char* file : {"ANOVA.CTL", "ANOVA.DAT"}) {
    // The analysis runs in the workspace: it finds its control and data files there and leaves
    // ANOVA.OUT beside them.
    fs::copy_file(prefix.path / "usr/share/mibo/demo" / file, workspace / file);
  }
  run.type("1");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL");
  run.type(enterKey);
  // This question comes once the calculation has handed back, so the output file can be read from
  // here on.
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  EXPECT_NE(contentOf(workspace / "ANOVA.OUT").find("Analysis of variance, design GSW"),
            std::string::npos);
  // Each "n" answers the question already on the screen, and the wait is for the next one. The
  // first declines the display and brings up the print question, the second declines that and
  // brings up the plot offer, and the "n" after the loop declines the plot.
  for (const char* question : {"Print the output? N//", "Plot the means: Y//"}) {
    run.type("n");
    run.type(enterKey);
    ASSERT_TRUE(run.waitForText(question)) << run.screenText();
  }
  run.type("n");
  run.type(enterKey);
  EXPECT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("q");
  run.type(enterKey);
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
