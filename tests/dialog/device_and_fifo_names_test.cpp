// Names that denote something other than a file, typed where a file is read: the shell
// reports the file as missing at once instead of waiting on it or reading without end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "dialog/launch_helpers.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

struct SpecialFile {
  std::string_view name;
  std::string_view typed;
};

constexpr SpecialFile specialFiles[] = {
    {"a FIFO", "PIPE.CTL"},
    {"an endless device", "/dev/zero"},
    {"a terminal", "/dev/tty"},
    {"a folder", "."},
};

TEST(SpecialFiles, AreReportedAsMissingControlFiles) {
  for (const SpecialFile& special : specialFiles) {
    SCOPED_TRACE(std::string(special.name));
    DialogRun run;
    ASSERT_EQ(::mkfifo((run.folder / "PIPE.CTL").c_str(), 0600), 0);
    run.run("1\r" + std::string(special.typed) + "\r");
    EXPECT_TRUE(showsRows(run, {"Error.  The control file is not in the current directory.", "",
                                "Press any key to continue"}));
    EXPECT_FALSE(run.handedOff());
  }
}

TEST(SpecialFiles, AFifoThatNothingReadsIsNotAValidNewControlFile) {
  DialogRun run;
  ASSERT_EQ(::mkfifo((run.folder / "PIPE.CTL").c_str(), 0600), 0);
  run.run("6\rPIPE.CTL\r");
  EXPECT_TRUE(
      showsRows(run, {"    That is not a valid file name.", "", "Press any key to continue"}));
  EXPECT_FALSE(run.handedOff());
}

// A FIFO whose reader stops taking lines would hold the shell up for ever: it is no place
// to write to, even while something reads it.
TEST(SpecialFiles, AFifoWithAReaderIsNotAValidNewControlFile) {
  DialogRun run;
  const std::string fifo = (run.folder / "PIPE.CTL").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  run.run("6\rPIPE.CTL\r");
  EXPECT_TRUE(
      showsRows(run, {"    That is not a valid file name.", "", "Press any key to continue"}));
  EXPECT_FALSE(run.handedOff());
  ::close(reader);
}

}  // namespace
}  // namespace mibo::test
