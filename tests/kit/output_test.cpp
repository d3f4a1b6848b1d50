/*
 * Tests how a kit session takes its output: opened by name, asked for at the keyboard, or picked
 * up from descriptors that are already open. The tests drive a scripted KitSession and compare its
 * output state, its screen rows and the bytes that arrive in the file or pipe. An output is closed
 * before its contents are read back, and written lines are expected to end in CR LF.
 */
#include "kit/Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "KitSession.h"
#include "TemporaryFolder.h"

namespace mibo::test {
namespace {

TEST(KitOutput, OpenedByATypedNameAFileIsToReviewADeviceIsNot) {
  struct Case {
    const char* name;
    bool reviewable;
  };
  for (const Case c : {Case{"report.out", true}, Case{"NUL", false}, Case{"nul:", false}}) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder;
    KitSession run;
    ASSERT_TRUE(kit::openOutput(run.session, c.name));
    kit::outputLine(run.session, "line");
    kit::closeOutput(run.session);
    // Name and reviewable are read after closeOutput, so closing must clear the open flag but
    // leave these two standing.
    EXPECT_EQ(run.session.output.name, c.name);
    EXPECT_EQ(run.session.output.reviewable, c.reviewable);
    EXPECT_FALSE(run.session.output.open);
    if (c.reviewable) {
      EXPECT_EQ(folder.read(c.name), "line\r\n");
    }
  }
}

TEST(KitOutput, TheDataFileOrANameThatCannotBeWrittenIsAskedAgain) {
  WorkingFolder folder;
  folder.write("data.txt", "1\r\n2\r\n");
  // Four replies: the data file in other letter case, a path in a folder that does not exist, an
  // empty line, and a usable name.
  KitSession run("DATA.TXT\rno/such/folder/x\r\rsums.out\r");
  kit::askOutput(run.session, "     Output file/device: ", "data.txt");
  EXPECT_EQ(run.session.output.name, "sums.out");
  EXPECT_EQ(folder.read("data.txt"), "1\r\n2\r\n") << "the data file is not emptied";
  const Screen& screen = run.session.console.screen;
  // Enter ends the row of a reply, so the prompts stand on rows 1 and 3 and the complaints under
  // them on rows 2 and 4.
  EXPECT_EQ(rowText(screen, 2).substr(0, 46), "     DATA.TXT is the data file: give another n");
  EXPECT_EQ(rowText(screen, 4).substr(0, 46), "     no/such/folder/x cannot be written: give ");
  kit::closeOutput(run.session);
}

// Puts `fd` on descriptor `target`, as the shell leaves a channel, and closes `fd`.
void handOn(int fd, int target) {
  // dup2 shares the file offset, so a position set with lseek beforehand also holds on `target`.
  ASSERT_EQ(::dup2(fd, target), target);
  ::close(fd);
}

TEST(KitOutput, ChannelsTheShellLeftGoOnWhereTheyStand) {
  WorkingFolder folder;
  folder.write("ANOVA.CTL", "OUT\r\nEND\r\n12\r\n14\r\n");
  folder.write("ANOVA.OUT", "header\r\n");
  const int control = ::open("ANOVA.CTL", O_RDONLY);
  ::lseek(control, 10, SEEK_SET);
  handOn(control, 101);
  // Opened without O_TRUNC and moved past the 8 bytes of the header line, which must survive.
  const int output = ::open("ANOVA.OUT", O_WRONLY);
  ::lseek(output, 8, SEEK_SET);
  handOn(output, 103);

  KitSession run;
  run.session.block.outputName = "ANOVA.OUT";
  kit::adoptChannels(run.session);
  EXPECT_TRUE(run.session.output.open);
  EXPECT_TRUE(run.session.output.reviewable);
  EXPECT_EQ(run.session.output.name, "ANOVA.OUT");
  EXPECT_EQ(readLine(run.session.channels, 1), "12");
  kit::outputLine(run.session, "Means");
  EXPECT_FALSE(isOpen(run.session.channels, 2));
  closeChannels(run.session.channels, {1, kit::outputChannel});
  EXPECT_EQ(folder.read("ANOVA.OUT"), "header\r\nMeans\r\n");
  EXPECT_EQ(::fcntl(101, F_GETFD), -1) << "closed with its channel";

  // A pipe (to the printer) is an output, but nothing to review afterwards.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // handOn closes fds[1], so descriptor 103 becomes the write end.
  handOn(fds[1], 103);
  KitSession printing;
  printing.session.block.outputName = "PRN";
  kit::adoptChannels(printing.session);
  EXPECT_TRUE(printing.session.output.open);
  EXPECT_FALSE(printing.session.output.reviewable);
  kit::outputLine(printing.session, "Means");
  kit::closeOutput(printing.session);
  char got[16] = {};
  // Five letters and CR LF make 7 bytes; the zeroed rest of `got` ends the string for the next
  // check.
  EXPECT_EQ(::read(fds[0], got, sizeof got), 7);
  EXPECT_STREQ(got, "Means\r\n");
  ::close(fds[0]);
}

}  // namespace
}  // namespace mibo::test
