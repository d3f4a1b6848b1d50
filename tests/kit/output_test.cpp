#include "kit/Output.h"

#include <gtest/gtest.h>

#include <string>

#include "KitSession.h"
#include "unit/ScratchFolder.h"

namespace mibo::test {
namespace {

TEST(KitOutput, OpenedByATypedNameAFileIsToReviewADeviceIsNot) {
  struct Case {
    const char* name;
    bool reviewable;
  };
  for (const Case c : {Case{"report.out", true}, Case{"NUL", false}, Case{"nul:", false}}) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    KitSession run;
    ASSERT_TRUE(kit::openOutput(run.session, c.name));
    kit::outputLine(run.session, "line");
    kit::closeOutput(run.session);
    EXPECT_EQ(run.session.output.name, c.name);
    EXPECT_EQ(run.session.output.reviewable, c.reviewable);
    EXPECT_FALSE(run.session.output.open);
    if (c.reviewable) {
      EXPECT_EQ(folder.read(c.name), "line\r\n");
    }
  }
}

TEST(KitOutput, TheDataFileOrANameThatCannotBeWrittenIsAskedAgain) {
  ScratchFolder folder;
  folder.write("data.txt", "1\r\n2\r\n");
  KitSession run("DATA.TXT\rno/such/folder/x\r\rsums.out\r");
  kit::askOutput(run.session, "     Output file/device: ", "data.txt");
  EXPECT_EQ(run.session.output.name, "sums.out");
  EXPECT_EQ(folder.read("data.txt"), "1\r\n2\r\n") << "the data file is not emptied";
  const Screen& screen = run.session.console.screen;
  EXPECT_EQ(rowText(screen, 2).substr(0, 46), "     DATA.TXT is the data file: give another n");
  EXPECT_EQ(rowText(screen, 4).substr(0, 46), "     no/such/folder/x cannot be written: give ");
  kit::closeOutput(run.session);
}

}  // namespace
}  // namespace mibo::test
