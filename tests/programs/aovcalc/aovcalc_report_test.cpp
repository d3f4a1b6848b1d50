// The report's form on the demo's control files: lines of at most 80 columns ending in
// CR LF, no trailing blanks, never "nan" or "inf", a page break before the means and before
// the analysis table, and the parts each design asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "AovRun.h"

namespace mibo::test {
namespace {

struct DemoCase {
  const char* control;
  std::vector<std::string> parts;  // texts the report holds
};

void PrintTo(const DemoCase& c, std::ostream* out) {
  *out << c.control;
}

const DemoCase demoCases[] = {
    {"ANOVA.CTL",
     {"Analysis of variance, design GSW, 60 rows", "Dependent variable: words", "Contrasts on G: 2",
      "Between subjects, error S(G)", "Within subjects, error WS(G)", "  G contrast 1",
      "  G contrast 2", "  W linear", "  W quadratic", "  W cubic", "  W order 4", "  GW linear",
      "Means by GW"}},
    {"ANCOVA.CTL",
     {"Analysis of variance, design GS, 18 rows", "Covariates: pretest", "pretest",
      "Regression on the covariates within S(G)", "Adjusted means by G", "R squared",
      "Residual SD"}},
};

class AovcalcReport : public testing::TestWithParam<DemoCase> {};

TEST_P(AovcalcReport, KeepsTheFormOfAReport) {
  const DemoCase& c = GetParam();
  const auto run = runControlFile(std::string(MIBO_SOURCE_DIR) + "/demo/" + c.control);
  ASSERT_TRUE(std::holds_alternative<std::string>(run))
      << formats::describe(std::get<formats::Problem>(run));
  const std::string& text = std::get<std::string>(run);
  const auto lines = reportLines(text);
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: " << line;
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
  for (const auto& part : c.parts) {
    EXPECT_NE(text.find(part), std::string::npos) << "no \"" << part << "\" in\n" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, AovcalcReport, testing::ValuesIn(demoCases));

// Five factors without S: the means of all five letters still fit 80 columns.
TEST(AovcalcReport, FiveFactorsWithoutSubjectsKeepTheMeansTableTo80Columns) {
  ScratchFolder folder;
  std::string rows;
  for (int i = 0; i < 32; ++i) rows += std::to_string((i * 7) % 11) + "\r\n";
  const std::string control =
      folder.write("FIVE.CTL",
                   "FIVE.OUT\r\nFive factors\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN ABCDE\r\n"
                   "LEVELS 2 2 2 2 2\r\nDATA\r\n" +
                       rows);
  const auto run = runControlFile(control);
  ASSERT_TRUE(std::holds_alternative<std::string>(run))
      << formats::describe(std::get<formats::Problem>(run));
  const std::string& text = std::get<std::string>(run);
  for (const auto& line : reportLines(text)) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(text.find("Means by ABCDE"), std::string::npos) << text;
}

// Data without error: every pupil of a group differs from the other by the same amount in
// each session, so the error of the within part is 0. Its F and p are undefined, told in
// their columns and in a note, and the table keeps its 80 columns.
TEST(AovcalcReport, AnErrorMeanSquareOfZeroLeavesFAndPUndefinedInTheirColumns) {
  ScratchFolder folder;
  const std::string control = folder.write(
      "EXACT.CTL",
      "EXACT.OUT\r\nNo error within\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN GSW\r\nLEVELS 2 2 3\r\n"
      "DATA\r\n10\r\n20\r\n30\r\n12\r\n22\r\n32\r\n30\r\n20\r\n10\r\n32\r\n22\r\n12\r\n");
  const auto run = runControlFile(control);
  ASSERT_TRUE(std::holds_alternative<std::string>(run))
      << formats::describe(std::get<formats::Problem>(run));
  const std::string& text = std::get<std::string>(run);
  bool undefinedRow = false;
  for (const auto& line : reportLines(text)) {
    EXPECT_LE(line.size(), 80u) << line;
    const auto words = wordsOf(line);
    if (words.size() >= 3 && words[0] == "W" &&
        words[words.size() - 2] == std::string("undefined") && words.back() == "undefined") {
      undefinedRow = true;
    }
  }
  EXPECT_TRUE(undefinedRow) << text;
  EXPECT_NE(text.find("The F of W is undefined: its error mean square is 0"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace mibo::test
