/*
 * Checks the file listing from the pattern to the screen. Wildcard matching is tested by itself on
 * pairs of strings. The listing tests then fill a temporary folder, list it on a console held in
 * memory and compare the screen's rows, where names stand in columns of 16 and a line with the
 * free space follows. The last test looks at the listing before it is printed, at its order and at
 * how its text is stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "files/DirectoryListing.h"
#include "shell/FileColumns.h"

namespace mibo {
namespace {

// The whole name has to match, not a part of it. A star may stand for nothing, so two stars match
// like one, while a star and a question mark together need at least one character. One question
// mark takes a whole character, even one of two bytes.
TEST(WildcardMatch, StarIsAnyRunAndQuestionMarkAnyOneCharacterIgnoringCase) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*", "", true},
      {"*", "ANOVA.CTL", true},
      {"*.CTL", "anova.ctl", true},
      {"*.CTL", "ANOVA.CTLX", false},
      {"*.CTL", "CTL", false},
      {"A*", "anova.ctl", true},
      {"A*", "BANOVA", false},
      {"*A*", "xyzAbc", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"?.DAT", "x.dat", true},
      {"?.DAT", "xy.dat", false},
      {"?.DAT", "\xc3\xa9.dat", true},
      {"??", "a", false},
      {"**", "abc", true},
      {"*?", "", false},
      {"exact", "EXACT", true},
      {"exact", "exac", false},
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.matches);
  }
}

// Rows come back padded with blanks to the screen's width; these are cut off so that the expected
// text can end with its last visible character.
std::string trimmedRow(const Console& console, int row) {
  std::string text = rowText(console.screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Fills the text with blanks up to the width. A longer text would be cut, so callers pass a width
// that holds the name.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Accepts a blank, at least one digit and the closing words, as the amount differs between
// machines. The size is tested first, since the subtraction after it would wrap for a shorter
// text. The shortest line accepted has 13 characters: a blank, one digit and the 11 of the tail.
bool isFreeSpaceLine(const std::string& text) {
  const std::string tail = " Bytes free";
  return text.size() > tail.size() + 1 && text.front() == ' ' &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0 &&
         std::all_of(text.begin() + 1, text.end() - static_cast<long>(tail.size()),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The folder is the first member, so it is already the current folder when the constructor body
// creates the files by relative names.
struct DirectoryListingTest : ::testing::Test {
  test::WorkingFolder folder;
  Console console;
  DirectoryListingTest() {
    for (const char* name : {"b.ctl", "A.CTL", "c.dat", ".hidden.ctl"}) {
      test::writeFile(name, "x");
    }
    std::filesystem::create_directory("SUB");
    test::writeFile("SUB/x.ctl", "x");
  }
};

TEST_F(DirectoryListingTest, ListsTheMatchingNamesSortedThenTheFreeSpace) {
  listFiles(console, "*.CTL");
  EXPECT_EQ(trimmedRow(console, 1), padded("A.CTL", 16) + "b.ctl");
  EXPECT_TRUE(isFreeSpaceLine(trimmedRow(console, 2))) << trimmedRow(console, 2);
  // One row of names and one of free space were printed, so the cursor waits at the start of row
  // 3.
  EXPECT_EQ(console.screen.row, 3);
  EXPECT_EQ(console.screen.column, 1);
}

TEST_F(DirectoryListingTest, EveryNameWithDirectoriesMarked) {
  // An empty pattern means every name, and so does the form with a point, which here also lists
  // SUB although that has no point in its name.
  for (const char* pattern : {"", "*", "*.*", "C:*"}) {
    SCOPED_TRACE(pattern);
    Console fresh;
    listFiles(fresh, pattern);
    EXPECT_EQ(trimmedRow(fresh, 1),
              padded("A.CTL", 16) + padded("b.ctl", 16) + padded("c.dat", 16) + "SUB<DIR>");
  }
}

TEST_F(DirectoryListingTest, NamesBeginningWithAPointOnlyWhenThePatternDoes) {
  listFiles(console, ".h*");
  EXPECT_EQ(trimmedRow(console, 1), ".hidden.ctl");
}

TEST_F(DirectoryListingTest, ThePatternMayNameADriveAndADirectory) {
  const std::string absolute = folder.path.string();
  std::string backslashed = absolute;
  std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
  // The last pattern ends with a slash and so names just a folder, which lists everything in it.
  // The second finds SUB although it is written in small letters.
  for (const std::string& pattern : {std::string("SUB\\*.CTL"), std::string("C:sub/*.ctl"),
                                     "C:" + backslashed + "\\SUB\\*.CTL", absolute + "/SUB/"}) {
    SCOPED_TRACE(pattern);
    Console fresh;
    listFiles(fresh, pattern);
    EXPECT_EQ(trimmedRow(fresh, 1), "x.ctl");
    EXPECT_TRUE(isFreeSpaceLine(trimmedRow(fresh, 2)));
  }
}

TEST_F(DirectoryListingTest, FailsWhenNothingMatchesOrTheDirectoryIsMissing) {
  EXPECT_THROW(listFiles(console, "*.XYZ"), Failure);
  EXPECT_THROW(listFiles(console, "NONE\\*.CTL"), Failure);
  EXPECT_THROW(listFiles(console, std::string("a\0b", 3)), Failure);
  // The failure has to come before anything is printed, so the screen stays empty.
  EXPECT_EQ(trimmedRow(console, 1), "");
}

TEST_F(DirectoryListingTest, ColumnsOfSixteenFiveToARowLongNamesTakeMore) {
  std::filesystem::create_directory("MANY");
  // The name is 69 characters long, more than the 64 of four columns, so it takes all five, or 80.
  // One column of row 3 is already used by NA, so the name moves to row 4.
  const std::string longName = "NB" + std::string(67, '-');  // five columns: a row of its own
  for (const char* name : {"N1", "N2", "N3", "N4", "N5", "N6", "N7-A-NAME-OF-20-CHAR", "N8", "N9",
                           "NA", longName.c_str()}) {
    test::writeFile(std::filesystem::path("MANY") / name, "x");
  }
  listFiles(console, "MANY/*");
  EXPECT_EQ(trimmedRow(console, 1),
            padded("N1", 16) + padded("N2", 16) + padded("N3", 16) + padded("N4", 16) + "N5");
  // The name of 20 characters does not fit in 16 and takes two columns, so this row is full with
  // four names.
  EXPECT_EQ(trimmedRow(console, 2),
            padded("N6", 16) + padded("N7-A-NAME-OF-20-CHAR", 32) + padded("N8", 16) + "N9");
  EXPECT_EQ(trimmedRow(console, 3), "NA");
  EXPECT_EQ(trimmedRow(console, 4), longName);
  EXPECT_TRUE(isFreeSpaceLine(trimmedRow(console, 5)));
}

// The names lie in the listing's one text, sorted case-blind (names that fold alike in byte
// order), symbolic links listed by what they point to, a line feed in a name shown as its
// glyph.
TEST_F(DirectoryListingTest, NamesInOneTextSortedCaseBlind) {
  std::filesystem::create_directory("ORDER");
  for (const char* name : {"b", "B", "a_", "A", "aa", "Ab", "\xc3\xa9", "n\nl"}) {
    test::writeFile(std::filesystem::path("ORDER") / name, "x");
  }
  std::filesystem::create_directory("ORDER/Dir");
  std::filesystem::create_symlink("b", "ORDER/linked");
  std::filesystem::create_symlink("Dir", "ORDER/to-dir");
  std::filesystem::create_symlink("nowhere", "ORDER/dangling");
  const FileListing listing = matchingFiles("ORDER/*");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < listing.names.size(); ++i) names.emplace_back(listedName(listing, i));
  // The underscore sorts after the b of Ab, which shows that names are compared in capitals: it
  // lies after the capital letters and before the small ones. The link whose target does not exist
  // is left out.
  const std::vector<std::string> expected{
      "A",           "aa",      "Ab", "a_", "B", "b", "Dir<DIR>", "linked", "n\xe2\x97\x99l",
      "to-dir<DIR>", "\xc3\xa9"};
  EXPECT_EQ(names, expected);
  // Every name as the folder gave it, then the shown forms that differ (two directories and
  // the name with a line feed).
  std::size_t namesSize = 0;
  for (const char* name :
       {"b", "B", "a_", "A", "aa", "Ab", "\xc3\xa9", "n\nl", "Dir", "linked", "to-dir"})
    namesSize += std::string_view(name).size();
  // The eleven names take 29 bytes and the three differing forms 24, so the text has 53, with no
  // separators between them. A name shown as it is must not be stored twice.
  EXPECT_EQ(listing.text.size(),
            namesSize + std::string_view("Dir<DIR>to-dir<DIR>n\xe2\x97\x99l").size());
}

}  // namespace
}  // namespace mibo
