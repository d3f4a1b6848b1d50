/*
 * Checks readControlSection, which turns the statements from ANALYSIS onward into a ControlSection
 * and a list of problems. Wrong input is listed with its line and column instead of being thrown,
 * so one reading can report several problems, and the section is used only after that list proves
 * empty. Statements may refer to ones further down, such as a STEP that uses a name from a later
 * NAMES. The line source is shared state: its start number shifts the reported lines, and after a
 * DATA line without a name it stands at the first data row.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/ControlSection.h"

namespace mibo::formats {
namespace {

using ::testing::ElementsAre;

// The problems as "line:column: message".
std::vector<std::string> problemsOf(const std::string& text) {
  StringLineSource source(text, "study.ctl");
  std::vector<std::string> found;
  // The loop binds to a member of the returned temporary, which keeps the whole SectionReading
  // alive until the loop ends.
  for (const Problem& problem : readControlSection(source).problems) {
    // A wrong file name is recorded as a failure here but does not stop the loop, so the caller
    // still gets the full list to compare.
    EXPECT_EQ(problem.file, "study.ctl");
    found.push_back(std::to_string(problem.line) + ":" + std::to_string(problem.column) + ": " +
                    problem.message);
  }
  return found;
}

TEST(ControlSection, ReadsAnAnovaSectionInAnyCase) {
  // The 5 is the number of the line before the text, as if a header of five lines had been read.
  // Keywords and letters come in mixed case, and a comment may be indented or stand between
  // statements.
  StringLineSource source(
      "* a comment, then a blank line\n"
      "\n"
      "analysis anova\n"
      "  DESIGN gsw\n"
      "Levels 2\t5 3\n"
      "COVARIATES 1\n"
      "NAMES Score Größe\n"
      "   * an indented comment\n"
      "MISSING GRößE 0 120.5\n"
      "TREND w\n"
      "CONTRAST g 1 -1\n"
      "CONTRAST W 1 0 -1\n"
      "CONTRAST W 0.5 -1 0.5\n"
      "DATA scores.dat\n",
      "study.ctl", 5);
  SectionReading reading = readControlSection(source);
  ASSERT_THAT(reading.problems, ElementsAre());
  const ControlSection& section = reading.section;
  EXPECT_EQ(section.kind, AnalysisKind::anova);
  // Letters of the design are stored as capitals however they were written, and the same holds for
  // the TREND and CONTRAST letters below.
  EXPECT_EQ(section.design, "GSW");
  // The counts follow the letters of the design: G has 2 levels, S 5 subjects per cell and W 3
  // levels.
  EXPECT_THAT(section.levels, ElementsAre(2, 5, 3));
  EXPECT_EQ(section.covariates, 1);
  EXPECT_EQ(section.continuous, 0);
  // An ANOVA row holds one value more than its covariates, here 1 + 1 = 2, which is also the most
  // names that NAMES may give.
  EXPECT_EQ(section.variables, 2);
  EXPECT_THAT(section.names, ElementsAre("Score", "Größe"));
  ASSERT_EQ(section.missing.size(), 1u);
  // MISSING names its column as "GRößE", which matches "Größe" although the case of its plain
  // letters differs, and so gives column 2, counted from 1.
  EXPECT_EQ(section.missing[0].column, 2);
  EXPECT_EQ(section.missing[0].lowest, 0);
  EXPECT_EQ(section.missing[0].highest, 120.5);
  EXPECT_EQ(section.trend, "W");
  ASSERT_EQ(section.contrasts.size(), 3u);
  EXPECT_EQ(section.contrasts[0].letter, 'G');
  // Both contrasts of W are accepted because they are orthogonal: 1 * 0.5 + 0 * -1 + -1 * 0.5 = 0.
  // Weights may be fractions as long as they sum to 0.
  EXPECT_THAT(section.contrasts[2].weights, ElementsAre(0.5, -1, 0.5));
  EXPECT_EQ(section.dataName, "scores.dat");
  EXPECT_FALSE(section.dataFollows);
  EXPECT_EQ(section.skip, 0);
}

TEST(ControlSection, StopsAtDataWithoutANameWhereTheRowsFollow) {
  // STEP and DEPENDENT use names that NAMES gives only later, so names can be resolved only once
  // the whole section is known.
  StringLineSource source(
      "ANALYSIS Regression\n"
      "STEP x1 3\n"
      "VARIABLES 4\n"
      "DEPENDENT y\n"
      "NAMES y x1 x2 x3\n"
      "STEP 4\n"
      "SKIP 1\n"
      "DATA\n"
      "1 2 3 4\n"
      "FROB this is a data row, not a statement\n",
      "study.ctl", 3);
  SectionReading reading = readControlSection(source);
  ASSERT_THAT(reading.problems, ElementsAre());
  const ControlSection& section = reading.section;
  EXPECT_EQ(section.kind, AnalysisKind::regression);
  EXPECT_EQ(section.variables, 4);
  EXPECT_EQ(section.dependent, 1);
  // Each STEP line makes one inner list, in the order written. The name x1 is the second in NAMES
  // and becomes column 2, beside the plain number 3.
  EXPECT_THAT(section.steps, ElementsAre(ElementsAre(2, 3), ElementsAre(4)));
  EXPECT_EQ(section.skip, 1);
  EXPECT_TRUE(section.dataFollows);
  EXPECT_EQ(section.dataName, "");
  std::string_view line;
  ASSERT_TRUE(source.next(line));
  EXPECT_EQ(line, "1 2 3 4");
  EXPECT_EQ(source.lineNumber(), 12);
}

TEST(ControlSection, ConstantNoAsksForARegressionThroughTheOrigin) {
  // The empty text leaves the statement out and shows the default: a model with a constant.
  for (const auto& [text, constant] : std::vector<std::pair<std::string, bool>>{
           {"", true}, {"constant no\n", false}, {"CONSTANT Yes\n", true}}) {
    StringLineSource source("ANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\n" + text +
                            "DATA d\n");
    SectionReading reading = readControlSection(source);
    ASSERT_THAT(reading.problems, ElementsAre()) << text;
    EXPECT_EQ(reading.section.constant, constant) << text;
  }
}

TEST(ControlSection, ReadsADummySectionWithNamesHoldingBlanks) {
  // Column 3 is coded twice under different schemes, which is allowed, unlike a second CONTRAST
  // that is not orthogonal or a second MISSING for one column.
  StringLineSource source(
      "ANALYSIS DUMMY\n"
      "VARIABLES 3\n"
      "CODE 2 effect\n"
      "CODE 3 Orthogonal\n"
      "code 3 DUMMY\n"
      "WRITE  coded data.dat  \n"
      "DATA my data.dat\n");
  SectionReading reading = readControlSection(source);
  ASSERT_THAT(reading.problems, ElementsAre());
  const ControlSection& section = reading.section;
  EXPECT_EQ(section.kind, AnalysisKind::dummy);
  ASSERT_EQ(section.codes.size(), 3u);
  EXPECT_EQ(section.codes[0].column, 2);
  EXPECT_EQ(section.codes[0].scheme, CodeScheme::effect);
  EXPECT_EQ(section.codes[1].scheme, CodeScheme::orthogonal);
  EXPECT_EQ(section.codes[2].scheme, CodeScheme::dummy);
  // Blanks around a file name are dropped, but those inside it are kept, so the name is the rest
  // of the line and not its first word.
  EXPECT_EQ(section.writeName, "coded data.dat");
  EXPECT_EQ(section.dataName, "my data.dat");
}

// A section text with its expected problems, written as problemsOf gives them. The order counts:
// by line, then by column.
struct BadSection {
  std::string text;
  std::vector<std::string> problems;
};

// Lines 1 to 4 of a good section of each kind; a case adds its lines from line 5.
const std::string anova = "ANALYSIS ANOVA\nDESIGN GSW\nLEVELS 2 5 3\nDATA d\n";
const std::string regression = "ANALYSIS REGRESSION\nVARIABLES 3\nDEPENDENT 1\nSTEP 2\n";
const std::string dummy = "ANALYSIS DUMMY\nVARIABLES 3\nCODE 2 dummy\nDATA d\n";

// Column 0 marks a problem that belongs to a whole statement or section and not to one word. A
// missing statement is therefore reported at 1:0, on the ANALYSIS line, while a bad word is
// reported where it starts: in "DESIGN GSWS" the second S is the 11th character, hence 2:11.
TEST(ControlSection, NamesEachProblemWithItsLineAndColumn) {
  // Some cases guard against a flood of follow-on messages. Rows of numbers in a run give one
  // problem, even across a blank line, but a statement between them starts a new run. With
  // ANALYSIS absent or its word unknown, no statements are reported as needed, since the kind
  // decides which are. LEVELS given before DESIGN is still judged by letter, so the checks that
  // join statements have to run after reading. Contrasts 1 -1 0 and 1 0 -1 have the product sum 1,
  // so they are not orthogonal.
  const std::vector<BadSection> cases = {
      {"", {"1:0: the analysis section is empty: it must begin with ANALYSIS"}},
      {"* only a comment\n\n", {"1:0: the analysis section is empty: it must begin with ANALYSIS"}},
      {"1 2 3\n4 5 6\n\n-7 8 9\n",
       {"1:1: a row of numbers where a statement belongs: data rows follow a DATA line without "
        "a name",
        "1:1: the analysis section must begin with ANALYSIS"}},
      {"FROB\n2 3\nDESIGN GS\n4 5\n",
       {"1:1: \"FROB\" is not a keyword of the analysis section",
        "2:1: a row of numbers where a statement belongs: data rows follow a DATA line without "
        "a name",
        "3:1: the analysis section must begin with ANALYSIS",
        "4:1: a row of numbers where a statement belongs: data rows follow a DATA line without "
        "a name"}},
      {"DESIGN GS\nANALYSIS ANOVA\n",
       {"1:1: the analysis section must begin with ANALYSIS",
        "2:1: ANALYSIS must be the first statement"}},
      {"ANALYSIS ANOVA\n",
       {"1:0: ANALYSIS ANOVA needs a DATA statement",
        "1:0: ANALYSIS ANOVA needs a DESIGN statement",
        "1:0: ANALYSIS ANOVA needs a LEVELS statement"}},
      {"ANALYSIS FACTORIAL\n", {"1:10: ANALYSIS takes one word: ANOVA, REGRESSION or DUMMY"}},
      {"ANALYSIS ANOVA REGRESSION\n",
       {"1:16: ANALYSIS takes one word: ANOVA, REGRESSION or DUMMY"}},
      {anova + "FROB 1\n", {"5:1: \"FROB\" is not a keyword of the analysis section"}},
      {anova + "ANALYSIS ANOVA\n", {"5:1: ANALYSIS is given twice (first on line 1)"}},
      {regression, {"1:0: ANALYSIS REGRESSION needs a DATA statement"}},
      {"ANALYSIS REGRESSION\nVARIABLES 3\nDEPENDENT 1\nDATA d\n",
       {"1:0: ANALYSIS REGRESSION needs a STEP statement"}},
      {"ANALYSIS DUMMY\nVARIABLES 3\nDATA d\n",
       {"1:0: ANALYSIS DUMMY needs a CODE statement",
        "1:0: ANALYSIS DUMMY needs a WRITE statement"}},
      {regression + "DATA d\n DESIGN GS\n", {"6:2: DESIGN does not belong to ANALYSIS REGRESSION"}},
      {anova + "VARIABLES 2\n", {"5:1: VARIABLES does not belong to ANALYSIS ANOVA"}},
      {anova + "SKIP 1\nskip 2\n", {"6:1: SKIP is given twice (first on line 5)"}},
      {anova + "SKIP -1\n", {"5:6: SKIP must be a whole number of 0 or more, not \"-1\""}},
      {anova + "SKIP 99999999999999999999\n",
       {"5:6: SKIP must be a whole number of 0 or more, not \"99999999999999999999\""}},
      {"ANALYSIS REGRESSION\nDEPENDENT 999999\nSTEP 1\nDATA d\n",
       {"1:0: ANALYSIS REGRESSION needs a VARIABLES statement",
        "2:11: column 999999 is beyond any row"}},
      {anova + "SKIP 1 2\n",
       {"5:8: SKIP takes one number: the lines at the top of the data file to pass over"}},
      {anova + "SKIP\n",
       {"5:1: SKIP takes one number: the lines at the top of the data file to pass over"}},
      {anova + "COVARIATES 1.5\n",
       {"5:12: COVARIATES must be a whole number of 0 to 100000, not \"1.5\""}},
      {regression + "DATA d\nNAMES Treatment1 x 12 X\n",
       {"6:7: the name \"Treatment1\" is longer than 8 characters",
        "6:20: the name \"12\" is a number: it would read as a column",
        "6:23: the name \"X\" is given twice",
        "6:23: NAMES gives 4 names for the 3 values of a row"}},
      {regression + "DATA d\nNAMES a b c d\n",
       {"6:13: NAMES gives 4 names for the 3 values of a row"}},
      {"ANALYSIS REGRESSION\nVARIABLES 3\nDEPENDENT age\nSTEP 0 9 1 2 2\nSTEP 3 2\nDATA d\n",
       {"3:11: \"age\" is neither a column number nor a name given in NAMES",
        "4:6: columns are numbered from 1", "4:8: column 9 is beyond the 3 values of a row",
        "4:14: column 2 is given twice in this step",
        "5:8: column 2 was entered at the step on line 4"}},
      {regression + "DATA d\nSTEP 1\n", {"6:6: column 1 is the dependent variable"}},
      {regression + "DATA d\nCONSTANT maybe\n",
       {"6:10: CONSTANT takes YES or NO: whether the model has a constant"}},
      {regression + "DATA d\nCONSTANT NO\nCONSTANT YES\n",
       {"7:1: CONSTANT is given twice (first on line 6)"}},
      {dummy + "WRITE e\nCONSTANT NO\n", {"6:1: CONSTANT does not belong to ANALYSIS DUMMY"}},
      {anova + "MISSING 1 5 3\n", {"5:11: the lowest valid value 5 is above the highest 3"}},
      {anova + "MISSING 1 low 1e999\n",
       {"5:11: \"low\" is not a number", "5:15: \"1e999\" is beyond the range of numbers"}},
      {anova + "MISSING 1 0\n",
       {"5:1: MISSING takes a column, the lowest valid value and the highest valid value"}},
      {anova + "MISSING 2 0 1\n", {"5:9: column 2 is beyond the 1 value of a row"}},
      {anova + "MISSING 1 0 1\nMISSING 1 2 3\n",
       {"6:9: MISSING for column 1 is given twice (first on line 5)"}},
      {"ANALYSIS ANOVA\nDESIGN G1S\nLEVELS 2 2 2\nDATA d\n",
       {"2:9: the design may hold only letters, one per factor"}},
      {"ANALYSIS ANOVA\nDESIGN GSWS\nLEVELS 2 2 2 2\nDATA d\n",
       {"2:11: the design holds more than one S"}},
      {"ANALYSIS ANOVA\nDESIGN GAg\nLEVELS 2 2 2\nDATA d\n",
       {"2:10: the letter G is given twice in the design"}},
      {"ANALYSIS ANOVA\nDESIGN ABCDEF\nLEVELS 2 2 2 2 2\nDATA d\n",
       {"2:8: the design has more than 5 letters"}},
      {"ANALYSIS ANOVA\nDESIGN S\nLEVELS 2\nDATA d\n",
       {"2:8: the design needs a factor other than S"}},
      {"ANALYSIS ANOVA\nDESIGN GSW\nLEVELS 2 5\nDATA d\n",
       {"3:1: LEVELS gives 2 counts for the 3 letters of the design GSW"}},
      {"ANALYSIS ANOVA\nLEVELS 2 1 x\nDESIGN GSW\nDATA d\n",
       {"2:10: the level count of S (subjects per cell) must be a whole number of 2 to 32767, "
        "not \"1\"",
        "2:12: the level count of W must be a whole number of 2 to 32767, not \"x\""}},
      {anova + "TREND X S WW\n",
       {"5:7: TREND letter X is not a letter of the design GSW",
        "5:9: S, the subjects, takes no TREND", "5:12: TREND gives the letter W twice"}},
      {anova + "CONTRAST G 1\n",
       {"5:1: CONTRAST takes a letter of the design and one weight per level"}},
      {anova + "CONTRAST GW 1 -1\n",
       {"5:10: CONTRAST takes a letter of the design and one weight per level"}},
      {anova + "CONTRAST W 1 -1\n", {"5:12: CONTRAST gives 2 weights for the 3 levels of W"}},
      {anova + "CONTRAST W 1 1 1\n", {"5:12: the weights sum to 3, not to 0"}},
      {anova + "CONTRAST W 0 0 0\n", {"5:12: the weights are all 0"}},
      {anova + "CONTRAST W 0.5 0.25 0.5\n", {"5:12: the weights sum to 1.25, not to 0"}},
      {anova + "CONTRAST W 1 x -1\n", {"5:14: \"x\" is not a number"}},
      {anova + "CONTRAST W 1 -1 0\nCONTRAST W 1 0 -1\n",
       {"6:12: this contrast of W is not orthogonal to the one on line 5"}},
      {anova + "CONTRAST S 1 -1\n", {"5:10: S, the subjects, takes no CONTRAST"}},
      {dummy + "WRITE d\nCODE 2 binary\n",
       {"5:0: WRITE names the data file that is read",
        "6:8: the coding must be DUMMY, EFFECT or ORTHOGONAL, not \"binary\""}},
  };
  for (const BadSection& c : cases) {
    // Whole lists are compared, so an extra problem fails the case just as a missing one does. The
    // text is printed because the cases have no names.
    EXPECT_EQ(problemsOf(c.text), c.problems) << "section:\n" << c.text;
  }
}

TEST(ControlSection, ListsALineOverTheLimitAndReadsOn) {
  StringLineSource source(anova + "* " + std::string(100, '-') + "\nFROB\n", "study.ctl", 0, 40);
  SectionReading reading = readControlSection(source);
  ASSERT_EQ(reading.problems.size(), 2u);
  EXPECT_EQ(reading.problems[0].line, 5);
  EXPECT_EQ(reading.problems[0].message, "the line is longer than 40 characters");
  EXPECT_EQ(reading.problems[1].line, 6);
}

TEST(ControlSection, CountsLinesFromTheEndLine) {
  StringLineSource source("ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 1\nDATA d\n", "study.ctl", 8);
  SectionReading reading = readControlSection(source);
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(describe(reading.problems[0]),
            "study.ctl, line 11, column 10: the level count of S (subjects per cell) must be a "
            "whole number of 2 to 32767, not \"1\"");
}

}  // namespace
}  // namespace mibo::formats
