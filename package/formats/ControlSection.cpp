/*
 * Turns the statements of an analysis section into a ControlSection and a list of problems, going
 * on after a bad statement so that one run can report several mistakes. readStatements cuts lines
 * into Statements tied to a KeywordRule, and checkPlaceAndRepeats drops those that do not fit. The
 * rest go to their rule's handler in the order set by the rules, not by the file, because later
 * handlers check against values stored by earlier ones. A Reading carries the result and the
 * bookkeeping through these steps. Checks across statements come last, and the problems are then
 * sorted into file order.
 */
#include "formats/ControlSection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

#include "formats/DecimalNumber.h"
#include "formats/TextColumns.h"

namespace mibo::formats {
namespace {

// Limits counts, column numbers and the words of a list. An ANOVA row of 1 plus two such counts is
// at most 200001, which fits a 32-bit int.
constexpr long mostValues = 100000;
// Also bounds CONTRAST, which takes a letter and at most this many weights.
constexpr long mostLevels = 32767;
// The message in readNames spells this limit out as 8, so the two change together.
constexpr std::size_t longestName = 8;
// Bounds the letters of DESIGN and the counts of LEVELS; the message in readDesign has its own 5
// in the text.
constexpr std::size_t mostFactors = 5;

// One bit for each analysis, so that a rule can name several: regressionOnly | dummyOnly is 6, and
// 6 & anovaOnly is 0, which keeps VARIABLES out of an ANOVA.
enum KindSet : unsigned { anovaOnly = 1, regressionOnly = 2, dummyOnly = 4, everyKind = 7 };

unsigned kindBit(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::anova:
      return anovaOnly;
    case AnalysisKind::regression:
      return regressionOnly;
    case AnalysisKind::dummy:
      return dummyOnly;
  }
  return 0;
}

std::string_view kindWord(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::anova:
      return "ANOVA";
    case AnalysisKind::regression:
      return "REGRESSION";
    case AnalysisKind::dummy:
      return "DUMMY";
  }
  return "";
}

// A word keeps its column, counted from 1, so that a problem can point at the value itself rather
// than at the statement.
struct Word {
  std::string text;
  int column = 0;
};

// Declared ahead because a Statement points to its rule while the rule's handler takes a
// Statement.
struct KeywordRule;

// One statement as read: its keyword's rule, its values, and the text after the keyword.
struct Statement {
  // Points into the table of keywordRules. readStatements keeps only statements that have a rule,
  // so the later steps use it without a test.
  const KeywordRule* rule = nullptr;
  long line = 0;
  int column = 0;
  std::vector<Word> values;
  std::string rest;  // the values as one text, inner blanks kept (a file name)
};

// The working state handed to each handler. section and problems refer to the result being built
// in readControlSection, so handlers write straight into it; the other fields serve checks between
// statements and end with the reading.
struct Reading {
  ControlSection& section;
  std::vector<Problem>& problems;
  const std::string& file;
  // Needed beside section.kind, whose default is ANOVA and so cannot show that ANALYSIS was absent
  // or misspelt.
  bool kindKnown = false;
  bool designKnown = false;           // a valid DESIGN was read
  std::vector<long> stepLines{};      // per column entered, the line of its step
  std::vector<int> enteredColumns{};  // parallel to stepLines
  std::vector<long> contrastLines{};  // parallel to section.contrasts
  std::vector<long> missingLines{};   // parallel to section.missing
  long firstContentLine = 0;          // the first line that is neither blank nor a comment
  int firstContentColumn = 0;

  void problem(long line, int column, std::string message) {
    problems.push_back({file, line, column, std::move(message)});
  }
};

using Handler = void (*)(Reading&, const Statement&);

struct KeywordRule {
  std::string_view word;
  unsigned kinds;        // the analyses it belongs to
  unsigned requiredFor;  // the analyses that need it
  bool repeats;
  int order;  // statements are taken in this order, then as in the file
  // Also identifies the statement: other functions compare it with readData, readAnalysis and the
  // like instead of the keyword's text, so a handler must not be shared by two rules.
  Handler read;
  std::string_view usage;
};

// Changes ASCII letters only, whatever the locale, and leaves other bytes alone. Keywords, names
// and design letters are compared through it, so their case does not matter.
std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string quoted(std::string_view text) {
  return quotedText(text);
}

// The shortest text that reads back as the value, whatever the locale.
std::string numberText(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308.
  // to_chars writes no terminator, so the text is bounded by end.
  char digits[32];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return error == std::errc() ? std::string(digits, end) : std::string("?");
}

// "1 value", "3 values".
std::string valuesText(int count) {
  return std::to_string(count) + (count == 1 ? " value" : " values");
}

// Guards the handlers' indexing into values, so it must come before it. Too many values put the
// problem at the first extra one: SKIP 3 4 has two where one is allowed, so it points at the 4.
// Too few put it at the keyword.
bool hasCount(Reading& reading, const Statement& statement, std::size_t least, std::size_t most) {
  std::size_t count = statement.values.size();
  if (count >= least && count <= most) return true;
  int column = count > most ? statement.values[most].column : statement.column;
  reading.problem(statement.line, column, std::string(statement.rule->usage));
  return false;
}

// readWhole is given the upper limit; the lower one is tested here. A false return means the
// problem has already been reported, so callers add none.
bool whole(Reading& reading, long line, const Word& word, long least, long most, long& value,
           std::string_view what) {
  NumberReading result = readWhole(word.text, most, value);
  if (result == NumberReading::number && value >= least) return true;
  // The largest long stands for no upper limit, so SKIP is told "0 or more" instead of a range
  // ending in a huge number.
  std::string range = most == std::numeric_limits<long>::max()
                          ? std::to_string(least) + " or more"
                          : std::to_string(least) + " to " + std::to_string(most);
  reading.problem(
      line, word.column,
      std::string(what) + " must be a whole number of " + range + ", not " + quoted(word.text));
  return false;
}

bool decimal(Reading& reading, long line, const Word& word, double& value) {
  switch (readDecimal(word.text, value)) {
    case NumberReading::number:
      return true;
    case NumberReading::outOfRange:
      reading.problem(line, word.column, quoted(word.text) + " is beyond the range of numbers");
      return false;
    case NumberReading::notNumber:
      break;
  }
  reading.problem(line, word.column, quoted(word.text) + " is not a number");
  return false;
}

// A column by its number from 1 or by its name in NAMES.
bool column(Reading& reading, long line, const Word& word, int& value) {
  long number = 0;
  NumberReading result = readWhole(word.text, mostValues, number);
  const ControlSection& section = reading.section;
  // Only a text that is not a number is looked up in NAMES, where the position gives the column:
  // with NAMES Y X1 X2, x1 is column 2. NAMES has a lower order than the statements that refer to
  // columns, so the list is complete by then.
  if (result == NumberReading::notNumber) {
    std::string name = upper(word.text);
    for (std::size_t i = 0; i < section.names.size(); ++i) {
      if (upper(section.names[i]) == name) {
        value = static_cast<int>(i) + 1;
        return true;
      }
    }
    reading.problem(line, word.column,
                    quoted(word.text) + " is neither a column number nor a name given in NAMES");
    return false;
  }
  if (result == NumberReading::number && number == 0) {
    reading.problem(line, word.column, "columns are numbered from 1");
    return false;
  }
  // variables is 0 while no valid row length is known. The only limit is then mostValues, and a
  // number within it is taken without a check against the row.
  if (result == NumberReading::outOfRange && section.variables == 0) {
    reading.problem(line, word.column, "column " + word.text + " is beyond any row");
    return false;
  }
  if (result == NumberReading::outOfRange ||
      (section.variables > 0 && number > section.variables)) {
    reading.problem(
        line, word.column,
        "column " + word.text + " is beyond the " + valuesText(section.variables) + " of a row");
    return false;
  }
  // Set only on success, so a field passed in, such as dependent, keeps its earlier value after a
  // problem.
  value = static_cast<int>(number);
  return true;
}

// The position of a design letter, or npos when it is not a letter of the design.
std::size_t designLetter(Reading& reading, long line, const Word& word, char letter,
                         std::string_view keyword) {
  // readTrend has already refused words with other characters; this test serves CONTRAST, which
  // passes on a single character of whatever kind.
  if (letter < 'A' || letter > 'Z') {
    reading.problem(
        line, word.column,
        std::string(keyword) + " takes letters of the design, not " + quoted(word.text));
    return std::string::npos;
  }
  // Without a valid DESIGN the letter cannot be checked, and a second problem would only repeat
  // the first. npos - 1 differs from npos, so callers go on, but it is no index: designKnown must
  // be tested before it is used as one.
  if (!reading.designKnown) return std::string::npos - 1;
  const std::string& design = reading.section.design;
  std::size_t at = design.find(letter);
  if (at == std::string::npos) {
    reading.problem(line, word.column,
                    std::string(keyword) + " letter " + std::string(1, letter) +
                        " is not a letter of the design " + design);
    return at;
  }
  // S is found in the design like a factor, so it needs a refusal of its own.
  if (letter == 'S') {
    reading.problem(line, word.column, "S, the subjects, takes no " + std::string(keyword));
    return std::string::npos;
  }
  return at;
}

// Run ahead of the other handlers and for the first statement only, because the kind decides which
// statements are accepted. On an unknown word kindKnown stays false, which turns off the checks
// that depend on the kind.
void readAnalysis(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, 1)) return;
  std::string word = upper(statement.values[0].text);
  for (AnalysisKind kind : {AnalysisKind::anova, AnalysisKind::regression, AnalysisKind::dummy}) {
    if (word == kindWord(kind)) {
      reading.section.kind = kind;
      reading.kindKnown = true;
      return;
    }
  }
  reading.problem(statement.line, statement.values[0].column, std::string(statement.rule->usage));
}

// Takes the trimmed text whole, so a file name may hold blanks. An empty one means that the rows
// follow in the same source, just where readStatements stops.
void readData(Reading& reading, const Statement& statement) {
  reading.section.dataName = statement.rest;
  reading.section.dataFollows = statement.rest.empty();
}

void readSkip(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, 1)) return;
  whole(reading, statement.line, statement.values[0], 0, std::numeric_limits<long>::max(),
        reading.section.skip, "SKIP");
}

// Changes into only when the number passes, so after a problem the count keeps its default of 0.
void readCount(Reading& reading, const Statement& statement, long least, int& into,
               std::string_view what) {
  if (!hasCount(reading, statement, 1, 1)) return;
  long value = 0;
  if (whole(reading, statement.line, statement.values[0], least, mostValues, value, what)) {
    into = static_cast<int>(value);
  }
}

void readVariables(Reading& reading, const Statement& statement) {
  readCount(reading, statement, 1, reading.section.variables, "VARIABLES");
}

void readCovariates(Reading& reading, const Statement& statement) {
  readCount(reading, statement, 0, reading.section.covariates, "COVARIATES");
}

void readContinuous(Reading& reading, const Statement& statement) {
  readCount(reading, statement, 0, reading.section.continuous, "CONTINUOUS");
}

void readNames(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, mostValues)) return;
  std::vector<std::string>& names = reading.section.names;
  for (const Word& word : statement.values) {
    long ignored = 0;
    if (static_cast<std::size_t>(columnsOf(word.text)) > longestName) {
      reading.problem(statement.line, word.column,
                      "the name " + quoted(word.text) + " is longer than 8 characters");
    } else if (readWhole(word.text, mostValues, ignored) != NumberReading::notNumber) {
      // A number too large to be a column is refused as well, since column would still treat it as
      // a number and not look it up.
      reading.problem(statement.line, word.column,
                      "the name " + quoted(word.text) + " is a number: it would read as a column");
    } else if (std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                 return upper(name) == upper(word.text);
               })) {
      reading.problem(statement.line, word.column,
                      "the name " + quoted(word.text) + " is given twice");
    }
    // A refused name is stored too, because its place in the list is the column number: dropping
    // the second A of A B A C would move C from column 4 to column 3 and bring false problems
    // later.
    names.push_back(word.text);
  }
}

void readMissing(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 3, 3)) return;
  MissingRange range;
  const std::vector<Word>& values = statement.values;
  bool good = column(reading, statement.line, values[0], range.column);
  // The call stands before "&& good" so that it runs even after a failure, and each of the three
  // values can get its own problem.
  good = decimal(reading, statement.line, values[1], range.lowest) && good;
  good = decimal(reading, statement.line, values[2], range.highest) && good;
  if (!good) return;
  // Equal limits pass and leave a single valid value.
  if (range.lowest > range.highest) {
    reading.problem(
        statement.line, values[1].column,
        "the lowest valid value " + values[1].text + " is above the highest " + values[2].text);
    return;
  }
  std::vector<MissingRange>& missing = reading.section.missing;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    // Compared after names have become numbers, so a column given once by name and once by number
    // counts as a repeat.
    if (missing[i].column == range.column) {
      reading.problem(statement.line, values[0].column,
                      "MISSING for column " + std::to_string(range.column) +
                          " is given twice (first on line " +
                          std::to_string(reading.missingLines[i]) + ")");
      return;
    }
  }
  missing.push_back(range);
  reading.missingLines.push_back(statement.line);
}

// Accepts 1 to 5 different letters, at least one of them not S, and stores them in upper case.
// design and designKnown are set together at the end, so a refused design stays empty and the
// checks against it are skipped.
void readDesign(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, 1)) return;
  const Word& word = statement.values[0];
  std::string design = upper(word.text);
  for (std::size_t i = 0; i < design.size(); ++i) {
    // The design is one word, so the letter at index i stands i columns after its start.
    int at = word.column + static_cast<int>(i);
    if (design[i] < 'A' || design[i] > 'Z') {
      reading.problem(statement.line, at, "the design may hold only letters, one per factor");
      return;
    }
    // find gives the first place of the letter, so a smaller index means a repeat: in ABA the
    // letter at index 2 is found at 0.
    if (design.find(design[i]) < i) {
      reading.problem(statement.line, at,
                      design[i] == 'S' ? std::string("the design holds more than one S")
                                       : "the letter " + std::string(1, design[i]) +
                                             " is given twice in the design");
      return;
    }
  }
  if (design.size() > mostFactors) {
    reading.problem(statement.line, word.column, "the design has more than 5 letters");
    return;
  }
  // With repeats refused above, this catches the design S alone.
  if (design.find_first_not_of('S') == std::string::npos) {
    reading.problem(statement.line, word.column, "the design needs a factor other than S");
    return;
  }
  reading.section.design = design;
  reading.designKnown = true;
}

// Runs after DESIGN wherever the two stand in the file. Without a valid design each count is still
// checked, but not how many there are.
void readLevels(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, mostFactors)) return;
  const std::string& design = reading.section.design;
  if (reading.designKnown && statement.values.size() != design.size()) {
    reading.problem(statement.line, statement.column,
                    "LEVELS gives " + std::to_string(statement.values.size()) + " counts for the " +
                        std::to_string(design.size()) + " letters of the design " + design);
    return;
  }
  std::vector<int> levels;
  bool good = true;
  for (std::size_t i = 0; i < statement.values.size(); ++i) {
    long value = 0;
    std::string what = "the level count";
    if (reading.designKnown) {
      what += design[i] == 'S' ? " of S (subjects per cell)" : " of " + std::string(1, design[i]);
    }
    good = whole(reading, statement.line, statement.values[i], 2, mostLevels, value, what) && good;
    levels.push_back(static_cast<int>(value));
  }
  // One bad count discards the whole list. readContrast then finds a size other than the design's
  // and leaves out its check on the number of weights.
  if (good) reading.section.levels = levels;
}

// Letters may be joined or apart: TREND AB and TREND A B both give AB. The statement may repeat
// and trend gathers the letters of each, so a letter given on two lines is also reported as given
// twice.
void readTrend(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, mostValues)) return;
  std::string& trend = reading.section.trend;
  for (const Word& word : statement.values) {
    std::string letters = upper(word.text);
    if (std::any_of(letters.begin(), letters.end(), [](char c) { return c < 'A' || c > 'Z'; })) {
      reading.problem(statement.line, word.column,
                      "TREND takes letters of the design, not " + quoted(word.text));
      continue;
    }
    for (std::size_t i = 0; i < letters.size(); ++i) {
      Word letter{std::string(1, letters[i]), word.column + static_cast<int>(i)};
      // designLetter has reported the reason; the other letters of the word are still tried.
      if (designLetter(reading, statement.line, letter, letters[i], "TREND") == std::string::npos) {
        continue;
      }
      if (trend.find(letters[i]) != std::string::npos) {
        reading.problem(statement.line, letter.column,
                        "TREND gives the letter " + letter.text + " twice");
        continue;
      }
      trend += letters[i];
    }
  }
}

void readContrast(Reading& reading, const Statement& statement) {
  // A letter and at least two weights, matching the lowest level count of 2.
  if (!hasCount(reading, statement, 3, mostLevels + 1)) return;
  const Word& letterWord = statement.values[0];
  std::string letter = upper(letterWord.text);
  if (letter.size() != 1) {
    reading.problem(statement.line, letterWord.column, std::string(statement.rule->usage));
    return;
  }
  std::size_t at = designLetter(reading, statement.line, letterWord, letter[0], "CONTRAST");
  if (at == std::string::npos) return;
  Contrast contrast{letter[0], {}};
  bool good = true;
  for (std::size_t i = 1; i < statement.values.size(); ++i) {
    double weight = 0;
    good = decimal(reading, statement.line, statement.values[i], weight) && good;
    contrast.weights.push_back(weight);
  }
  if (!good) return;
  const std::vector<int>& levels = reading.section.levels;
  // levels[at] is read only when the design is known and has one count per letter. Without
  // designKnown, at would be the npos - 1 of designLetter and lie far outside the list.
  if (reading.designKnown && levels.size() == reading.section.design.size() &&
      contrast.weights.size() != static_cast<std::size_t>(levels[at])) {
    reading.problem(statement.line, statement.values[1].column,
                    "CONTRAST gives " + std::to_string(contrast.weights.size()) +
                        " weights for the " + std::to_string(levels[at]) + " levels of " + letter);
    return;
  }
  double sum = 0;
  double size = 0;
  for (double weight : contrast.weights) {
    sum += weight;
    size += std::abs(weight);
  }
  // Tested before the sum, because weights of 0 would pass there: 0 is not greater than 1e-9 * 0.
  if (size == 0) {
    reading.problem(statement.line, statement.values[1].column, "the weights are all 0");
    return;
  }
  // The limit grows with the weights, so rounding is forgiven: 0.1 0.2 -0.3 sums to about 5.6e-17
  // in doubles, far below 1e-9 * 0.6.
  if (std::abs(sum) > 1e-9 * size) {
    reading.problem(statement.line, statement.values[1].column,
                    "the weights sum to " + numberText(sum) + ", not to 0");
    return;
  }
  std::vector<Contrast>& contrasts = reading.section.contrasts;
  for (std::size_t c = 0; c < contrasts.size(); ++c) {
    const Contrast& other = contrasts[c];
    // Contrasts of different letters are not compared. The equal lengths keep inner_product from
    // running past the end of the second list; they can differ only while the design or its levels
    // are not known.
    if (other.letter != contrast.letter || other.weights.size() != contrast.weights.size()) {
      continue;
    }
    double product = std::inner_product(other.weights.begin(), other.weights.end(),
                                        contrast.weights.begin(), 0.0);
    // Measures the product against the lengths of both contrasts. -1 0 1 and 1 -2 1 give -1 + 0 +
    // 1 = 0 and pass; -1 0 1 and -1 1 0 give 1 against a scale of sqrt(2 * 2) = 2, so the second
    // is refused.
    double scale = std::sqrt(
        std::inner_product(other.weights.begin(), other.weights.end(), other.weights.begin(), 0.0) *
        std::inner_product(contrast.weights.begin(), contrast.weights.end(),
                           contrast.weights.begin(), 0.0));
    if (std::abs(product) > 1e-9 * scale) {
      reading.problem(statement.line, statement.values[1].column,
                      "this contrast of " + letter + " is not orthogonal to the one on line " +
                          std::to_string(reading.contrastLines[c]));
      return;
    }
  }
  contrasts.push_back(std::move(contrast));
  // Added together with the contrast, so that the same index finds its line for the message above.
  reading.contrastLines.push_back(statement.line);
}

// Its order puts it ahead of STEP, so that readStep can compare columns with it.
void readDependent(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, 1)) return;
  column(reading, statement.line, statement.values[0], reading.section.dependent);
}

// Leaves out a refused column and goes on with the rest: after STEP 2 3, the statement STEP 3 4
// reports the 3 and stores a step holding 4 alone.
void readStep(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, mostValues)) return;
  std::vector<int> step;
  for (const Word& word : statement.values) {
    int value = 0;
    if (!column(reading, statement.line, word, value)) continue;
    // A dependent that was not read is 0 and matches nothing here, since column yields 1 or more.
    if (value == reading.section.dependent) {
      reading.problem(statement.line, word.column,
                      "column " + std::to_string(value) + " is the dependent variable");
      continue;
    }
    // The list also holds the columns already taken in this step, so the line found tells a repeat
    // within the step from one at an earlier step.
    auto earlier = std::find(reading.enteredColumns.begin(), reading.enteredColumns.end(), value);
    if (earlier != reading.enteredColumns.end()) {
      long line = reading.stepLines[earlier - reading.enteredColumns.begin()];
      reading.problem(statement.line, word.column,
                      "column " + std::to_string(value) +
                          (line == statement.line
                               ? std::string(" is given twice in this step")
                               : " was entered at the step on line " + std::to_string(line)));
      continue;
    }
    reading.enteredColumns.push_back(value);
    reading.stepLines.push_back(statement.line);
    step.push_back(value);
  }
  reading.section.steps.push_back(std::move(step));
}

void readConstant(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 1, 1)) return;
  std::string word = upper(statement.values[0].text);
  if (word == "YES" || word == "NO") {
    reading.section.constant = word == "YES";
    return;
  }
  reading.problem(statement.line, statement.values[0].column, std::string(statement.rule->usage));
}

void readCode(Reading& reading, const Statement& statement) {
  if (!hasCount(reading, statement, 2, 2)) return;
  Coding coding;
  // The coding is checked even when the column fails, so one CODE can bring two problems.
  bool good = column(reading, statement.line, statement.values[0], coding.column);
  std::string scheme = upper(statement.values[1].text);
  if (scheme == "DUMMY") {
    coding.scheme = CodeScheme::dummy;
  } else if (scheme == "EFFECT") {
    coding.scheme = CodeScheme::effect;
  } else if (scheme == "ORTHOGONAL") {
    coding.scheme = CodeScheme::orthogonal;
  } else {
    reading.problem(
        statement.line, statement.values[1].column,
        "the coding must be DUMMY, EFFECT or ORTHOGONAL, not " + quoted(statement.values[1].text));
    good = false;
  }
  if (good) reading.section.codes.push_back(coding);
}

void readWrite(Reading& reading, const Statement& statement) {
  // More than one word is allowed because a file name may hold blanks, which rest keeps.
  if (!hasCount(reading, statement, 1, mostValues)) return;
  reading.section.writeName = statement.rest;
}

// The order numbers carry the dependencies: 0 is ANALYSIS, 1 the counts and names, 2 DESIGN, 3
// LEVELS, 4 DEPENDENT, and 5 the statements that may be checked against those. There must be a
// single table, because statements keep pointers into it and checkPlaceAndRepeats turns them into
// indexes. A new keyword also changes the 17 in both array types.
const std::array<KeywordRule, 17>& keywordRules() {
  static const std::array<KeywordRule, 17> rules{{
      {"ANALYSIS", everyKind, everyKind, false, 0, readAnalysis,
       "ANALYSIS takes one word: ANOVA, REGRESSION or DUMMY"},
      {"DATA", everyKind, everyKind, false, 5, readData, ""},
      {"SKIP", everyKind, 0, false, 5, readSkip,
       "SKIP takes one number: the lines at the top of the data file to pass over"},
      {"VARIABLES", regressionOnly | dummyOnly, regressionOnly | dummyOnly, false, 1, readVariables,
       "VARIABLES takes one number: the values in each data row"},
      {"NAMES", everyKind, 0, false, 1, readNames, "NAMES takes one name per column"},
      {"MISSING", everyKind, 0, true, 5, readMissing,
       "MISSING takes a column, the lowest valid value and the highest valid value"},
      {"DESIGN", anovaOnly, anovaOnly, false, 2, readDesign,
       "DESIGN takes the design: one letter per factor, S for the subjects"},
      {"LEVELS", anovaOnly, anovaOnly, false, 3, readLevels,
       "LEVELS takes one level count per letter of the design"},
      {"COVARIATES", anovaOnly, 0, false, 1, readCovariates,
       "COVARIATES takes one number: the covariates in each row"},
      {"CONTINUOUS", anovaOnly, 0, false, 1, readContinuous,
       "CONTINUOUS takes one number: the continuous factors in each row"},
      {"TREND", anovaOnly, 0, true, 5, readTrend, "TREND takes letters of the design"},
      {"CONTRAST", anovaOnly, 0, true, 5, readContrast,
       "CONTRAST takes a letter of the design and one weight per level"},
      {"DEPENDENT", regressionOnly, regressionOnly, false, 4, readDependent,
       "DEPENDENT takes one column"},
      {"STEP", regressionOnly, regressionOnly, true, 5, readStep,
       "STEP takes the columns entered at this step"},
      {"CONSTANT", regressionOnly, 0, false, 5, readConstant,
       "CONSTANT takes YES or NO: whether the model has a constant"},
      {"CODE", dummyOnly, dummyOnly, true, 5, readCode,
       "CODE takes a column and DUMMY, EFFECT or ORTHOGONAL"},
      {"WRITE", dummyOnly, dummyOnly, false, 5, readWrite,
       "WRITE takes the name of the data file to write"},
  }};
  return rules;
}

// Matches the whole word, without abbreviations. nullptr leaves the caller to tell a row of
// numbers from an unknown word.
const KeywordRule* findRule(std::string_view word) {
  std::string key = upper(word);
  for (const KeywordRule& rule : keywordRules()) {
    if (rule.word == key) return &rule;
  }
  return nullptr;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words of a line with their columns; the rest after the first word, trimmed.
std::vector<Word> splitWords(std::string_view line, std::string& rest) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) break;
    std::size_t begin = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    // At the second word, rest takes the line from there to its last non-blank: DATA my file.txt
    // gives "my file.txt", while the words my and file.txt are also kept apart, at columns 6 and
    // 9. A line of one word leaves rest as it was.
    if (words.size() == 1) {
      std::size_t end = line.find_last_not_of(" \t");
      rest = std::string(line.substr(begin, end + 1 - begin));
    }
    words.push_back({std::string(line.substr(begin, at - begin)), static_cast<int>(begin) + 1});
  }
  return words;
}

// Reads the statements up to the end of the source or to a DATA without a name.
std::vector<Statement> readStatements(LineSource& source, Reading& reading) {
  std::vector<Statement> statements;
  bool inRows = false;
  for (;;) {
    std::string_view line;
    // Tells the two kinds of error apart: if the number has moved on, one line was bad and the
    // next can be tried; if not, another try could fail the same way without end.
    long before = source.lineNumber();
    try {
      if (!source.next(line)) break;
    } catch (const FormatError& error) {
      reading.problems.push_back(error.problem());
      if (source.lineNumber() == before) break;  // a read error: nothing more can be read
      continue;
    }
    Statement statement;
    std::vector<Word> words = splitWords(line, statement.rest);
    // Passed over before inRows is touched, so a blank line or a comment does not split a run of
    // rows into two problems.
    if (words.empty() || words[0].text[0] == '*') continue;
    statement.rule = findRule(words[0].text);
    statement.line = source.lineNumber();
    statement.column = words[0].column;
    // Set even for a line refused below, so that readControlSection can tell a section without a
    // usable statement from an empty one.
    if (reading.firstContentLine == 0) {
      reading.firstContentLine = statement.line;
      reading.firstContentColumn = statement.column;
    }
    bool wasInRows = inRows;
    double ignored = 0;
    inRows = statement.rule == nullptr &&
             readDecimal(words[0].text, ignored) != NumberReading::notNumber;
    if (inRows) {
      // Rows where statements belong: told once for each run of them.
      if (!wasInRows) {
        reading.problem(statement.line, statement.column,
                        "a row of numbers where a statement belongs: data rows follow a DATA "
                        "line without a name");
      }
      continue;
    }
    if (statement.rule == nullptr) {
      reading.problem(statement.line, statement.column,
                      quoted(words[0].text) + " is not a keyword of the analysis section");
      continue;
    }
    statement.values.assign(words.begin() + 1, words.end());
    // Worked out before the move below, which takes the values away.
    bool dataFollows = statement.rule->read == readData && statement.values.empty();
    statements.push_back(std::move(statement));
    // Another read would swallow the first data row, which belongs to whoever reads the source
    // next.
    if (dataFollows) break;
  }
  return statements;
}

// Puts into taken the statements whose handlers may run and reports the ones it leaves out. taken
// points into statements, so that vector must not change while the pointers are in use.
void checkPlaceAndRepeats(Reading& reading, std::vector<const Statement*>& taken,
                          const std::vector<Statement>& statements) {
  std::vector<const Statement*> first(keywordRules().size(), nullptr);
  for (const Statement& statement : statements) {
    // The rule's place in the table, which is also its index in first.
    std::size_t index = statement.rule - keywordRules().data();
    if (reading.kindKnown && (statement.rule->kinds & kindBit(reading.section.kind)) == 0) {
      reading.problem(statement.line, statement.column,
                      std::string(statement.rule->word) + " does not belong to ANALYSIS " +
                          std::string(kindWord(reading.section.kind)));
      continue;
    }
    if (first[index] != nullptr && !statement.rule->repeats) {
      reading.problem(statement.line, statement.column,
                      std::string(statement.rule->word) + " is given twice (first on line " +
                          std::to_string(first[index]->line) + ")");
      continue;
    }
    if (first[index] == nullptr) first[index] = &statement;
    taken.push_back(&statement);
  }
  // Without a kind it is unknown what is required. With one, statements has a front, since only
  // reading the first statement sets kindKnown.
  if (!reading.kindKnown) return;
  const Statement& analysis = statements.front();
  for (std::size_t i = 0; i < keywordRules().size(); ++i) {
    const KeywordRule& rule = keywordRules()[i];
    if (first[i] == nullptr && (rule.requiredFor & kindBit(reading.section.kind)) != 0) {
      // Column 0 sorts these ahead of other problems on the ANALYSIS line, and the stable sort
      // keeps them in table order.
      reading.problem(analysis.line, 0,
                      "ANALYSIS " + std::string(kindWord(reading.section.kind)) + " needs a " +
                          std::string(rule.word) + " statement");
    }
  }
}

// Compares results of different handlers, so it must run after them and after the last
// setAnovaRow.
void checkWhole(Reading& reading, const std::vector<Statement>& statements) {
  ControlSection& section = reading.section;
  auto lineOf = [&statements](Handler read) {
    for (const Statement& statement : statements) {
      if (statement.rule->read == read) return statement.line;
    }
    return 0L;
  };
  if (section.variables > 0 && section.names.size() > static_cast<std::size_t>(section.variables)) {
    for (const Statement& statement : statements) {
      if (statement.rule->read != readNames) continue;
      // The index of the first name too many: with 3 values in a row and NAMES A B C D, it is 3
      // and points at D.
      std::size_t extra = static_cast<std::size_t>(section.variables);
      reading.problem(statement.line,
                      extra < statement.values.size() ? statement.values[extra].column : 0,
                      "NAMES gives " + std::to_string(section.names.size()) + " names for the " +
                          valuesText(section.variables) + " of a row");
    }
  }
  // The test for an empty name keeps a missing WRITE from matching a DATA without a name. The
  // names are compared exactly as written.
  if (section.kind == AnalysisKind::dummy && !section.writeName.empty() &&
      section.writeName == section.dataName) {
    reading.problem(lineOf(readWrite), 0, "WRITE names the data file that is read");
  }
}

// An analysis-of-variance row: the dependent variable, the covariates, the continuous factors.
void setAnovaRow(Reading& reading) {
  ControlSection& section = reading.section;
  // COVARIATES 2 and CONTINUOUS 1 make a row of 1 + 2 + 1 = 4 values. kindKnown matters because a
  // kind that was not read looks like ANOVA, and a VARIABLES count would be overwritten.
  if (reading.kindKnown && section.kind == AnalysisKind::anova) {
    section.variables = 1 + section.covariates + section.continuous;
  }
}

}  // namespace

SectionReading readControlSection(LineSource& source) {
  SectionReading result;
  Reading reading{result.section, result.problems, source.name()};
  // Taken before reading starts, as the place to report an empty section.
  long firstLine = source.lineNumber() + 1;
  std::vector<Statement> statements = readStatements(source, reading);
  if (statements.empty() && reading.firstContentLine != 0) {
    reading.problem(reading.firstContentLine, reading.firstContentColumn,
                    "the analysis section must begin with ANALYSIS");
  } else if (statements.empty()) {
    reading.problem(firstLine, 0, "the analysis section is empty: it must begin with ANALYSIS");
  } else if (statements.front().rule->read != readAnalysis) {
    reading.problem(statements.front().line, statements.front().column,
                    "the analysis section must begin with ANALYSIS");
  } else {
    readAnalysis(reading, statements.front());
  }
  std::vector<const Statement*> taken;
  checkPlaceAndRepeats(reading, taken, statements);
  // Lets LEVELS stand above DESIGN in the file and still run after it. Being stable, the sort
  // keeps statements of equal order as in the file, so steps and TREND letters gather in the order
  // given.
  std::stable_sort(taken.begin(), taken.end(), [](const Statement* a, const Statement* b) {
    return a->rule->order < b->rule->order;
  });
  bool rowKnown = false;
  for (const Statement* statement : taken) {
    if (statement->rule->read == readAnalysis) {
      // The first statement was read above. An ANALYSIS gets here from a later place only when
      // another keyword came first; after a leading ANALYSIS it was dropped as a repeat.
      if (statement != &statements.front()) {
        reading.problem(statement->line, statement->column, "ANALYSIS must be the first statement");
      }
      continue;
    }
    // The counts have order 1 and are complete here. The row length must be set before the
    // handlers of higher order, as MISSING checks its column against it.
    if (statement->rule->order > 1 && !rowKnown) {
      setAnovaRow(reading);
      rowKnown = true;
    }
    statement->rule->read(reading, *statement);
  }
  // Covers a section where no statement of order above 1 was taken; otherwise it sets the same
  // value again.
  setAnovaRow(reading);
  checkWhole(reading, statements);
  // Handlers ran in rule order and the checks on the whole came last, so the problems are out of
  // file order. Those at the same line and column stay as they were reported.
  std::stable_sort(result.problems.begin(), result.problems.end(),
                   [](const Problem& a, const Problem& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  return result;
}

// variables is the count from VARIABLES or, for ANOVA, the length worked out by setAnovaRow, so
// the section must have been read to its end first.
DataLayout dataLayoutOf(const ControlSection& section) {
  return {section.skip, section.variables, section.missing};
}

}  // namespace mibo::formats
