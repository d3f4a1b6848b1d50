/*
 * Feeds control sections and data rows made from random pieces to the two readers and checks how
 * they answer, not what they make of a given input. Each round splits the text with linesOf and
 * hands the same text to a reader. A refusal must name a place inside those lines, and a reading
 * without problems must agree with itself. Fixed seeds repeat the run, and the failing text is
 * printed with each assertion.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/ControlSection.h"
#include "formats/DataReader.h"

namespace mibo::formats {
namespace {

// A good section of some kind with up to three changes: a line dropped, repeated or moved,
// a word replaced by another.
std::string randomSection(std::mt19937& random) {
  // Every line starts non-empty and has no blank at its end. The word replacement below keeps
  // lines non-empty, as it takes random() % line.size().
  static const std::vector<std::vector<std::string>> sections = {
      {"ANALYSIS anova", "DESIGN GSW", "LEVELS 2 3 4", "COVARIATES 1", "NAMES y age",
       "MISSING age 0 99", "TREND W", "CONTRAST G 1 -1", "CONTRAST W 1 0 0 -1", "DATA d.dat"},
      {"ANALYSIS REGRESSION", "VARIABLES 4", "NAMES y a b c", "DEPENDENT y", "STEP a 3", "STEP c",
       "SKIP 2", "MISSING 4 -1 1", "DATA"},
      {"ANALYSIS DUMMY", "VARIABLES 2", "CODE 2 EFFECT", "CODE 2 orthogonal", "WRITE out.dat",
       "* a comment", "DATA in.dat"}};
  static const std::vector<std::string> words = {
      "ANALYSIS", "anova", "DATA",     "SKIP",      "VARIABLES", "NAMES", "MISSING",    "DESIGN",
      "LEVELS",   "TREND", "CONTRAST", "DEPENDENT", "STEP",      "CODE",  "WRITE",      "GSW",
      "S",        "W",     "0",        "1",         "2",         "7",     "-1",         "0.5",
      "1e999",    "nan",   "x",        "age",       "*",         ",",     "99999999999"};
  std::vector<std::string> lines = sections[random() % sections.size()];
  for (int change = static_cast<int>(random() % 4); change > 0; --change) {
    std::size_t at = random() % lines.size();
    switch (random() % 4) {
      case 0:
        // The last line is never dropped, so random() % lines.size() does not divide by zero on
        // the next change.
        if (lines.size() > 1) lines.erase(lines.begin() + static_cast<long>(at));
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
        break;
      case 2:
        std::swap(lines[at], lines[random() % lines.size()]);
        break;
      default: {
        std::string& line = lines[at];
        // Looks for a blank from a random place and replaces the word after it, or the first word
        // if there is none. In "STEP a 3", place 5 finds the blank at 6 and replaces "3"; place 7
        // finds none and replaces "STEP".
        std::size_t blank = line.find(' ', random() % line.size());
        std::size_t start = blank == std::string::npos ? 0 : blank + 1;
        std::size_t end = line.find(' ', start);
        line.replace(start, end == std::string::npos ? std::string::npos : end - start,
                     words[random() % words.size()]);
      }
    }
  }
  std::string text;
  // About one line in five ends in a carriage return and a line feed, so one text can mix both
  // endings.
  for (const std::string& line : lines) text += line + (random() % 5 == 0 ? "\r\n" : "\n");
  return text;
}

// Splits with the same line source that the readers use, so line numbers in problems can be
// compared with these lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  StringLineSource source(text);
  std::string_view line;
  while (source.next(line)) lines.emplace_back(line);
  return lines;
}

bool isColumn(int column, const ControlSection& section) {
  return column >= 1 && column <= section.variables;
}

TEST(FormatsRobustness, EverySectionGivesProblemsThatPointIntoItOrAConsistentRecord) {
  // The generator's sequence is fixed by the standard and randomSection draws from it directly, so
  // the sections are the same on every library.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string text = randomSection(random);
    std::vector<std::string> lines = linesOf(text);
    StringLineSource source(text, "random.ctl");
    SectionReading reading = readControlSection(source);
    for (const Problem& problem : reading.problems) {
      ASSERT_GE(problem.line, 1) << text;
      ASSERT_LE(problem.line, static_cast<long>(std::max<std::size_t>(lines.size(), 1))) << text;
      // A column of 0 or less is taken as no column and left unchecked. The assertions above end
      // the test on a bad line number, so the index line - 1 is within the lines here.
      if (problem.column > 0) {
        ASSERT_LE(static_cast<std::size_t>(problem.column), lines[problem.line - 1].size()) << text;
      }
      ASSERT_FALSE(problem.message.empty()) << text;
    }
    // With problems the record may be half filled, so its contents are checked only when there are
    // none.
    if (!reading.problems.empty()) continue;
    const ControlSection& section = reading.section;
    // Exactly one holds: the data follow the section, or a data name is given.
    EXPECT_NE(section.dataFollows, !section.dataName.empty()) << text;
    EXPECT_GE(section.variables, 1) << text;
    EXPECT_LE(section.names.size(), static_cast<std::size_t>(section.variables)) << text;
    for (const MissingRange& range : section.missing) {
      EXPECT_TRUE(isColumn(range.column, section)) << text;
      EXPECT_LE(range.lowest, range.highest) << text;
    }
    if (section.kind == AnalysisKind::anova) {
      EXPECT_EQ(section.levels.size(), section.design.size()) << text;
      EXPECT_EQ(section.variables, 1 + section.covariates + section.continuous) << text;
    }
    if (section.kind == AnalysisKind::regression) {
      EXPECT_TRUE(isColumn(section.dependent, section)) << text;
      EXPECT_FALSE(section.steps.empty()) << text;
    }
  }
}

TEST(FormatsRobustness, EveryRowIsReadOrRefusedWithAPlaceInIt) {
  std::mt19937 random(7);
  static const std::vector<std::string> pieces = {"1", "-2.5", " ", "\t",     ",",  "e",
                                                  ".", "x",    "+", "9e9999", "\r", "0"};
  // How a distribution turns bits into a value is left to the library, so these texts may differ
  // between libraries even with the same seed.
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Counts down to 0 inclusive, giving one to four lines, each of none to seven pieces; blank
    // lines are therefore among the input.
    for (int line = static_cast<int>(random() % 4); line >= 0; --line) {
      for (int piece = static_cast<int>(random() % 8); piece > 0; --piece) {
        text += pieces[pick(random)];
      }
      text += '\n';
    }
    std::vector<std::string> lines = linesOf(text);
    StringLineSource source(text, "random.dat");
    DataReader reader(source, {0, 2, {}});
    // Only FormatError counts as a refusal. Any other exception leaves the test body and fails it.
    // The first refusal ends the round, so later rows of that text are not read.
    try {
      while (reader.next()) {
        ASSERT_EQ(reader.values().size(), 2u);
      }
    } catch (const FormatError& error) {
      const Problem& problem = error.problem();
      ASSERT_GE(problem.line, 1) << text;
      ASSERT_LE(static_cast<std::size_t>(problem.line), lines.size()) << text;
      ASSERT_GE(problem.column, 1) << text;
      // The column may be one past the end, for a row that stops too early: on "1" it may be 2,
      // and on an empty line only 1 is allowed.
      ASSERT_LE(static_cast<std::size_t>(problem.column), lines[problem.line - 1].size() + 1)
          << text;
    }
  }
}

}  // namespace
}  // namespace mibo::formats
