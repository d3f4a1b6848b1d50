// A control file as PREPARE writes it, and the reader's word on each statement as it is given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "prepare/ControlDraft.h"
#include "prepare/EmptyControlFile.h"
#include "support/TemporaryFolder.h"

namespace mibo::prepare {
namespace {

TEST(ControlDraft, TheFileIsLineOneTheTitlesTheEndLineAndTheSection) {
  ControlDraft draft{"GS.OUT",
                     {"Two groups", ""},
                     formats::AnalysisKind::anova,
                     {"DESIGN GS", "LEVELS 2 5", "DATA GS.DAT"}};
  EXPECT_EQ(controlText(draft),
            "GS.OUT\r\nTwo groups\r\n\r\nEND OF TITLES\r\nANALYSIS ANOVA\r\nDESIGN GS\r\n"
            "LEVELS 2 5\r\nDATA GS.DAT\r\n");
  EXPECT_TRUE(draftProblems(draft).empty());
  EXPECT_EQ(draftSection(draft).levels, (std::vector<int>{2, 5}));
}

TEST(ControlDraft, OnlyTheStatementsGivenAreJudged) {
  ControlDraft draft;
  draft.kind = formats::AnalysisKind::regression;
  draft.statements = {"VARIABLES 3"};
  EXPECT_TRUE(draftProblems(draft).empty());  // DEPENDENT, STEP and DATA are still to come
  draft.statements.push_back("DEPENDENT 4");
  EXPECT_EQ(draftProblems(draft),
            (std::vector<std::string>{"column 4 is beyond the 3 values of a row"}));
  // The new statements and the new kind belong together: the draft is judged again only after both
  // are set.
  draft.statements = {"DESIGN GSW", "LEVELS 2 3"};
  draft.kind = formats::AnalysisKind::anova;
  EXPECT_EQ(
      draftProblems(draft),
      (std::vector<std::string>{"LEVELS gives 2 counts for the 3 letters of the design GSW"}));
}

TEST(ControlDraft, ATitleMayNotEndTheTitlesNorOverflowTheLine) {
  EXPECT_EQ(titleProblem("Reading speed"), "");
  // Leading blanks make the difference: END closes the titles only at the very start of a line,
  // where "ENDING" is refused too.
  EXPECT_EQ(titleProblem("  END of the study"), "");
  EXPECT_EQ(titleProblem(std::string(80, 'x')), "");
  EXPECT_NE(titleProblem("ENDING"), "");
  EXPECT_NE(titleProblem(std::string(81, 'x')), "");
}

TEST(EmptyControlFile, RemovedOnlyWhenItIsStillEmptyAndTheSameFile) {
  test::TemporaryFolder folder("mibo-prepare");
  const std::string path = (folder.path / "NEW.CTL").string();
  struct Case {
    const char* what;
    std::string written;  // into the open file
    bool replaced;        // another file put at the path meanwhile
    bool removed;
  };
  for (const Case& c : {Case{"empty", "", false, true}, Case{"written", "X.OUT\r\n", false, false},
                        Case{"another file at its name", "", true, false}}) {
    SCOPED_TRACE(c.what);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, c.written.data(), c.written.size()),
              static_cast<ssize_t>(c.written.size()));
    // Unlinking leaves the descriptor on the old file while a new one takes its name. Both are
    // empty, so size alone could not tell them apart.
    if (c.replaced) {
      ::unlink(path.c_str());
      folder.write("NEW.CTL", "");
    }
    // The descriptor must still be open here, as it is what identifies the file first created once
    // the path may lead to another.
    EXPECT_EQ(removeIfStillEmpty(fd, path), c.removed);
    EXPECT_EQ(folder.exists("NEW.CTL"), !c.removed);
    ::close(fd);
    ::unlink(path.c_str());
  }
}

}  // namespace
}  // namespace mibo::prepare
