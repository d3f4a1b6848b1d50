// The output where the system refuses its writes (a full disk, a file-size limit, an error of
// the device): the program is told which file and why, the run ends with that message on the
// screen, nothing more is tried on the output, and its descriptor is closed.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "KitSession.h"
#include "TemporaryFolder.h"
#include "kit/Ending.h"
#include "kit/FileError.h"
#include "kit/Output.h"

namespace mibo::test {
namespace {

// Real calls, but every write fails with `error` once `writesLeft` writes have gone through.
class FailingWrites : public SystemCalls {
 public:
  int error = ENOSPC;
  int writesLeft = 0;
  int writesTried = 0;
  ssize_t write(int fd, const void* buffer, size_t count) override {
    ++writesTried;
    if (writesLeft-- > 0) return SystemCalls::write(fd, buffer, count);
    errno = error;
    return -1;
  }
};

TEST(KitOutputFaults, AWriteRefusedNamesTheOutputAndTheReasonAndClosesIt) {
  struct Case {
    int error;
    int writesLeft;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {ENOSPC, 0, "No space left on device"},
      {EFBIG, 2, "File too large"},
      {EIO, 1, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    WorkingFolder folder;
    KitSession run;
    FailingWrites system;
    system.error = c.error;
    system.writesLeft = c.writesLeft;
    run.session.channels.system = &system;
    ASSERT_TRUE(kit::openOutput(run.session, "report.out"));
    const int fd = run.session.channels.channels[kit::outputChannel].fd;
    try {
      for (int line = 0; line < 10; ++line) kit::outputLine(run.session, "a line");
      ADD_FAILURE() << "every line written";
    } catch (const kit::FileError& error) {
      EXPECT_EQ(error.file, "report.out");
      EXPECT_EQ(error.problem, std::string("The output could not be written: ") + c.reason +
                                   ". It stops after what was written before.");
    }
    EXPECT_FALSE(run.session.output.open);
    EXPECT_FALSE(run.session.output.reviewable) << "a cut output is not offered for review";
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "the output's descriptor is closed";
    const int tried = system.writesTried;
    kit::outputLine(run.session, "after");
    EXPECT_EQ(system.writesTried, tried) << "nothing more is tried";
    // The lines that went through are in the file, whole.
    std::string written;
    for (int line = 0; line < c.writesLeft; ++line) written += "a line\r\n";
    EXPECT_EQ(folder.read("report.out"), written);
  }
}

TEST(KitOutputFaults, ARunWhoseOutputFailsEndsWithTheMessageOnTheScreen) {
  WorkingFolder folder;
  KitSession run("k");
  FailingWrites system;
  system.error = ENOSPC;
  run.session.channels.system = &system;
  ASSERT_TRUE(kit::openOutput(run.session, "report.out"));
  const kit::Ending ending = kit::runReported(run.session, [](kit::Session& session) {
    for (int line = 0; line < 10; ++line) kit::outputLine(session, "a line");
  });
  EXPECT_EQ(ending, kit::Ending::done);
  const Screen& screen = run.session.console.screen;
  std::string text;
  for (int row = 1; row <= 25; ++row) text += rowText(screen, row) + "\n";
  EXPECT_NE(text.find("Error in report.out:"), std::string::npos) << text;
  EXPECT_NE(text.find("The output could not be written: No space left on device."),
            std::string::npos)
      << text;
  EXPECT_EQ(kit::handBackBlock(run.session, ending).outputName, "");
}

}  // namespace
}  // namespace mibo::test
