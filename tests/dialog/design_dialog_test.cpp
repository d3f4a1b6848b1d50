/*
 * Types scripted replies into the design dialog, reached by main menu choice 7 and store-data
 * choice 1, and checks the rows it leaves on the screen. The replies go in a fixed order: the
 * design letters, one level per factor, the number of covariates, the number of continuous
 * factors, a reply to the RETURN prompt and the data file name. A test that wants to look at one
 * prompt ends its keys there, so the screen stays as it was when the dialog asked. Expected rows
 * are spelled out with placed and compared either singly or as a block that ends at the cursor.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DialogRun.h"
#include "console/Replies.h"

namespace mibo::test {
namespace {

// A screen row as text placed at the given columns, trimmed at the right.
std::string placed(std::initializer_list<std::pair<int, std::string_view>> segments) {
  // Columns count from 1 and are measured in bytes, so the segments must be plain ASCII: {32,
  // "Etc."} puts 31 blanks before the E.
  std::string row;
  for (const auto& [column, text] : segments) {
    // The resize below would cut off the tail of a segment that runs past the next column, so an
    // overlap is reported as a failure instead of quietly changing the expected text.
    EXPECT_LE(row.size(), static_cast<std::size_t>(column - 1)) << "segments overlap";
    row.resize(column - 1, ' ');
    row += text;
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  // Trailing blanks go because the rows are compared with rowTrimmed, which has none either.
  return row;
}

// Main menu choice 7, store-data choice 1, then the dialog's replies.
std::string designKeys(std::string_view replies) {
  return "7\r1\r" + std::string(replies);
}

// The first `columns` characters of a row's UTF-8 text.
std::string firstColumns(const std::string& text, int columns) {
  // Bytes of the form 10xxxxxx continue a character and are passed over without counting. With
  // "Äb" and one column, the two bytes of Ä count once and the loop stops at b, so end is 2.
  std::size_t end = 0;
  for (int seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
    if (seen++ == columns) break;
  }
  return text.substr(0, end);
}

// The screen from row `first` on, up to and including the cursor's row; the cursor's row
// is cut at the cursor, so that a prompt keeps its trailing blanks.
std::vector<std::string> rowsUpToCursor(const DialogRun& run, int first) {
  // The cursor stands on the first free column, so column - 1 characters belong to the prompt:
  // after "Design: " the column is 9 and 8 characters are kept.
  const Screen& screen = run.state.console.screen;
  std::vector<std::string> rows;
  for (int r = first; r < screen.row; ++r) rows.push_back(run.rowTrimmed(r));
  rows.push_back(firstColumns(run.row(screen.row), screen.column - 1));
  return rows;
}

// The leading blank falls in column 40, so the word itself starts in column 41. The trailing blank
// is trimmed by placed when the label ends the row.
constexpr std::string_view continuous = " Continuous Factor ";

// Three factors with levels 2, 5 and 3 give 2 * 5 * 3 = 30 rows, and the data plus one continuous
// factor give 2 variables. The empty reply answers the RETURN prompt, and the last one names the
// file.
TEST(DesignDialog, WorkedExampleScreenCellForCell) {
  DialogRun run;
  run.run(designKeys("GSW\r2\r5\r3\r0\r1\r\rDESIGN.DAT\r"));
  const std::vector<std::string> expected = {
      "",
      "     You need to store  2 variables (Columns) and  30   data (Rows)",
      "",
      "",
      placed({{1, "     Store data as: "}, {28, "G 1 S 1 W 1 "}, {40, continuous}}),
      placed({{32, "S 1 W 2 "}, {40, continuous}}),
      placed({{36, "W n "}, {40, continuous}}),
      placed({{32, "S 2 W 1 "}, {40, continuous}}),
      placed({{36, "W 2 "}, {40, continuous}}),
      placed({{36, "W n "}, {40, continuous}}),
      placed({{32, "S n W 1 "}, {40, continuous}}),
      placed({{32, "Etc."}}),
      "",
      "",
      "",
      "     Press RETURN to continue",
      "",
      "",
      "     Name of file where data are to be stored: DESIGN.DAT",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.rowTrimmed(static_cast<int>(i) + 1), expected[i]) << "row " << i + 1;
  }
  // This has to stop the test on failure, because the lines after it read the hand-off record.
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().program, "ENTRY.EXE");
  EXPECT_EQ(run.handOff().block.dataName, "DESIGN.DAT");
}

TEST(DesignDialog, QuestionsFollowTheExplanationWithTheirEmptyLines) {
  DialogRun run;
  run.run(designKeys("GSW\r2\r5\r3\r0\r"));
  const std::vector<std::string> expected = {
      "          repeated measure.",
      "",
      "Design: GSW",
      "",
      "     Level of factor G: 2",
      "",
      "",
      "     Level of factor S: (# of Subjects per cell): 5",
      "",
      "",
      "     Level of factor W: 3",
      "",
      "",
      "     Number of Covariates: 0",
      "",
      "     Number of Continuous factors: ",
  };
  // The open prompt is expected on row 24, so the 16 expected rows start at 24 - 16 + 1 = 9.
  EXPECT_EQ(rowsUpToCursor(run, 24 - static_cast<int>(expected.size()) + 1), expected);
}

// With no replies the keys run out at the design question, which leaves the whole explanation in
// view. Row 24 is read untrimmed because the blank after "Design:" is part of the prompt, and
// column 9 shows that the cursor waits right behind it.
TEST(DesignDialog, ExplanationFollowsTwoEmptyLines) {
  DialogRun run;
  run.run(designKeys(""));
  EXPECT_EQ(run.rowTrimmed(1), "");
  EXPECT_EQ(run.rowTrimmed(2), "");
  EXPECT_EQ(run.rowTrimmed(3), "Give a one letter string of the design, reserve the letter 'S'");
  EXPECT_EQ(run.rowTrimmed(14), "GSW   (or ASB, XSZ, etc.)  means one Grouping (Between Subjects)");
  EXPECT_EQ(run.rowTrimmed(21), "SW   (or SA, SD, etc.) means no grouping factors, only one");
  EXPECT_EQ(run.rowTrimmed(22), "          repeated measure.");
  EXPECT_EQ(run.rowTrimmed(23), "");
  EXPECT_EQ(run.row(24).substr(0, 8), "Design: ");
  EXPECT_EQ(run.state.console.screen.column, 9);
}

// The refused entry stays on the screen, with the message and a new prompt under it. No level
// question may appear in between.
TEST(DesignDialog, SixCharactersAreRefusedAndAskedAgainBelow) {
  DialogRun run;
  run.run(designKeys("ABCDEF\r"));
  const std::vector<std::string> expected = {
      "          repeated measure.",          "", "Design: ABCDEF", "",
      " The maximum number of factors is 5.", "", "Design: ",
  };
  EXPECT_EQ(rowsUpToCursor(run, 18), expected);
}

// The five characters take eight bytes in UTF-8, so a limit counted in bytes would refuse them.
// The question must also show Ä whole, not just its first byte.
TEST(DesignDialog, FiveCharactersCountAsFiveWhateverTheirBytes) {
  DialogRun run;
  run.run(designKeys("ÄÖÜSW\r"));
  EXPECT_EQ(rowsUpToCursor(run, 23).back(), "     Level of factor Ä: ");
}

// The question is the cursor's whole row, including the blank that ends the prompt.
struct QuestionCase {
  const char* design;
  const char* levels;  // replies to the questions before the one checked
  const char* question;
};

class LevelQuestion : public testing::TestWithParam<QuestionCase> {};

TEST_P(LevelQuestion, NamesTheFactorAsTyped) {
  const QuestionCase& c = GetParam();
  DialogRun run;
  run.run(designKeys(std::string(c.design) + "\r" + c.levels));
  EXPECT_EQ(rowsUpToCursor(run, 24).back(), c.question);
}

// The subjects hint goes with the letter S in either case and at any place in the design. A blank
// or a dot counts as a factor like any other character, so "A 1" has three factors and the second
// question names a blank.
INSTANTIATE_TEST_SUITE_P(
    Factors, LevelQuestion,
    testing::Values(
        QuestionCase{"GSW", "2\r", "     Level of factor S: (# of Subjects per cell): "},
        QuestionCase{"gsw", "2\r", "     Level of factor s: (# of Subjects per cell): "},
        QuestionCase{"gsw", "2\r5\r", "     Level of factor w: "},
        QuestionCase{"A 1", "2\r", "     Level of factor  : "},
        QuestionCase{"A 1", "2\r3\r", "     Level of factor 1: "},
        QuestionCase{"S", "", "     Level of factor S: (# of Subjects per cell): "},
        QuestionCase{"A.S", "1\r", "     Level of factor .: "}));

// Both counts are 0, so no label follows in column 40 and the rows end with the last level.
TEST(DesignDialog, LowerCaseLettersStayInThePicture) {
  DialogRun run;
  run.run(designKeys("gsw\r2\r5\r3\r0\r0\r"));
  EXPECT_EQ(run.rowTrimmed(5), placed({{1, "     Store data as: "}, {28, "g 1 s 1 w 1"}}));
  EXPECT_EQ(run.rowTrimmed(6), placed({{32, "s 1 w 2"}}));
  EXPECT_EQ(run.rowTrimmed(11), placed({{32, "s n w 1"}}));
}

// A factor with its level takes four columns and the picture ends in column 39, so the first row
// starts at 40 - 4 * 4 = 24. The levels shown are 1, 2 and n whatever was typed: Z has only 2
// levels here and still gets its "Z n" row. The data count as the one variable, and 2 * 4 * 3 * 2
// = 48.
TEST(DesignDialog, FourFactorsStartInColumn24AndTheSingularVariable) {
  DialogRun run;
  run.run(designKeys("GSWZ\r2\r4\r3\r2\r0\r0\r"));
  const std::vector<std::string> expected = {
      "",
      "     You need to store  1 variable (Columns) and  48   data (Rows)",
      "",
      "",
      placed({{1, "     Store data as: "}, {24, "G 1 S 1 W 1 Z 1"}}),
      placed({{32, "W 1 Z 2"}}),
      placed({{36, "Z n"}}),
      placed({{32, "W 2 Z 1"}}),
      placed({{36, "Z 2"}}),
      placed({{36, "Z n"}}),
      placed({{32, "W n Z 1"}}),
      placed({{32, "Etc."}}),
      "",
      "",
      "",
      "     Press RETURN to continue",
  };
  EXPECT_EQ(rowsUpToCursor(run, 1), expected);
}

// Five factors start at 40 - 5 * 4 = 20, but the label with its blank already fills columns 1 to
// 20, so the two cannot share a row. Two covariates and the data make 3 variables.
TEST(DesignDialog, FiveFactorsPutTheLabelAloneOnItsLine) {
  DialogRun run;
  run.run(designKeys("ABSWZ\r2\r2\r3\r2\r2\r2\r0\r"));
  // The label appears once for each covariate, here twice, without the blank that would end the
  // row.
  const std::string covariates = " Covariate  Covariate";
  const std::vector<std::string> expected = {
      "",
      "     You need to store  3 variables (Columns) and  48   data (Rows)",
      "",
      "",
      "     Store data as:",
      placed({{20, "A 1 B 1 S 1 W 1 Z 1 "}, {40, covariates}}),
      placed({{32, "W 1 Z 2 "}, {40, covariates}}),
      placed({{36, "Z n "}, {40, covariates}}),
      placed({{32, "W 2 Z 1 "}, {40, covariates}}),
      placed({{36, "Z 2 "}, {40, covariates}}),
      placed({{36, "Z n "}, {40, covariates}}),
      placed({{32, "W n Z 1 "}, {40, covariates}}),
      placed({{32, "Etc."}}),
      "",
      "",
      "",
      "     Press RETURN to continue",
  };
  EXPECT_EQ(rowsUpToCursor(run, 1), expected);
}

// Two factors start at 40 - 2 * 4 = 32. A new level of G begins every third row, on rows 5, 8 and
// 11, since S shows 1, 2 and n under each.
TEST(DesignDialog, TwoFactorsStartInColumn32) {
  DialogRun run;
  run.run(designKeys("GS\r3\r4\r0\r0\r"));
  EXPECT_EQ(run.rowTrimmed(2),
            "     You need to store  1 variable (Columns) and  12   data (Rows)");
  EXPECT_EQ(run.rowTrimmed(5), placed({{1, "     Store data as: "}, {32, "G 1 S 1"}}));
  EXPECT_EQ(run.rowTrimmed(6), placed({{32, "G 1 S 2"}}));
  EXPECT_EQ(run.rowTrimmed(7), placed({{36, "S n"}}));
  EXPECT_EQ(run.rowTrimmed(8), placed({{32, "G 2 S 1"}}));
  EXPECT_EQ(run.rowTrimmed(11), placed({{32, "G n S 1"}}));
  EXPECT_EQ(run.rowTrimmed(12), placed({{32, "Etc."}}));
}

TEST(DesignDialog, AnEmptyDesignAsksNoLevelAndShowsOneRow) {
  DialogRun run;
  run.run(designKeys("\r"));
  EXPECT_EQ(rowsUpToCursor(run, 22),
            (std::vector<std::string>{"Design:", "", "     Number of Covariates: "}));

  // Empty replies to both counts are taken as 0, which leaves 1 variable. With no levels to
  // multiply the product stays 1, and the picture shrinks to its label and "Etc.".
  DialogRun whole;
  whole.run(designKeys("\r\r\r"));
  const std::vector<std::string> expected = {
      "",
      "     You need to store  1 variable (Columns) and  1   data (Rows)",
      "",
      "",
      "     Store data as:",
      placed({{32, "Etc."}}),
      "",
      "",
      "",
      "     Press RETURN to continue",
  };
  EXPECT_EQ(rowsUpToCursor(whole, 1), expected);
}

// The single factor starts at 40 - 4 = 36. Its levels 2 and n get no rows of their own, so "Etc."
// follows at once.
TEST(DesignDialog, OneFactorShowsItsFirstRowInColumn36AndEtc) {
  DialogRun run;
  run.run(designKeys("G\r4\r1\r0\r"));
  EXPECT_EQ(run.rowTrimmed(2),
            "     You need to store  2 variables (Columns) and  4   data (Rows)");
  EXPECT_EQ(run.rowTrimmed(5),
            placed({{1, "     Store data as: "}, {36, "G 1 "}, {40, " Covariate"}}));
  EXPECT_EQ(run.rowTrimmed(6), placed({{32, "Etc."}}));
  EXPECT_EQ(run.rowTrimmed(7), "");
  EXPECT_EQ(run.rowTrimmed(10), "     Press RETURN to continue");
}

// The replies run up to both counts, after which the summary stands on row 2 of a new screen.
struct SummaryCase {
  const char* replies;
  const char* summary;
};

class Summary : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, CountsColumnsAndRows) {
  DialogRun run;
  run.run(designKeys(GetParam().replies));
  EXPECT_EQ(run.rowTrimmed(2), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Summary,
    testing::Values(
        // An empty or non-numeric level counts as 0.
        SummaryCase{"GS\r\r5\r0\r0\r",
                    "     You need to store  1 variable (Columns) and  0   data (Rows)"},
        SummaryCase{"GS\r4\rmany\r0\r0\r",
                    "     You need to store  1 variable (Columns) and  0   data (Rows)"},
        // Levels are rounded half to even; a negative level makes the product negative.
        SummaryCase{"GS\r2.5\r3.5\r0\r0\r",
                    "     You need to store  1 variable (Columns) and  8   data (Rows)"},
        SummaryCase{"GS\r-2\r3\r0\r0\r",
                    "     You need to store  1 variable (Columns) and -6   data (Rows)"},
        SummaryCase{"GS\r2\r3\r4\r2\r",
                    "     You need to store  7 variables (Columns) and  6   data (Rows)"},
        // Negative counts lower the number of variables.
        SummaryCase{"GS\r2\r3\r-2\r1\r",
                    "     You need to store  0 variable (Columns) and  6   data (Rows)"},
        SummaryCase{"GS\r2\r3\r-5\r0\r",
                    "     You need to store -4 variable (Columns) and  6   data (Rows)"}));

// The total of 1 - 2 + 1 = 0 variables does not suppress the picture's labels: the negative
// covariates print nothing, and the one continuous factor moves up to column 40.
TEST(DesignDialog, NegativeCountsPrintNoItems) {
  DialogRun run;
  run.run(designKeys("GS\r2\r3\r-2\r1\r"));
  EXPECT_EQ(run.rowTrimmed(5),
            placed({{1, "     Store data as: "}, {32, "G 1 S 1 "}, {40, continuous}}));
  EXPECT_EQ(run.rowTrimmed(6), placed({{32, "G 1 S 2 "}, {40, continuous}}));
}

// 100 to the fourth power is far beyond 16 bits, although each level fits. The limit applies to a
// single reply, not to the product.
TEST(DesignDialog, ALargeProductOfLevelsShowsInTheNumberFrame) {
  DialogRun run;
  run.run(designKeys("ABCD\r100\r100\r100\r100\r0\r0\r"));
  EXPECT_EQ(run.rowTrimmed(2), "     You need to store  1 variable (Columns) and " +
                                   numberFrame(100000000.0F) + "  data (Rows)");
}

TEST(DesignDialog, ALevelBeyond16BitsIsAskedAgainWithoutMessage) {
  DialogRun run;
  run.run(designKeys("GS\r40000\r"));
  EXPECT_EQ(rowsUpToCursor(run, 22), (std::vector<std::string>{
                                         "     Level of factor G: 40000",
                                         "",
                                         "     Level of factor G: ",
                                     }));

  // The bounds are -32768 and 32767, so 40000 and -32769 are both asked again. Only the accepted
  // replies count: 2 * 3 = 6.
  DialogRun whole;
  whole.run(designKeys("GS\r40000\r2\r-32769\r3\r0\r0\r"));
  EXPECT_EQ(whole.rowTrimmed(2),
            "     You need to store  1 variable (Columns) and  6   data (Rows)");
}

TEST(DesignDialog, ACountBeyond16BitsIsAskedAgainWithoutMessage) {
  DialogRun run;
  run.run(designKeys("GS\r2\r3\r99999\r"));
  EXPECT_EQ(rowsUpToCursor(run, 22), (std::vector<std::string>{
                                         "     Number of Covariates: 99999",
                                         "",
                                         "     Number of Covariates: ",
                                     }));

  // The refused 1000000 leaves the covariates at 1, and the next reply is taken as the continuous
  // factors: 1 + 1 + 2 = 4.
  DialogRun whole;
  whole.run(designKeys("GS\r2\r3\r1\r1000000\r2\r"));
  EXPECT_EQ(whole.rowTrimmed(2),
            "     You need to store  4 variables (Columns) and  6   data (Rows)");
}

// The prompt ends without a blank, so the echoed reply joins its last word. The text is otherwise
// ignored and the file name is asked next.
TEST(DesignDialog, AnyReplyEndsTheLastPrompt) {
  DialogRun run;
  run.run(designKeys("GS\r2\r3\r0\r0\rgo on\rD.DAT\r"));
  EXPECT_EQ(run.rowTrimmed(16), "     Press RETURN to continuego on");
  EXPECT_EQ(run.rowTrimmed(19), "     Name of file where data are to be stored: D.DAT");
  EXPECT_TRUE(run.handedOff());
}

TEST(DesignDialog, EveryCallStartsAfresh) {
  // The first run fails at the data file and returns to the main menu; the second one
  // counts from the start again.
  DialogRun run;
  // The first pass would show 1 + 4 + 4 = 9 variables and 6 rows. It then answers the RETURN
  // prompt, gives an empty file name and spends the blank on the wait for a key. Any count carried
  // over would show in the second pass, which expects 1 and 2 * 2 = 4.
  run.run("7\r1\rGS\r2\r3\r4\r4\r\r\r " + designKeys("GS\r2\r2\r0\r0\r"));
  EXPECT_EQ(run.rowTrimmed(2), "     You need to store  1 variable (Columns) and  4   data (Rows)");
}

}  // namespace
}  // namespace mibo::test
