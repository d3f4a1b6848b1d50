/*
 * Checks the factorial analysis of variance on small input whose outcome is known: the contrast
 * bases, a table of bad requests and rows with the message each must give, and data worked out by
 * hand. A run gives a variant, so the tests ask which alternative it holds before they read the
 * result or the error. Rows hold the dependent variable first, then the extra columns, and the
 * last letter of the design changes fastest from row to row. The last test takes the steps one by
 * one: checkDesign, startAnalysis, addRow for each row, finishAnalysis.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <variant>

#include "FactorialRun.h"
#include "ReferenceFixture.h"
#include "stats/OrthogonalPolynomials.h"

namespace mibo::test {
namespace {

using stats::FactorialError;
using stats::FactorialRequest;
using stats::FactorialResult;

// The polynomial parts are those of the reference system's orthogonal-polynomial codes.
TEST(OrthogonalPolynomials, AreTheReferenceCodes) {
  const auto codes =
      readReferenceFigures(std::string(MIBO_REFERENCE_DIR) + "/indvars/tables.expected");
  for (int k = 2; k <= 5; ++k) {
    const Eigen::MatrixXd basis = stats::orthogonalPolynomials(k);
    for (int i = 0; i < k; ++i) {
      // A factor with k levels has k - 1 contrasts, so the columns stop one short of k.
      for (int j = 0; j + 1 < k; ++j) {
        // The fixture counts from 1: for k = 3, basis(0, 1) is compared with
        // orthogonal.k3.cat1.code2.
        const std::string key = "orthogonal.k" + std::to_string(k) + ".cat" +
                                std::to_string(i + 1) + ".code" + std::to_string(j + 1);
        EXPECT_NEAR(basis(i, j), *referenceFigure(codes, key), 1e-14) << key;
      }
    }
  }
}

TEST(OrthogonalPolynomials, HelmertAndCompletedBasesAreOrthonormalContrasts) {
  Eigen::MatrixXd given(4, 1);
  // The weights sum to 0 but have length sqrt(12), so the completed basis has to scale them as
  // well as add two more columns.
  given << 3, -1, -1, -1;
  for (const Eigen::MatrixXd& basis : {stats::helmertBasis(5), stats::completedBasis(given)}) {
    const auto k = basis.rows();
    EXPECT_TRUE(
        (basis.transpose() * basis).isApprox(Eigen::MatrixXd::Identity(k - 1, k - 1), 1e-14));
    // A row of ones times the basis gives the column sums, which are 0 for contrasts. The norm is
    // held to an absolute bound, since a relative comparison with zero would be of no use.
    EXPECT_LT((Eigen::RowVectorXd::Ones(k) * basis).norm(), 1e-14);
  }
  // The given contrast must stay in front, changed only in length, so that column 0 still stands
  // for what the caller asked.
  EXPECT_TRUE(stats::completedBasis(given).col(0).isApprox(given.col(0).normalized(), 1e-15));
}

// A request that must be refused, with the whole text of the message. Rows are left empty where
// the design itself is wrong, which also requires that the design is judged before the rows are
// counted.
struct BadCase {
  // Also becomes the test's name, so two cases must still differ once spaces and punctuation have
  // turned into underscores.
  const char* what;
  FactorialRequest request;
  Rows rows;
  const char* message;
};

// Rows for a design G with two groups of three subjects: y, then the extra columns.
Rows twoGroups(std::vector<std::vector<double>> extra) {
  const double y[] = {3, 5, 4, 8, 6, 9};
  Rows rows;
  // The extra data come by column and are turned into rows: with the column 1, 1, 1, 2, 2, 2 the
  // first row is {3, 1} and the fourth {8, 2}.
  for (int i = 0; i < 6; ++i) {
    std::vector<double> row{y[i]};
    for (const auto& column : extra) row.push_back(column[i]);
    rows.push_back(row);
  }
  return rows;
}

// Rows for GSW with two groups of two subjects and three occasions: y, then a covariate that
// is the occasion's number, the same for every subject.
Rows occasionCovariate() {
  Rows rows;
  const double y[] = {3, 5, 4, 8, 6, 9, 2, 7, 7, 5, 1, 4};
  // i % 3 + 1 runs 1, 2, 3, 1, 2, 3, in step with W, the letter that changes fastest.
  for (int i = 0; i < 12; ++i) rows.push_back({y[i], static_cast<double>(i % 3 + 1)});
  return rows;
}

// Some cases rest on arithmetic. (1, -1, 0) and (1, 0, -1) have the product sum 1, so they are not
// orthogonal. Two groups of three leave 4 degrees of freedom for the error, and four covariates
// use them up. The square of 1e200 is beyond the largest double, about 1.8e308. The cases with a
// short row or a NaN also have too few rows, yet the bad row is what must be told. Without names a
// covariate is called by its number, as in Covariate 1.
const BadCase badCases[] = {
    {"two S letters",
     {.letters = "GSWS", .levels = {2, 3, 2, 2}},
     {},
     "The design GSWS has two S letters: there can be only one subjects factor."},
    {"a letter twice",
     {.letters = "GSG", .levels = {2, 3, 2}},
     {},
     "The letter G appears twice in the design GSG."},
    {"not a letter",
     {.letters = "G1S", .levels = {2, 3, 2}},
     {},
     "The design G1S holds a character that is not a letter."},
    {"levels not matching the letters",
     {.letters = "GSW", .levels = {2, 3}},
     {},
     "The design GSW has 3 letters but 2 levels were given."},
    {"a level of 1",
     {.letters = "GSW", .levels = {2, 3, 1}},
     {},
     "Factor W has 1 level: every factor needs at least 2."},
    {"one subject per cell",
     {.letters = "GS", .levels = {3, 1}},
     {},
     "S has 1 subject per cell: at least 2 are needed for an error term."},
    {"one factor without S",
     {.letters = "A", .levels = {4}},
     {},
     "A design without S needs at least two factors: its highest interaction is the error."},
    {"trend on a letter not in the design",
     {.letters = "GS", .levels = {3, 4}, .trend = "W"},
     {},
     "TREND W: not a factor of the design GS."},
    {"weights not summing to 0",
     {.letters = "GS", .levels = {3, 4}, .contrasts = {{'G', {1, 1, -1}}}},
     {},
     "Contrast 1 on G: the weights must sum to 0."},
    {"contrasts not orthogonal",
     {.letters = "GS", .levels = {3, 4}, .contrasts = {{'G', {1, -1, 0}}, {'G', {1, 0, -1}}}},
     {},
     "Contrast 2 on G is not orthogonal to contrast 1 on G."},
    {"a weight too few",
     {.letters = "GS", .levels = {3, 4}, .contrasts = {{'G', {1, -1}}}},
     {},
     "Contrast 1 on G has 2 weights: G has 3 levels."},
    {"trend and contrasts on one letter",
     {.letters = "GS", .levels = {3, 4}, .trend = "G", .contrasts = {{'G', {1, -1, 0}}}},
     {},
     "Factor G has both TREND and CONTRAST: give one of them."},
    {"too few rows",
     {.letters = "GS", .levels = {2, 3}},
     {{1}, {2}, {3}, {4}, {5}},
     "The design needs 6 rows (the product of its levels), but the data have 5."},
    {"too many rows",
     {.letters = "GS", .levels = {2, 3}},
     {{1}, {2}, {3}, {4}, {5}, {6}, {7}},
     "The design needs 6 rows (the product of its levels), but the data have 7."},
    {"a row too short",
     {.letters = "GS", .levels = {2, 3}, .covariates = 1},
     {{1, 2}, {2, 3}, {3}},
     "Row 3 has 1 values; the design needs 2 (the dependent variable, the covariates, the "
     "continuous factors)."},
    {"a value that is not a number",
     {.letters = "GS", .levels = {2, 3}},
     {{1}, {NAN}},
     "Row 2, value 1 is not a finite number."},
    {"a covariate constant within every cell",
     {.letters = "GS", .levels = {2, 3}, .covariates = 1},
     twoGroups({{1, 1, 1, 2, 2, 2}}),
     "Singular model: Covariate 1 is constant within every cell (error S(G))."},
    {"a constant covariate",
     {.letters = "GS", .levels = {2, 3}, .covariates = 1},
     twoGroups({{7, 7, 7, 7, 7, 7}}),
     "Singular model: Covariate 1 is constant: it cannot be fitted."},
    {"a covariate that repeats another",
     {.letters = "GS", .levels = {2, 3}, .covariates = 2, .names = {"y", "pre", "twice"}},
     twoGroups({{1, 4, 2, 5, 3, 3}, {2, 8, 4, 10, 6, 6}}),
     "Singular model: twice is a linear combination of the covariates before it (error S(G))."},
    {"a continuous factor constant within every cell",
     {.letters = "GS", .levels = {2, 3}, .continuous = 1},
     twoGroups({{1, 1, 1, 2, 2, 2}}),
     "Singular model: Continuous 1 is constant within every cell (error S(G))."},
    {"no degrees of freedom left for the error",
     {.letters = "GS", .levels = {2, 3}, .covariates = 4},
     twoGroups({{1, 4, 2, 5, 3, 3}, {2, 1, 4, 3, 6, 5}, {1, 0, 0, 1, 0, 2}, {3, 1, 2, 2, 2, 1}}),
     "No degrees of freedom are left for the error S(G): the design needs more subjects or fewer "
     "covariates."},
    {"values whose squares overflow",
     {.letters = "GS", .levels = {2, 2}},
     {{1e200}, {-1e200}, {3e200}, {1e200}},
     "The values are too large: their sums of squares cannot be held."},
    {"a covariate of the main effects without S",
     {.letters = "AB", .levels = {2, 3}, .covariates = 1},
     {{1, 1}, {2, 1}, {4, 1}, {3, 2}, {5, 2}, {5, 2}},
     "Singular model: Covariate 1 is explained by the design terms (error AB)."},
    {"a covariate the same for every subject",
     {.letters = "GSW", .levels = {2, 2, 3}, .covariates = 1},
     occasionCovariate(),
     "Singular model: Covariate 1 is constant within every cell (error WS(G))."},
};

// googletest finds this through the argument's namespace and prints the case by its description;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.what;
}

class FactorialBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(FactorialBadInput, IsAnErrorWithAPlainMessage) {
  const auto& c = GetParam();
  const auto run = runFactorial(c.request, c.rows);
  // Stops here on a wrong alternative, because the std::get below would throw.
  ASSERT_TRUE(std::holds_alternative<FactorialError>(run)) << c.what;
  EXPECT_EQ(std::get<FactorialError>(run).message, c.message) << c.what;
}

// The function at the end makes a test name of each description, as googletest takes only letters,
// digits and underscores there: "a level of 1" becomes a_level_of_1.
INSTANTIATE_TEST_SUITE_P(Cases, FactorialBadInput, testing::ValuesIn(badCases),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& c : name) {
                             // The cast matters where char is signed: isalnum is undefined for
                             // negative values other than EOF.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Data that the design explains exactly leave an error of 0: the effect has its sum of squares
// (2 rows per group, group means 1 and 3 about 2: 2 (1 + 1) = 4) and no F, with a note.
TEST(FactorialAnalysis, AnErrorOfZeroTestsNothing) {
  const auto run = runFactorial({.letters = "GS", .levels = {2, 2}}, {{1}, {1}, {3}, {3}});
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto& r = std::get<FactorialResult>(run);
  // The effect comes first in its stratum and the error that tests it last.
  const auto& g = r.strata[0].sources[0];
  EXPECT_EQ(g.ss, 4);
  EXPECT_EQ(g.df, 1);
  // An F over an error of 0 would be infinite or NaN; it is left empty instead, and p with it.
  EXPECT_FALSE(g.f.has_value());
  EXPECT_FALSE(g.p.has_value());
  EXPECT_EQ(r.strata[0].sources[1].ss, 0);
  ASSERT_EQ(r.notes.size(), 1u);
  EXPECT_EQ(r.notes[0], "The error S(G) is 0: the effects it tests have no F.");
}

// Design letters and TREND and CONTRAST letters are read in any case.
TEST(FactorialAnalysis, LettersInAnyCase) {
  const auto run =
      runFactorial({.letters = "gs", .levels = {3, 2}, .contrasts = {{'g', {1, -1, 0}}}},
                   {{1}, {2}, {4}, {6}, {5}, {5}});
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto& lines = std::get<FactorialResult>(run).strata[0].sources;
  // G has 2 degrees of freedom and the one contrast takes 1; what remains gets no line of its own,
  // so there are three lines and not four.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].label, "G");
  EXPECT_EQ(lines[1].label, "G contrast 1");
  // Group means 1.5 and 5, two rows each: 2 (1.5 - 5)^2 / 2.
  EXPECT_NEAR(lines[1].ss, 12.25, 1e-13);
  EXPECT_EQ(lines[2].label, "S(G)");
}

}  // namespace
}  // namespace mibo::test

namespace mibo::test {
namespace {

// Many groups: group i holds i - 0.5 and i + 0.5, so the groups' SS is 2 k (k^2 - 1) / 12
// and the error's 0.5 per group.
TEST(FactorialAnalysis, ManyGroupsOfTwo) {
  const int k = 600;
  Rows rows;
  for (int i = 1; i <= k; ++i) {
    rows.push_back({i - 0.5});
    rows.push_back({i + 0.5});
  }
  const auto run = runFactorial({.letters = "GS", .levels = {k, 2}}, rows);
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto& lines = std::get<FactorialResult>(run).strata[0].sources;
  // For k = 600 this is 1200 * 359999 / 12 = 35999900. The bound below is relative to it, about
  // 3.6e-5.
  const double groups = 2.0 * k * (static_cast<double>(k) * k - 1) / 12;
  EXPECT_NEAR(lines[0].ss, groups, 1e-12 * groups);
  EXPECT_EQ(lines[0].df, k - 1);
  EXPECT_NEAR(lines[1].ss, 0.5 * k, 1e-12 * k);
  // Each pair of values leaves one degree of freedom, 600 * (2 - 1) in all.
  EXPECT_EQ(lines[1].df, k);
}

}  // namespace
}  // namespace mibo::test

namespace mibo::test {
namespace {

// Rows given as differences from an origin: the figures are those of the rows, the means
// have the origin added back.
TEST(FactorialAnalysis, RowsFromAnOrigin) {
  // The origin is fixed before the first row is added. std::get would throw if the design were
  // refused, which ends the test as a failure.
  auto analysis = stats::startAnalysis(
      std::get<stats::FactorialDesign>(stats::checkDesign({.letters = "GS", .levels = {2, 2}})),
      {1000});
  // The rows stand for 1001, 1003, 1006 and 1008. std::vector{y} is a row with the single value y,
  // not y zeros, and a result that tests false means the row was taken.
  for (double y : {1.0, 3.0, 6.0, 8.0}) ASSERT_FALSE(stats::addRow(analysis, std::vector{y}));
  const auto run = stats::finishAnalysis(analysis);
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run));
  const auto& r = std::get<FactorialResult>(run);
  EXPECT_EQ(r.strata[0].sources[0].ss, 25);  // means 2 and 7 about 4.5, two rows each
  // Each of the four values lies 1 from its group's mean; the origin cancels out of every
  // deviation.
  EXPECT_EQ(r.strata[0].sources[1].ss, 4);
  // The grand mean comes first, then one mean for each level of G; the subjects get none.
  ASSERT_EQ(r.means.size(), 3u);
  EXPECT_EQ(r.means[0].mean, 1004.5);
  EXPECT_EQ(r.means[1].mean, 1002);
  EXPECT_EQ(r.means[2].mean, 1007);
}

}  // namespace
}  // namespace mibo::test
