// A user's text inside a problem's message: in quotes, control characters shown as "?" (a
// message goes to the screen and into the output, where a raw escape or line end would do
// harm), long texts cut after 24 characters, never inside a UTF-8 character.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/ControlSection.h"
#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

// Tells whether a text has no byte below 0x20 and no 0x7f. Bytes from 0x80 up pass, so UTF-8
// letters are accepted.
bool plain(const std::string& text) {
  for (const char c : text) {
    // Where char is signed, the bytes of a UTF-8 letter are negative and would be taken for
    // control characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

TEST(ProblemText, QuotesCutsAndShowsControlCharactersAsQuestionMarks) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The length is given for "a\0b" because a plain literal would end at the zero byte. A text of
  // exactly 24 characters stays whole; one of 300 keeps 24 and gets "...". Each control character
  // becomes one "?", so CR, LF, form feed and 0x7f give four.
  const std::vector<Case> cases = {
      {"abc", "\"abc\""},
      {"", "\"\""},
      {std::string("a\0b", 3), "\"a?b\""},
      {"\x1b[2J\r\n\f\x7f", "\"?[2J????\""},
      {std::string(24, 'x'), "\"" + std::string(24, 'x') + "\""},
      {std::string(300, '9'), "\"" + std::string(24, '9') + "...\""},
      // 24 characters of two bytes each, then more: the cut falls between characters.
      {[] {
         std::string text;
         // 30 letters take 60 bytes; the cut leaves 24 letters, which are 48 bytes. Counting bytes
         // would keep just 12.
         for (int i = 0; i < 30; ++i) text += "\xc3\xa9";
         return text;
       }(),
       [] {
         std::string text = "\"";
         for (int i = 0; i < 24; ++i) text += "\xc3\xa9";
         return text + "...\"";
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedText(c.text), c.shown) << c.text;
}

TEST(ProblemText, ControlSectionProblemsHoldNoControlCharacter) {
  // The control characters stand in different statements, as keyword, name, number or letter,
  // since the messages for these may quote the text in different places.
  const std::vector<std::string> sections = {
      std::string("ANALYSIS REGRESSION\nVARIABLES 2\n\x1b[31mKEY 1\n", 42),
      std::string("ANALYSIS \x01\x02\n", 12),
      "ANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT a\x1b\nSTEP 1\nDATA x\n",
      "ANALYSIS REGRESSION\nVARIABLES x\x0b\nDEPENDENT 1\nSTEP 2\nDATA x\n",
      "ANALYSIS ANOVA\nDESIGN G\x1b\nLEVELS 2\nDATA x\n",
      "ANALYSIS DUMMY\nVARIABLES 2\nCODE 1 DUM\x07MY\nWRITE a\nDATA b\n",
      "ANALYSIS ANOVA\nDESIGN GW\nLEVELS 2 2\nTREND W\x1d\nDATA x\n",
      "ANALYSIS ANOVA\nDESIGN GW\nLEVELS 2 2\nCONTRAST \x1b 1 -1\nDATA x\n",
      "TREND \x01\nANALYSIS ANOVA\nDESIGN GW\nLEVELS 2 2\nDATA x\n",
  };
  for (const std::string& text : sections) {
    StringLineSource source(text, "BAD.CTL");
    const SectionReading reading = readControlSection(source);
    // Without a problem the loop below would check nothing and the test would pass for the wrong
    // reason.
    ASSERT_FALSE(reading.problems.empty()) << text;
    for (const Problem& problem : reading.problems) {
      EXPECT_TRUE(plain(problem.message)) << problem.message;
    }
  }
}

TEST(ProblemText, TrendAndContrastTakeOnlyLetters) {
  StringLineSource source(
      "ANALYSIS ANOVA\nDESIGN GW\nLEVELS 2 2\nTREND W \xc3\xa9\nCONTRAST 1 1 -1\n"
      "DATA x\n",
      "BAD.CTL");
  const SectionReading reading = readControlSection(source);
  // Both problems are expected, so reading must go on after the first one. The two-byte letter is
  // quoted whole, and its column, 9, is that of its first byte.
  ASSERT_EQ(reading.problems.size(), 2u);
  EXPECT_EQ(describe(reading.problems[0]),
            "BAD.CTL, line 4, column 9: TREND takes letters of the design, not \"\xc3\xa9\"");
  EXPECT_EQ(describe(reading.problems[1]),
            "BAD.CTL, line 5, column 10: CONTRAST takes letters of the design, not \"1\"");
}

TEST(ProblemText, DataProblemsHoldNoControlCharacter) {
  const std::vector<std::string> rows = {"1 \x1b[2J\n", "1 2\x7f\n", "1 \x01\x02\x03\n",
                                         "1\x0b 2\n", "1 2 3\f\n"};
  for (const std::string& text : rows) {
    StringLineSource source(text, "BAD.DAT");
    DataReader reader(source, {0, 2, {}});
    try {
      // The rows themselves do not matter: each text has to end in a FormatError, and running to
      // the end is a failure.
      while (reader.next()) {
      }
      ADD_FAILURE() << "read without a problem: " << text;
    } catch (const FormatError& error) {
      EXPECT_TRUE(plain(error.problem().message)) << error.problem().message;
    }
  }
}

}  // namespace
}  // namespace mibo::formats
