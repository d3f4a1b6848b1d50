/*
 * Tests the reader of reference figures, then the fixtures themselves. The first tests feed text
 * through parse and look figures up by key, where a stored NA gives an empty optional and an
 * absent key throws. The later ones walk MIBO_REFERENCE_DIR, so they depend on the files on disk:
 * every .expected file must load, and every .ctl file must name data beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceFixture.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// The name given here becomes the prefix of error messages, so the texts expected below start with
// case.expected and the line number.
ReferenceFigures parse(const std::string& text) {
  std::istringstream in(text);
  return parseReferenceFigures(in, "case.expected");
}

TEST(ReferenceFixture, ReadsNumbersAndNa) {
  const auto figures = parse(
      "step2.coef.x3.se 0.197125188450218\n"
      "total.pearson.p 2.42061686079517e-11\n"
      "source.S(G).f NA\n"
      "stratum.between.df 5\n"
      "desc.x.mean 100000000.082\n"
      "effect.k3.cat3.code1 -1\n");
  ASSERT_EQ(figures.size(), 6u);
  // Exact equality is meant: the figure must read to the same double as the literal, with no
  // tolerance.
  EXPECT_EQ(referenceFigure(figures, "step2.coef.x3.se"), 0.197125188450218);
  EXPECT_EQ(referenceFigure(figures, "total.pearson.p"), 2.42061686079517e-11);
  EXPECT_FALSE(referenceFigure(figures, "source.S(G).f").has_value());
  EXPECT_EQ(referenceFigure(figures, "stratum.between.df"), 5.0);
  EXPECT_EQ(referenceFigure(figures, "desc.x.mean"), 100000000.082);
  EXPECT_EQ(referenceFigure(figures, "effect.k3.cat3.code1"), -1.0);
}

TEST(ReferenceFixture, ReadsCrLfLinesAndAnEmptyFile) {
  const auto figures = parse("a.b 1.5\r\nc NA\r\n");
  EXPECT_EQ(referenceFigure(figures, "a.b"), 1.5);
  EXPECT_FALSE(referenceFigure(figures, "c").has_value());
  EXPECT_TRUE(parse("").empty());
}

TEST(ReferenceFixture, AKeyNotHeldIsAnErrorNotNa) {
  const auto figures = parse("total.n 62\n");
  EXPECT_THROW(referenceFigure(figures, "total.m"), std::out_of_range);
}

struct BadFixture {
  const char* text;
  const char* message;
};

TEST(ReferenceFixture, BadLinesAreErrorsNamingTheLine) {
  const BadFixture cases[] = {
      {"a 1\nb\n", "case.expected:2: expected \"key value\""},
      {"a 1\nb \n", "case.expected:2: expected \"key value\""},
      {" 1\n", "case.expected:1: expected \"key value\""},
      {"a 1\n\nb 2\n", "case.expected:2: empty line"},
      {"a one\n", "case.expected:1: not a number: \"one\""},
      {"a 1.5x\n", "case.expected:1: not a number: \"1.5x\""},
      {"a na\n", "case.expected:1: not a number: \"na\""},
      {"a 1 2\n", "case.expected:1: more than one value"},
      {"a\t1\n", "case.expected:1: expected \"key value\""},
      {"a 1\nb 2\na 3\n", "case.expected:3: key given twice: a"},
  };
  for (const auto& c : cases) {
    try {
      parse(c.text);
      // Reached only when parse accepts the bad text; without it such a case would pass unnoticed.
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const std::runtime_error& e) {
      // Compares characters; EXPECT_EQ on two C strings would compare pointers.
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(ReferenceFixture, AFileThatCannotBeReadIsAnError) {
  EXPECT_THROW(readReferenceFigures(std::string(MIBO_REFERENCE_DIR) + "/no-such.expected"),
               std::runtime_error);
}

std::vector<fs::path> filesEndingIn(const std::string& extension) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(MIBO_REFERENCE_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// Every kept fixture reads, holds figures, and has its data file beside it; every area has
// its fixtures.
TEST(ReferenceFixture, EveryKeptFixtureReadsAndHasItsData) {
  const auto fixtures = filesEndingIn(".expected");
  std::set<std::string> areas;
  for (const auto& path : fixtures) {
    SCOPED_TRACE(path.string());
    ReferenceFigures figures;
    ASSERT_NO_THROW(figures = readReferenceFigures(path.string()));
    EXPECT_FALSE(figures.empty());
    areas.insert(path.parent_path().filename().string());
    fs::path data = path;
    data.replace_extension(".dat");
    // The coding tables alone are figures of no data.
    if (path.stem() != "tables") {
      EXPECT_TRUE(fs::exists(data));
    }
  }
  // The set is compared whole, so a new area folder fails here until its name is added, and a
  // search that finds nothing fails too.
  EXPECT_EQ(areas, (std::set<std::string>{"aovcalc", "conting", "indvars", "miscstat", "regr",
                                          "scatter"}));
}

// Every control file names a data file that is there, beside it.
TEST(ReferenceFixture, EveryControlFileNamesItsDataFile) {
  for (const auto& path : filesEndingIn(".ctl")) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path);
    std::string line;
    std::string dataName;
    while (std::getline(in, line)) {
      if (line.rfind("DATA ", 0) == 0) dataName = line.substr(5);
    }
    // Without this stop an empty name would join to the folder itself, which exists, and the check
    // below would pass.
    ASSERT_FALSE(dataName.empty());
    EXPECT_TRUE(fs::exists(path.parent_path() / dataName));
  }
}

}  // namespace
}  // namespace mibo::test
