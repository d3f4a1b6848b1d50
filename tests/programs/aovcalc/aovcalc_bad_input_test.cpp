// Control files and data the analysis cannot take: each stops with a plain message that
// names the file and, where it lies on one, the line and the column.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

#include "AovRun.h"

namespace mibo::test {
namespace {

// Feeds the analysis control files it must refuse and checks where and how the refusal is told.
// Each row of the table becomes one test: its section is put after a fixed three-line header,
// written to a scratch folder and run, and the Problem that comes back is compared with the row's
// line, column and message part. A 0 is expected for a line or column the problem does not have.
struct BadInput {
  const char* label;
  const char* section;  // after the END line (line 3); inline rows follow DATA
  long line;
  // Counted from 1 with leading blanks included: "  x3" is reported at column 3.
  int column;
  const char* message;  // a part of the message
};

void PrintTo(const BadInput& c, std::ostream* out) {
  *out << c.label;
}

const BadInput badInputs[] = {
    {"too few rows", "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nDATA\n1\n2\n3\n", 0, 0,
     "the design needs 4 rows (the product of its levels), but the data have only 3 rows"},
    {"too many rows", "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nDATA\n1\n2\n3\n4\n5\n6\n", 12, 0,
     "the design holds 4 rows (the product of its levels), but the data have 6 rows: this row "
     "is the first one too many"},
    {"a word among the values", "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nDATA\n1\n2\n  x3\n4\n", 10,
     3, "\"x3\" is not a number (value 1)"},
    {"levels that do not match the design", "ANALYSIS ANOVA\nDESIGN GSW\nLEVELS 2 2\nDATA\n1\n", 6,
     1, "LEVELS gives 2 counts for the 3 letters of the design GSW"},
    {"a level of 1", "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 1 4\nDATA\n1\n2\n3\n4\n", 6, 8,
     "the level count of G"},
    {"two S letters", "ANALYSIS ANOVA\nDESIGN SGS\nLEVELS 2 2 2\nDATA\n1\n", 5, 10,
     "the design holds more than one S"},
    {"weights that do not sum to 0",
     "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 3 2\nCONTRAST G 1 1 -1\nDATA\n1\n", 7, 12,
     "the weights sum to 1, not to 0"},
    {"a singular covariate",
     "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 3\nCOVARIATES 1\nDATA\n"
     "1 5\n2 5\n4 5\n3 7\n5 7\n8 7\n",
     0, 0, "Singular model: Covariate 1"},
    {"a missing value",
     "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nCOVARIATES 1\nMISSING 2 0 50\nDATA\n"
     "1 5\n2 5\n4 99\n3 7\n",
     12, 3, "value 2 (Covariate 1) is outside its MISSING range"},
    {"a section of another analysis",
     "ANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\nDATA\n1 2\n", 4, 0,
     "not an analysis of variance"},
};

class AovcalcBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(AovcalcBadInput, StopsWithAPlainMessage) {
  const BadInput& c = GetParam();
  const ScratchFolder folder;
  const std::string control = folder.write(
      "BAD.CTL", std::string("BAD.OUT\nA design that cannot be analysed\nEND\n") + c.section);
  const auto run = runControlFile(control);
  // The streamed get is evaluated only on failure, when the variant holds the report, so it cannot
  // throw.
  ASSERT_TRUE(std::holds_alternative<formats::Problem>(run)) << std::get<std::string>(run);
  const formats::Problem& problem = std::get<formats::Problem>(run);
  EXPECT_TRUE(problem.file.ends_with("BAD.CTL")) << problem.file;
  EXPECT_EQ(problem.line, c.line) << formats::describe(problem);
  EXPECT_EQ(problem.column, c.column) << formats::describe(problem);
  EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
}

INSTANTIATE_TEST_SUITE_P(Cases, AovcalcBadInput, testing::ValuesIn(badInputs),
                         [](const auto& info) {
                           // GoogleTest wants unique names of letters, digits and underscores, so
                           // labels must not differ in punctuation alone.
                           std::string name = info.param.label;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace mibo::test
