#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "FactorialRun.h"
#include "ReferenceFixture.h"
#include "stats/OrthogonalPolynomials.h"

namespace mibo::test {
namespace {

using stats::FactorialResult;

std::string caseBase(const char* name) {
  return std::string(MIBO_REFERENCE_DIR) + "/aovcalc/" + name;
}

std::map<std::string, stats::FactorialSource> linesOf(const FactorialResult& r) {
  std::map<std::string, stats::FactorialSource> lines;
  for (const auto& stratum : r.strata) {
    for (const auto& line : stratum.sources) lines[line.label] = line;
  }
  return lines;
}

double figure(const ReferenceFigures& f, const std::string& key) {
  return *referenceFigure(f, key);
}

// The part of a main effect along the unit weights w: (rows per level) (sum w_i mean_i)^2,
// from the reference system's means of the letter.
double textbookPart(const ReferenceFigures& f, char letter, const Eigen::VectorXd& w,
                    double rowsPerLevel) {
  double sum = 0;
  for (Eigen::Index i = 0; i < w.size(); ++i) {
    sum += w(i) * figure(f, "mean." + std::string(1, letter) + std::to_string(i + 1) + ".mean");
  }
  return rowsPerLevel * sum * sum / w.squaredNorm();
}

// Two trend letters among the within factors: each splits its main effect into the textbook
// parts, tested against its own error, and each interaction that holds it into parts that
// add up to the reference system's sum of squares of the interaction; an interaction holding
// both is split by each, the parts named with the letter.
TEST(FactorialParts, TrendOfTwoWithinLetters) {
  const auto f = readReferenceFigures(caseBase("gswz") + ".expected");
  const auto run = runFactorial({.letters = "GSWZ", .levels = {2, 3, 3, 2}, .trend = "WZ"},
                                readRows(caseBase("gswz") + ".dat"));
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto lines = linesOf(std::get<FactorialResult>(run));
  const Eigen::MatrixXd w = stats::orthogonalPolynomials(3);
  for (int j = 0; j < 2; ++j) {
    const auto& part = lines.at(std::string("W ") + (j == 0 ? "linear" : "quadratic"));
    EXPECT_NEAR(part.ss, textbookPart(f, 'W', w.col(j), 12), 1e-9 * figure(f, "source.W.ss"));
    EXPECT_EQ(part.df, 1);
    EXPECT_NEAR(*part.f, part.ss / figure(f, "source.WS(G).ms"), 1e-9 * *part.f);
  }
  const struct {
    const char* term;
    std::vector<const char*> parts;
    long long df;  // of each part
  } splits[] = {
      {"W", {"W linear", "W quadratic"}, 1},
      {"GW", {"GW linear", "GW quadratic"}, 1},
      {"Z", {"Z linear"}, 1},
      {"WZ", {"WZ W linear", "WZ W quadratic"}, 1},
      {"WZ", {"WZ Z linear"}, 2},
      {"GWZ", {"GWZ W linear", "GWZ W quadratic"}, 1},
      {"GWZ", {"GWZ Z linear"}, 2},
  };
  for (const auto& s : splits) {
    double sum = 0;
    for (const char* label : s.parts) {
      ASSERT_TRUE(lines.contains(label)) << label;
      EXPECT_EQ(lines.at(label).df, s.df) << label;
      sum += lines.at(label).ss;
    }
    const double want = figure(f, std::string("source.") + s.term + ".ss");
    EXPECT_NEAR(sum, want, 1e-9 * want) << s.term;
  }
}

// A trend letter among the between factors splits its main effect against S(G) and its
// interactions with the within factors against their errors; a part of GW holds the df of W.
TEST(FactorialParts, TrendOfABetweenLetterInAMixedDesign) {
  const auto f = readReferenceFigures(caseBase("trendw") + ".expected");
  const auto run = runFactorial({.letters = "GSW", .levels = {3, 4, 5}, .trend = "G"},
                                readRows(caseBase("trendw") + ".dat"));
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto lines = linesOf(std::get<FactorialResult>(run));
  const Eigen::MatrixXd w = stats::orthogonalPolynomials(3);
  const char* names[] = {"linear", "quadratic"};
  double sum = 0;
  for (int j = 0; j < 2; ++j) {
    const auto& part = lines.at(std::string("G ") + names[j]);
    EXPECT_NEAR(part.ss, textbookPart(f, 'G', w.col(j), 20), 1e-9 * figure(f, "source.G.ss"));
    EXPECT_NEAR(*part.f, part.ss / figure(f, "source.S(G).ms"), 1e-9 * *part.f);
    const auto& interaction = lines.at(std::string("GW ") + names[j]);
    EXPECT_EQ(interaction.df, 4);
    EXPECT_NEAR(*interaction.f, interaction.ms / figure(f, "source.WS(G).ms"),
                1e-9 * *interaction.f);
    sum += interaction.ss;
  }
  EXPECT_NEAR(sum, figure(f, "source.GW.ss"), 1e-9 * figure(f, "source.GW.ss"));
  EXPECT_FALSE(lines.contains("W linear"));
}

// Contrasts on a within letter: the textbook parts, 1 df each, against the letter's error;
// a full set adds up to the main effect.
TEST(FactorialParts, ContrastsOnAWithinLetter) {
  const auto f = readReferenceFigures(caseBase("gsw") + ".expected");
  const auto run = runFactorial(
      {.letters = "GSW", .levels = {2, 4, 3}, .contrasts = {{'W', {1, -1, 0}}, {'W', {1, 1, -2}}}},
      readRows(caseBase("gsw") + ".dat"));
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto lines = linesOf(std::get<FactorialResult>(run));
  Eigen::VectorXd first(3), second(3);
  first << 1, -1, 0;
  second << 1, 1, -2;
  const auto& one = lines.at("W contrast 1");
  const auto& two = lines.at("W contrast 2");
  EXPECT_NEAR(one.ss, textbookPart(f, 'W', first, 8), 1e-12);
  EXPECT_NEAR(two.ss, textbookPart(f, 'W', second, 8), 1e-12);
  EXPECT_NEAR(one.ss + two.ss, figure(f, "source.W.ss"), 1e-9 * figure(f, "source.W.ss"));
  EXPECT_NEAR(*one.f, one.ss / figure(f, "source.WS(G).ms"), 1e-9 * *one.f);
  EXPECT_FALSE(lines.contains("GW contrast 1"));
}

}  // namespace
}  // namespace mibo::test
