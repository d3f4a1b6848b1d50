// Every figure of MISCSTAT's report against an independent system's figures on the same
// data (tests/reference/miscstat/, made by tests/reference/miscstat.R): the data file read
// by the program's reader, computed and printed as the program does, each printed figure
// equal to the reference rounded to the digits printed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceFixture.h"
#include "ReportText.h"

namespace mibo::test {
namespace {

using miscstat::Analysis;
using miscstat::Request;

// Compares printed reports with reference figures stored under text keys. Each case is loaded by
// name, requestFor turns its input keys into a request, the caller adds the columns to analyse,
// and run reads the data file of the same name into a report. Cells are then picked out by label
// or position and passed to expectFigure, expectCount or expectP with the matching key. Keys use
// column names while requests and headings use column numbers, so the lists of name and number
// pairs must agree with the order of columns in the data file.
std::string casePath(const std::string& name, const char* ext) {
  return std::string(MIBO_REFERENCE_DIR) + "/miscstat/" + name + "." + ext;
}

// The name is the common stem of the .expected and .dat files and also labels failures.
struct Case {
  std::string name;
  ReferenceFigures figures;
};

Case load(const std::string& name) {
  return {name, readReferenceFigures(casePath(name, "expected"))};
}

// For figures that must exist, such as inputs and counts: one without a value throws and ends the
// test. Figures that may be undefined are read through referenceFigure instead.
double figure(const Case& c, const std::string& key) {
  const auto& value = referenceFigure(c.figures, key);
  if (!value) throw std::runtime_error("no value for " + key);
  return *value;
}

// The request of a case: its values per row and the missing ranges its input keys give, for
// the columns named (name, column number).
Request requestFor(const Case& c, Analysis analysis,
                   const std::vector<std::pair<std::string, int>>& named) {
  Request request;
  request.analysis = analysis;
  request.dataName = c.name + ".dat";
  request.layout.values = static_cast<int>(figure(c, "input.values_per_row"));
  for (const auto& [name, column] : named) {
    const std::string low = "input.missing." + name + ".low";
    // A column without a .low key gets no range. Once .low is present, .high must be there too,
    // since figure needs a value.
    if (c.figures.count(low) != 0) {
      request.layout.missing.push_back(
          {column, figure(c, low), figure(c, "input.missing." + name + ".high")});
    }
  }
  return request;
}

WrittenReport run(const Case& c, const Request& request) {
  return reportOn(casePath(c.name, "dat"), request);
}

// A figure printed with ten significant digits and equal to the reference at those digits.
void expectFigure(const std::string& printed, const Case& c, const std::string& key) {
  SCOPED_TRACE(c.name + " " + key);
  const auto& reference = referenceFigure(c.figures, key);
  EXPECT_TRUE(printedAs(printed, reference));
  // printedAs allows half a unit of the last printed digit, so a bare "53" would pass for 53.3;
  // asking for ten digits closes that gap. Zero is exempt because significantDigits skips leading
  // zeros and would count none.
  if (reference && *reference != 0 && printed != "undefined") {
    EXPECT_EQ(significantDigits(printed), 10) << printed;
  }
}

// Compared as text, so a count printed with decimals, such as 12.0, does not match.
void expectCount(const std::string& printed, const Case& c, const std::string& key) {
  SCOPED_TRACE(c.name + " " + key);
  EXPECT_EQ(printed, std::to_string(static_cast<long long>(figure(c, key))));
}

// The number of digits is not checked, so shorter figures pass, and printedAs accepts "<.0001"
// when the reference is below that. The percentages of the frequency table are checked here too.
void expectP(const std::string& printed, const Case& c, const std::string& key) {
  SCOPED_TRACE(c.name + " " + key);
  EXPECT_TRUE(printedAs(printed, referenceFigure(c.figures, key)));
}

void checkDescriptives(const Case& c, const std::vector<std::pair<std::string, int>>& named) {
  std::vector<std::pair<std::string, int>> all = named;
  Request request = requestFor(c, Analysis::descriptives, all);
  for (const auto& entry : named) request.columns.push_back(entry.second);
  const WrittenReport report = run(c, request);
  struct Line {
    const char* label;
    const char* key;
    bool count;
  };
  // Labels are matched from the start of the line, so the two leading blanks of the SE lines are
  // part of them.
  const Line lines[] = {{"Valid values (n)", "n", true},
                        {"Missing", "missing", true},
                        {"Mean", "mean", false},
                        {"Standard deviation", "sd", false},
                        {"Variance", "variance", false},
                        {"Minimum", "min", false},
                        {"Maximum", "max", false},
                        {"Skewness", "skewness", false},
                        {"  SE of skewness", "skewness_se", false},
                        {"Kurtosis", "kurtosis", false},
                        {"  SE of kurtosis", "kurtosis_se", false}};
  // Three columns to a panel; each panel starts at its heading line.
  std::vector<std::size_t> panels;
  for (std::size_t k = 0; k < report.lines.size(); ++k) {
    if (report.lines[k].rfind("Statistic ", 0) == 0) panels.push_back(k);
  }
  // Adding 2 before dividing rounds up: one to three columns need one panel, four need two. A
  // failed ASSERT leaves just this function, so the next case still runs.
  ASSERT_EQ(panels.size(), (named.size() + 2) / 3) << report.text;
  for (std::size_t i = 0; i < named.size(); ++i) {
    // Column i stands in panel i / 3 at cell i % 3: index 4 is the second cell of the second
    // panel. Searching from that panel's heading keeps an earlier panel's equal label from being
    // found.
    const std::size_t from = panels[i / 3];
    for (const Line& line : lines) {
      const std::string key = "desc." + named[i].first + "." + line.key;
      if (c.figures.count(key) == 0) continue;
      const std::vector<std::string> cells = cellsAfter(report, line.label, from);
      ASSERT_GT(cells.size(), i % 3) << line.label;
      if (line.count) {
        expectCount(cells[i % 3], c, key);
      } else {
        expectFigure(cells[i % 3], c, key);
      }
    }
  }
}

TEST(MiscstatReference, DescriptivesOfEveryColumn) {
  checkDescriptives(load("scores"), {{"pre", 2}, {"post", 3}, {"rating", 4}});
  checkDescriptives(load("offset"), {{"x", 1}});
  checkDescriptives(load("tiny"), {{"a", 1}, {"b", 2}, {"c", 3}});
}

// The cell of the correlation matrix in row `row` (a column's r, n or p line) and matrix
// column `j` of its panel.
std::string matrixCell(const std::string& line, std::size_t j) {
  constexpr std::size_t label = 12;
  constexpr std::size_t cell = 16;
  // Cells are taken by position, so an empty one gives "" and not its neighbour's figure. Each is
  // 16 wide with a blank before it: they start at 13, 30, 47 and 64.
  const std::size_t at = label + 1 + j * (cell + 1);
  if (line.size() <= at) return "";
  const auto words = wordsOf(line.substr(at, cell));
  return words.empty() ? "" : words[0];
}

void checkCorrelations(const Case& c, const std::vector<std::pair<std::string, int>>& named) {
  Request request = requestFor(c, Analysis::correlations, named);
  for (const auto& entry : named) request.columns.push_back(entry.second);
  ASSERT_LE(named.size(), 4u);  // one panel
  const WrittenReport report = run(c, request);
  for (std::size_t i = 0; i < named.size(); ++i) {
    std::string label = "Column " + std::to_string(named[i].second);
    // "Column 2" is padded to ten characters, so with " r" the label fills the 12 places that
    // matrixCell skips.
    label.resize(10, ' ');
    const std::size_t at = [&] {
      for (std::size_t k = 0; k < report.lines.size(); ++k) {
        if (report.lines[k].rfind(label + " r", 0) == 0) return k;
      }
      return report.lines.size();
    }();
    // Catches both a label not found, where at equals the number of lines, and a report that ends
    // before the n and p lines.
    ASSERT_LT(at + 2, report.lines.size()) << label << "\n" << report.text;
    for (std::size_t j = 0; j < named.size(); ++j) {
      if (i == j) continue;
      // The reference holds a pair under one order, the earlier column first. For i = 2 and j = 0
      // the names are swapped to give cor.pre.rating, so both halves of the matrix are checked
      // against the same figures.
      const auto& [a, b] = i < j ? std::pair(named[i].first, named[j].first)
                                 : std::pair(named[j].first, named[i].first);
      const std::string key = "cor." + a + "." + b;
      expectFigure(matrixCell(report.lines[at], j), c, key + ".r");
      expectCount(matrixCell(report.lines[at + 1], j), c, key + ".n");
      expectP(matrixCell(report.lines[at + 2], j), c, key + ".p");
    }
  }
}

TEST(MiscstatReference, PairwiseCorrelationsWithTheirCountsAndP) {
  checkCorrelations(load("scores"), {{"pre", 2}, {"post", 3}, {"rating", 4}});
  checkCorrelations(load("tiny"), {{"a", 1}, {"b", 2}, {"c", 3}});
}

TEST(MiscstatReference, TwoGroupTestStudentAndWelch) {
  const Case c = load("scores");
  Request request = requestFor(c, Analysis::groupTest, {{"pre", 2}, {"post", 3}, {"rating", 4}});
  request.groupColumn = 1;
  request.groups[0] = {"1", figure(c, "ttest.group_value1")};
  request.groups[1] = {"2", figure(c, "ttest.group_value2")};
  request.columns = {2};
  const WrittenReport report = run(c, request);
  // Labels such as "1" and "t" are short, so the search starts below the tested column's heading.
  const std::size_t from = lineIndex(report, "Column 2");
  for (const char* group : {"1", "2"}) {
    const std::string key = std::string("ttest.pre.group") + group;
    const auto cells = cellsAfter(report, group, from);
    ASSERT_EQ(cells.size(), 4u);
    expectCount(cells[0], c, key + ".n");
    expectFigure(cells[1], c, key + ".mean");
    expectFigure(cells[2], c, key + ".sd");
    expectFigure(cells[3], c, key + ".se");
  }
  struct Line {
    const char* label;
    const char* key;
  };
  const Line lines[] = {{"Mean difference (1 - 2)", "diff"},
                        {"SE of the difference", "diff_se"},
                        {"t", "t"},
                        {"df", "df"},
                        {"p (two-sided)", "p"},
                        {"95% confidence interval, lower", "ci95.low"},
                        {"95% confidence interval, upper", "ci95.high"}};
  for (const Line& line : lines) {
    const auto cells = cellsAfter(report, line.label, from);
    ASSERT_EQ(cells.size(), 2u) << line.label;
    for (std::size_t form = 0; form < 2; ++form) {
      const std::string key =
          std::string("ttest.pre.") + (form == 0 ? "student." : "welch.") + line.key;
      // The first cell is Student's, the second Welch's. Student's df is the whole number n1 + n2
      // - 2 and is compared as a count; Welch's is generally a fraction and must show ten digits.
      if (std::string(line.key) == "p") {
        expectP(cells[form], c, key);
      } else if (std::string(line.key) == "df" && form == 0) {
        expectCount(cells[form], c, key);
      } else {
        expectFigure(cells[form], c, key);
      }
    }
  }
  EXPECT_TRUE(report.problems.empty());
}

TEST(MiscstatReference, PairedTest) {
  const Case c = load("scores");
  Request request = requestFor(c, Analysis::pairedTest, {{"pre", 2}, {"post", 3}, {"rating", 4}});
  // The order sets the sign: the report gives column 2 minus column 3.
  request.columns = {2, 3};
  const WrittenReport report = run(c, request);
  struct Line {
    const char* label;
    const char* key;
  };
  const Line lines[] = {{"Mean of Column 2", "mean1"},
                        {"Mean of Column 3", "mean2"},
                        {"SD of Column 2", "sd1"},
                        {"SD of Column 3", "sd2"},
                        {"Correlation", "r"},
                        {"Mean difference (2 - 3)", "diff"},
                        {"SD of the differences", "diff_sd"},
                        {"SE of the mean difference", "diff_se"},
                        {"t", "t"},
                        {"95% confidence interval, lower", "ci95.low"},
                        {"95% confidence interval, upper", "ci95.high"}};
  for (const Line& line : lines) {
    // cellsAfter wants a blank after the label, so "t" does not match a longer word that begins
    // with t.
    const auto cells = cellsAfter(report, line.label);
    ASSERT_EQ(cells.size(), 1u) << line.label;
    expectFigure(cells[0], c, std::string("paired.pre.post.") + line.key);
  }
  // If the label is missing, at(0) throws on the empty list instead of reading past its end.
  expectCount(cellsAfter(report, "Pairs (n)").at(0), c, "paired.pre.post.n");
  expectCount(cellsAfter(report, "df").at(0), c, "paired.pre.post.df");
  expectP(cellsAfter(report, "p (two-sided)").at(0), c, "paired.pre.post.p");
}

void checkFrequencies(const Case& c, const std::string& name, int column) {
  SCOPED_TRACE(name);
  Request request = requestFor(c, Analysis::frequencies, {{"pre", 2}, {"post", 3}, {"rating", 4}});
  request.columns = {column};
  const WrittenReport report = run(c, request);
  const std::string prefix = "freq." + name;
  const auto totals = cellsAfter(report, "Rows read:");
  // The counts are words 0, 2 and 4; the words between them are not compared.
  ASSERT_EQ(totals.size(), 5u);
  expectCount(totals[0], c, prefix + ".rows");
  expectCount(totals[2], c, prefix + ".valid");
  expectCount(totals[4], c, prefix + ".missing");
  // The first value's line: two lines below the headings.
  const std::size_t at = [&] {
    for (std::size_t k = 0; k < report.lines.size(); ++k) {
      const auto words = wordsOf(report.lines[k]);
      if (!words.empty() && words[0] == "Value") return k + 2;
    }
    return report.lines.size();
  }();
  const auto values = static_cast<std::size_t>(figure(c, prefix + ".values"));
  for (std::size_t i = 1; i <= values; ++i) {
    ASSERT_LT(at + i - 1, report.lines.size());
    const auto cells = wordsOf(report.lines[at + i - 1]);
    ASSERT_EQ(cells.size(), 5u) << report.lines[at + i - 1];
    const std::string key = prefix + ".row" + std::to_string(i);
    // The value itself is checked without the ten-digit rule, so a short form such as "3" is
    // enough.
    EXPECT_TRUE(printedAs(cells[0], referenceFigure(c.figures, key + ".value"))) << key;
    expectCount(cells[1], c, key + ".count");
    expectP(cells[2], c, key + ".percent");
    expectP(cells[3], c, key + ".valid_percent");
    expectP(cells[4], c, key + ".cumulative_percent");
  }
  // The line right after the last reference value must be Missing, so a report with more distinct
  // values than the reference fails here. This line and the total have three words, where a value
  // line has five.
  const auto missing = wordsOf(report.lines.at(at + values));
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[0], "Missing");
  expectCount(missing[1], c, prefix + ".missing");
  const auto total = wordsOf(report.lines.at(at + values + 1));
  ASSERT_EQ(total.size(), 3u);
  EXPECT_EQ(total[0], "Total");
  expectCount(total[1], c, prefix + ".rows");
}

TEST(MiscstatReference, FrequenciesWithTiesAndMissingValues) {
  const Case c = load("scores");
  checkFrequencies(c, "rating", 4);
  checkFrequencies(c, "pre", 2);
}

}  // namespace
}  // namespace mibo::test
