// Two typed names that denote one file, however they are spelled.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TemporaryFolder.h"
#include "files/Channels.h"
#include "files/SameFile.h"

namespace mibo::test {
namespace {

TEST(SameFile, TellsOneFileUnderEverySpellingFromAnother) {
  WorkingFolder folder;
  std::filesystem::create_directory("data");
  writeFile("data/SURVEY.DAT", "1 2\r\n");
  writeFile("data/OTHER.DAT", "3 4\r\n");
  std::filesystem::create_hard_link("data/SURVEY.DAT", "HARD.DAT");
  std::filesystem::create_symlink("data/SURVEY.DAT", "SOFT.DAT");
  std::filesystem::create_directory_symlink("data", "LINKED");
  ChannelTable table;

  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"data/SURVEY.DAT", "data/SURVEY.DAT", true},
      {"data/SURVEY.DAT", "DATA\\survey.dat", true},
      {"data/SURVEY.DAT", "C:data\\SURVEY.DAT", true},
      {"data/SURVEY.DAT", "./data/../data/SURVEY.DAT", true},
      {"data/SURVEY.DAT", (folder.path / "data/SURVEY.DAT").string(), true},
      {"data/SURVEY.DAT", "HARD.DAT", true},
      {"data/SURVEY.DAT", "soft.dat", true},
      {"data/SURVEY.DAT", "data/OTHER.DAT", false},
      {"data/SURVEY.DAT", "SURVEY.DAT", false},  // not there: another file once created
      {"NEW.OUT", "new.out", true},              // neither there: one file once created
      {"NEW.OUT", "NEW2.OUT", false},
      {"NEW.OUT", "./new.out", true},
      {"NEW.OUT", (folder.path / "new.out").string(), true},
      {"NEW.OUT", "NOFOLDER/../NEW.OUT", true},  // the part not there taken as written
      {"data/NEW.OUT", "LINKED/new.out", true},  // the part there resolved
      {"data/NEW.OUT", "LINKED/../data/NEW.OUT", true},
      {"data/NEW.OUT", "NEW.OUT", false},
      {"NOFOLDER/NEW.OUT", "nofolder\\new.out", true},
      {"NUL", "NUL", false},  // devices are no files
      {"PRN:", "prn", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameFile(table, c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(sameFile(table, c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace mibo::test
