// The check of a control file: each problem with its file and line, in the order of the file;
// a good file has none.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prepare/ControlCheck.h"

namespace mibo::prepare {
namespace {

// Runs the check on control files held as strings and compares the problems it lists, worded by
// describe, with the text expected. problemsOf wraps the control text in a line source called
// TEST.CTL and hands the check an opener that looks data files up in a map instead of on disk.
// Rows may follow DATA in the control file or stand in a data file it names, and the cases cover
// both. The last test calls outputTargetProblem directly, where an empty string means a usable
// name.
std::vector<std::string> problemsOf(const std::string& control,
                                    const std::map<std::string, std::string>& dataFiles = {}) {
  formats::StringLineSource source(control, "TEST.CTL");
  const DataOpener open = [&](const std::string& name) -> std::unique_ptr<formats::LineSource> {
    const auto found = dataFiles.find(name);
    // A null source tells the check that the file cannot be read; the NOWHERE.DAT case rests on
    // this.
    if (found == dataFiles.end()) return nullptr;
    return std::make_unique<formats::StringLineSource>(found->second, name);
  };
  std::vector<std::string> described;
  for (const formats::Problem& problem : checkControlFile(source, open)) {
    described.push_back(formats::describe(problem));
  }
  return described;
}

// Line 1 to END, then "ANALYSIS ANOVA" on line 4.
constexpr std::string_view head = "GS.OUT\r\nTwo groups\r\nEND OF TITLES\r\n";

struct Case {
  const char* what;
  std::string control;
  std::vector<std::string> problems;
};

TEST(ControlCheck, EachProblemIsToldWithItsLine) {
  const std::string groups = std::string(head) + "ANALYSIS ANOVA\r\nDESIGN GS\r\nLEVELS 2 2\r\n";
  const Case cases[] = {
      {"no END line",
       "GS.OUT\r\nTwo groups\r\nANALYSIS ANOVA\r\n",
       {"TEST.CTL, line 3: the control file ends before its END line"}},
      {"an empty file",
       "",
       {"TEST.CTL, line 1: the control file is empty: line 1 names the output"}},
      {"line 1 empty",
       "\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN GS\r\nLEVELS 2 2\r\nDATA\r\n1\r\n2\r\n3\r\n4\r\n",
       {"TEST.CTL, line 1: line 1 is empty: it names the output, a file or a device (PRN, NUL, "
        "CON)"}},
      {"an unknown keyword",
       groups + "COLOUR red\r\nDATA\r\n1\r\n2\r\n3\r\n4\r\n",
       {"TEST.CTL, line 7, column 1: \"COLOUR\" is not a keyword of the analysis section"}},
      {"too few rows for the design",
       groups + "DATA\r\n1\r\n2\r\n\r\n3\r\n",
       {"TEST.CTL, line 11: the data end after 3 rows: the design GS with levels 2 2 needs 4 "
        "rows"}},
      {"more rows than the design",
       groups + "DATA\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",
       {"TEST.CTL, line 12: the design GS with levels 2 2 needs 4 rows: the data go on here"}},
      {"design letters and levels that differ in number",
       std::string(head) + "ANALYSIS ANOVA\r\nDESIGN GSW\r\nLEVELS 2 3\r\nDATA\r\n1\r\n",
       {"TEST.CTL, line 6, column 1: LEVELS gives 2 counts for the 3 letters of the design GSW"}},
      {"several problems, in the order of the file",
       "\r\nEND\r\nANALYSIS ANOVA\r\n  FACTORS 2\r\nDESIGN GS\r\nLEVELS 2\r\nDATA\r\n",
       {"TEST.CTL, line 1: line 1 is empty: it names the output, a file or a device (PRN, NUL, "
        "CON)",
        "TEST.CTL, line 4, column 3: \"FACTORS\" is not a keyword of the analysis section",
        "TEST.CTL, line 6, column 1: LEVELS gives 1 counts for the 2 letters of the design GS"}},
      {"a row that is not a row",
       groups + "DATA\r\n1\r\n2 3\r\n3\r\nx\r\n",
       {"TEST.CTL, line 9, column 3: the row has more than the 1 value expected (value 2)",
        "TEST.CTL, line 11, column 1: \"x\" is not a number (value 1)",
        "TEST.CTL, line 11: the data end after 2 rows: the design GS with levels 2 2 needs 4 "
        "rows"}},
      {"a data file that cannot be read",
       groups + "DATA NOWHERE.DAT\r\n",
       {"NOWHERE.DAT: the data file named by DATA cannot be read"}},
      {"a data file that does not fit",
       groups + "DATA GS.DAT\r\n",
       {"GS.DAT, line 2: the data end after 2 rows: the design GS with levels 2 2 needs 4 rows"}},
      {"a regression without rows",
       std::string(head) +
           "ANALYSIS REGRESSION\r\nVARIABLES 2\r\nDEPENDENT 1\r\nSTEP 2\r\nDATA\r\n",
       {"TEST.CTL: the data file holds no rows"}},
  };
  const std::map<std::string, std::string> dataFiles = {{"GS.DAT", "1\r\n2\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole lists are compared, so an extra problem, a lacking one or another order fails the
    // case.
    EXPECT_EQ(problemsOf(c.control, dataFiles), c.problems);
  }
}

TEST(ControlCheck, AGoodFileHasNoProblems) {
  const std::string groups = std::string(head) +
                             "ANALYSIS ANOVA\r\n* two groups of two\r\nDESIGN GS\r\nLEVELS 2 2\r\n"
                             "MISSING 1 0 100\r\n";
  EXPECT_TRUE(problemsOf(groups + "DATA\r\n1\r\n2\r\n3\r\n-9\r\n").empty());
  // SKIP 1 passes over "scores", the blank line is no row, and the last row needs no line end.
  EXPECT_TRUE(problemsOf(groups + "SKIP 1\r\nDATA GS.DAT\r\n",
                         {{"GS.DAT", "scores\r\n1\r\n2\r\n\r\n3\r\n4"}})
                  .empty());
  EXPECT_TRUE(problemsOf("PRN\r\nEND\r\nANALYSIS REGRESSION\r\nVARIABLES 3\r\nNAMES y a b\r\n"
                         "DEPENDENT y\r\nSTEP a\r\nSTEP b\r\nDATA\r\n1 2 3\n4 5 6\n")
                  .empty());
}

TEST(ControlCheck, ReadingStopsAfterTheListedRowProblems) {
  std::string control = std::string(head) +
                        "ANALYSIS REGRESSION\r\nVARIABLES 2\r\nDEPENDENT 1\r\n"
                        "STEP 2\r\nDATA\r\n";
  for (int row = 0; row < 30; ++row) control += "1\r\n";
  // Each of the 30 rows has one value where two are expected, yet the list stops at its limit,
  // with no further entry about the end of the data.
  EXPECT_EQ(problemsOf(control).size(), listedRowProblems);
}

TEST(ControlCheck, LineOneMustBeAUsableName) {
  EXPECT_EQ(outputTargetProblem("ANOVA.OUT"), "");
  EXPECT_EQ(outputTargetProblem("PRN"), "");
  EXPECT_NE(outputTargetProblem("   "), "");
  // The length 3 keeps the zero byte inside the string; built from the literal alone it would end
  // after A.
  EXPECT_NE(outputTargetProblem(std::string("A\0B", 3)), "");
}

}  // namespace
}  // namespace mibo::prepare
