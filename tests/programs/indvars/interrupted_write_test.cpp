// The new data file of INDVARS written under a name of its own and renamed over the target
// only when complete: a process killed halfway through the writing leaves the target as it
// was, whatever the signal, and nothing beside it but where the signal cannot be caught.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReplacedFile.h"
#include "TemporaryFolder.h"
#include "formats/ByteSink.h"
#include "regr/RunControlFile.h"

namespace mibo {
namespace {

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

TEST(InterruptedWrite, AProcessKilledHalfwayLeavesTheTargetAsItWas) {
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM}) {
    SCOPED_TRACE(signal);
    test::ScratchFolder folder;
    const std::string target = folder.file("n.dat");
    folder.write("n.dat", "the file before\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(signal, SIG_DFL);
      indvars::writeReplacing(target, [signal](formats::ByteSink& sink) {
        // More than one piece of output, so that part of it is on the disk.
        for (int row = 0; row < 20000; ++row) sink.write("1 2 3 4 5 6 7 8 9 10\r\n");
        sink.flush();
        ::raise(signal);
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(test::readFile(target), "the file before\r\n");
    if (signal != SIGKILL) {
      EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"n.dat"}) << "nothing left beside";
    }
  }
}

TEST(InterruptedWrite, TheSignalsAreAsTheyWereOnceTheFileIsReplaced) {
  test::ScratchFolder folder;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  indvars::writeReplacing(folder.file("n.dat"),
                          [](formats::ByteSink& sink) { sink.write("1 2\r\n"); });
  struct sigaction hangUp {};
  struct sigaction term {};
  ::sigaction(SIGHUP, &before, &hangUp);
  ::sigaction(SIGTERM, nullptr, &term);
  EXPECT_EQ(hangUp.sa_handler, SIG_IGN) << "an ignored signal stays ignored";
  EXPECT_EQ(term.sa_handler, SIG_DFL);
  EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"n.dat"});
}

TEST(InterruptedWrite, ATargetThatCannotBeReplacedIsToldAndNothingIsLeftBeside) {
  struct Case {
    const char* name;
    const char* target;  // in the folder
    const char* told;    // the end of the message
  };
  const Case cases[] = {
      {"a folder of that name", "n.dat", "n.dat cannot be written: Is a directory"},
      {"a folder that is not there", "none/n.dat",
       "none/n.dat cannot be written: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder folder;
    ASSERT_EQ(::mkdir(folder.file("n.dat").c_str(), 0755), 0);
    folder.write("n.dat/inside", "kept\r\n");
    const std::string target = folder.file(c.target);
    try {
      indvars::writeReplacing(target, [](formats::ByteSink& sink) { sink.write("1 2\r\n"); });
      ADD_FAILURE() << "replaced";
    } catch (const formats::WriteError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.ends_with(c.told)) << message;
    }
    EXPECT_EQ(test::readFile(folder.file("n.dat/inside")), "kept\r\n");
    EXPECT_EQ(namesIn(folder.path), std::vector<std::string>{"n.dat"}) << "nothing left beside";
  }
}

}  // namespace
}  // namespace mibo
