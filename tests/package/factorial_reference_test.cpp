/*
 * Runs a set of designs through the factorial analysis and compares the results with fixtures,
 * figure by figure. A case's name leads to its data (.dat) and its expected figures (.expected),
 * and figuresOf flattens the result into the same kind of map, from key to optional value. The
 * comparison goes both ways, so a key found in only one of the maps fails the test. Labels are
 * part of the keys: a label changed in the analysis has to be changed in the fixtures too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "FactorialRun.h"
#include "ReferenceFixture.h"

namespace mibo::test {
namespace {

using stats::FactorialContrast;
using stats::FactorialRequest;
using stats::FactorialResult;
using stats::SourceKind;

struct ReferenceCase {
  // Names the two fixture files and also the test, so it may hold only letters, digits and
  // underscores.
  const char* name;
  FactorialRequest request;
};

// The designs of the reference cases, as their control files state them.
const std::vector<ReferenceCase>& referenceCases() {
  // Built on the first call and kept, since the function hands out a reference to it.
  static const std::vector<ReferenceCase> cases = {
      {"gs", {.letters = "GS", .levels = {3, 5}}},
      {"abs", {.letters = "ABS", .levels = {2, 3, 4}}},
      {"sw", {.letters = "SW", .levels = {6, 4}}},
      {"gsw", {.letters = "GSW", .levels = {2, 4, 3}}},
      {"gswz", {.letters = "GSWZ", .levels = {2, 3, 3, 2}}},
      {"ab", {.letters = "AB", .levels = {3, 4}}},
      {"gscov1", {.letters = "GS", .levels = {3, 6}, .covariates = 1}},
      {"gscov2",
       {.letters = "GS", .levels = {3, 6}, .covariates = 2, .names = {"score", "pretest", "iq"}}},
      {"gscont", {.letters = "GS", .levels = {3, 6}, .continuous = 1}},
      {"trendg", {.letters = "GS", .levels = {5, 4}, .trend = "G"}},
      {"trendw", {.letters = "GSW", .levels = {3, 4, 5}, .trend = "W"}},
      {"contrast",
       {.letters = "GS",
        .levels = {4, 5},
        .contrasts = {{'G', {3, -1, -1, -1}}, {'G', {0, 2, -1, -1}}, {'G', {0, 0, 1, -1}}}}},
      {"contrast2",
       {.letters = "GS",
        .levels = {4, 5},
        .contrasts = {{'G', {1, 1, -1, -1}}, {'G', {1, -1, 0, 0}}}}},
      {"gswcov",
       {.letters = "GSW",
        .levels = {2, 4, 3},
        .covariates = 2,
        .names = {"score", "base", "temp"}}},
      {"gswparts",
       {.letters = "GSW",
        .levels = {3, 4, 5},
        .trend = "W",
        .contrasts = {{'G', {2, -1, -1}}, {'G', {0, 1, -1}}}}},
      {"gswzcov", {.letters = "GSWZ", .levels = {2, 3, 3, 2}, .covariates = 1}},
      {"trendwcov", {.letters = "GSW", .levels = {3, 4, 5}, .covariates = 1, .trend = "W"}},
  };
  return cases;
}

std::string keyLabel(std::string label) {
  // Keys hold no spaces: "G contrast 1" becomes G_contrast_1. The label is passed by value, so the
  // result itself is not touched.
  std::replace(label.begin(), label.end(), ' ', '_');
  return label;
}

void putFigure(ReferenceFigures& f, const std::string& key, std::optional<double> value) {
  // An empty value is stored as well, which keeps an undefined figure apart from one that is not
  // given at all.
  f[key] = value;
}

// The result in the fixtures' keys.
ReferenceFigures figuresOf(const FactorialResult& r) {
  ReferenceFigures f;
  putFigure(f, "rows", static_cast<double>(r.rows));
  for (const auto& stratum : r.strata) {
    for (const auto& line : stratum.sources) {
      std::string key = "source." + keyLabel(line.label);
      const bool variable =
          line.kind == SourceKind::covariate || line.kind == SourceKind::continuous;
      // With within factors a covariate can have a line in more than one stratum. The error's
      // label, as in /WS(G), keeps these apart; under one key the later line would overwrite the
      // earlier.
      if (r.hasWithin && variable) key += "/" + stratum.errorLabel;
      putFigure(f, key + ".ss", line.ss);
      putFigure(f, key + ".df", static_cast<double>(line.df));
      putFigure(f, key + ".ms", line.ms);
      putFigure(f, key + ".f", line.f);
      putFigure(f, key + ".p", line.p);
    }
  }
  if (r.hasWithin) {
    putFigure(f, "stratum.between.ss", r.betweenSs);
    putFigure(f, "stratum.between.df", static_cast<double>(r.betweenDf));
    putFigure(f, "stratum.within.ss", r.withinSs);
    putFigure(f, "stratum.within.df", static_cast<double>(r.withinDf));
  } else {
    // Slopes are entered only for designs without within factors, and from the first stratum.
    for (const auto& slope : r.strata.front().slopes) {
      const std::string key = "regression." + keyLabel(slope.label);
      putFigure(f, key + ".b", slope.b);
      putFigure(f, key + ".se", slope.se);
      putFigure(f, key + ".t", slope.t);
      putFigure(f, key + ".p", slope.p);
    }
  }
  putFigure(f, "total.ss", r.totalSs);
  putFigure(f, "total.df", static_cast<double>(r.totalDf));
  auto meanKey = [](const char* prefix, const stats::FactorialMean& m) {
    std::string key = prefix;
    if (m.letters.empty()) key += ".all";
    // Each letter is joined to its level: G at 1 and W at 3 give mean.G1.W3, while the grand mean,
    // which has no letters, is mean.all.
    for (std::size_t i = 0; i < m.letters.size(); ++i) {
      key += "." + std::string(1, m.letters[i]) + std::to_string(m.levels[i]);
    }
    return key;
  };
  for (const auto& m : r.means) {
    const std::string key = meanKey("mean", m);
    putFigure(f, key + ".mean", m.mean);
    putFigure(f, key + ".n", static_cast<double>(m.n));
    putFigure(f, key + ".sd", m.sd);
  }
  // Of an adjusted mean only the mean itself is entered, without a count or a standard deviation.
  for (const auto& m : r.adjustedMeans) putFigure(f, meanKey("adjmean", m) + ".mean", m.mean);
  return f;
}

bool isPValue(const std::string& key) {
  return key.size() > 2 && key.ends_with(".p");
}

void PrintTo(const ReferenceCase& c, std::ostream* out) {
  *out << c.name;
}

class FactorialReference : public testing::TestWithParam<ReferenceCase> {};

// Every figure of the fixture is given, and nothing else: SS, MS, F, p, means and slopes to 9
// significant digits (well beyond p's 4 decimals), counts exactly, and NA where the figure is
// undefined.
TEST_P(FactorialReference, AgreesWithTheReferenceSystem) {
  const auto& c = GetParam();
  const std::string base = std::string(MIBO_REFERENCE_DIR) + "/aovcalc/" + c.name;
  const auto expected = readReferenceFigures(base + ".expected");
  const auto run = runFactorial(c.request, readRows(base + ".dat"));
  // The message is streamed only when the assertion fails, so the std::get for the error is not
  // reached on a good result, where it would throw.
  ASSERT_TRUE(std::holds_alternative<FactorialResult>(run))
      << std::get<stats::FactorialError>(run).message;
  const auto got = figuresOf(std::get<FactorialResult>(run));
  // This pass finds figures the fixture lacks; the one below finds those the result lacks and
  // compares the values.
  for (const auto& [key, value] : got) {
    EXPECT_TRUE(expected.contains(key)) << c.name << ": figure not in the fixture: " << key;
  }
  // Both start at 15, about as many digits as a double holds, and fall to the worst figure met.
  double fewestDigits = 15;
  double fewestPDigits = 15;
  for (const auto& [key, want] : expected) {
    const auto at = got.find(key);
    if (at == got.end()) {
      ADD_FAILURE() << c.name << ": no figure " << key;
      continue;
    }
    const auto& have = at->second;
    // An empty expected value is the fixture's NA: here a number would be the error.
    if (!want) {
      EXPECT_FALSE(have.has_value()) << c.name << ": " << key << " should be undefined";
      continue;
    }
    if (!have) {
      ADD_FAILURE() << c.name << ": " << key << " undefined, expected " << *want;
      continue;
    }
    // An expected 0 allows no relative error, so an absolute bound stands in, and the figure is
    // left out of the digit counts.
    if (std::fabs(*want) < 1e-300) {
      EXPECT_NEAR(*have, 0, 1e-9) << c.name << ": " << key;
      continue;
    }
    // The bound grows with the figure: 12.25 may be off by 1.2e-8. For a count such as 60 it is
    // 6e-8, so whole numbers have to agree exactly.
    EXPECT_LE(std::fabs(*have - *want), 1e-9 * std::fabs(*want)) << c.name << ": " << key;
    // A reference, so that the line below lowers whichever of the two minima the key belongs to.
    double& fewest = isPValue(key) ? fewestPDigits : fewestDigits;
    fewest = std::min(fewest, correctDigits(*have, *want));
  }
  std::printf("reference %-10s fewest correct digits: figures %5.1f, p %5.1f\n", c.name,
              fewestDigits, fewestPDigits);
}

INSTANTIATE_TEST_SUITE_P(Designs, FactorialReference, testing::ValuesIn(referenceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mibo::test
