// The new data file of INDVARS written under a name of its own and renamed over the target
// only when complete: a process killed halfway through the writing leaves the target as it
// was, whatever the signal.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ReplacedFile.h"
#include "formats/ByteSink.h"
#include "regr/RunControlFile.h"

namespace mibo {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(InterruptedWrite, AProcessKilledHalfwayLeavesTheTargetAsItWas) {
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP, SIGINT}) {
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
    EXPECT_EQ(contents(target), "the file before\r\n");
  }
}

}  // namespace
}  // namespace mibo
