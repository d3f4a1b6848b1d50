// Every reference case through its control file as the program reads it: each figure the
// report prints agrees with the independent system's at the digits printed, and every
// figure of the fixture is printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "AovRun.h"
#include "ReferenceFixture.h"

namespace mibo::test {
namespace {

struct ReferenceCase {
  const char* name;
  bool hasWithin;
  std::vector<std::string> variables;  // the labels of the covariates and continuous factors
};

void PrintTo(const ReferenceCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<ReferenceCase> referenceCases = {
    {"gs", false, {}},
    {"abs", false, {}},
    {"sw", true, {}},
    {"gsw", true, {}},
    {"gswz", true, {}},
    {"ab", false, {}},
    {"gscov1", false, {"Covariate 1"}},
    {"gscov2", false, {"pretest", "iq"}},
    {"gscont", false, {"Continuous 1"}},
    {"trendg", false, {}},
    {"trendw", true, {}},
    {"contrast", false, {}},
    {"contrast2", false, {}},
    {"gswcov", true, {"base", "temp"}},
    {"gswparts", true, {}},
    {"gswzcov", true, {"Covariate 1"}},
    {"trendwcov", true, {"Covariate 1"}},
};

// Figures the report prints that the fixture holds only through its other figures: a
// stratum's total (the sum of the fixture's lines printed in it), R squared and the residual SD of
// a design with one stratum (from its error line and the total).
void deriveFigures(ReferenceFigures& expected, const PrintedReport& printed) {
  for (const auto& [error, keys] : printed.strata) {
    if (!printed.figures.contains("stratum." + error + ".ss")) continue;
    double ss = 0;
    double df = 0;
    for (const auto& key : keys) {
      ss += referenceFigure(expected, key + ".ss").value_or(0);
      df += referenceFigure(expected, key + ".df").value_or(0);
    }
    expected["stratum." + error + ".ss"] = ss;
    expected["stratum." + error + ".df"] = df;
  }
  if (!expected.contains("stratum.between.ss")) {
    const std::string* errorKey = nullptr;
    for (const auto& [key, text] : printed.figures) {
      if (key.starts_with("source.") && key.ends_with(".f") && text == "NA") {
        errorKey = &key;
      }
    }
    if (errorKey != nullptr) {
      const std::string base = errorKey->substr(0, errorKey->size() - 2);
      const double errorSs = *referenceFigure(expected, base + ".ss");
      const double errorMs = *referenceFigure(expected, base + ".ms");
      const double total = *referenceFigure(expected, "total.ss");
      expected["fit.rsquared"] = 1 - errorSs / total;
      expected["fit.residualsd"] = std::sqrt(errorMs);
    }
  }
}

class AovcalcReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(AovcalcReference, PrintsTheReferenceFiguresAtTheirDigits) {
  const ReferenceCase& c = GetParam();
  const std::string base = std::string(MIBO_REFERENCE_DIR) + "/aovcalc/" + c.name;
  auto expected = readReferenceFigures(base + ".expected");
  const auto run = runControlFile(base + ".ctl");
  ASSERT_TRUE(std::holds_alternative<std::string>(run))
      << formats::describe(std::get<formats::Problem>(run));
  const std::string& text = std::get<std::string>(run);
  const PrintedReport printed = parseReport(text, c.variables, c.hasWithin);
  deriveFigures(expected, printed);

  double fewest = 15;
  double fewestP = 15;
  for (const auto& [key, want] : expected) {
    const auto at = printed.figures.find(key);
    if (key == "rows") continue;  // told in the design part's first line
    if (at == printed.figures.end()) {
      ADD_FAILURE() << c.name << ": not printed: " << key;
      continue;
    }
    const std::string& got = at->second;
    if (!want) {
      EXPECT_TRUE(got == "NA" || got == "undefined") << c.name << ": " << key << " is " << got;
      continue;
    }
    ASSERT_NE(got, "NA") << c.name << ": " << key;
    EXPECT_TRUE(printedAs(got, *want))
        << c.name << ": " << key << " printed " << got << ", reference " << *want;
    const bool isP = key.ends_with(".p");
    if (got != "<.0001") {
      double& least = isP ? fewestP : fewest;
      least = std::min(least, digitsOf(std::stod(got), *want));
    }
  }
  for (const auto& [key, got] : printed.figures) {
    EXPECT_TRUE(expected.contains(key)) << c.name << ": printed but not in the fixture: " << key;
  }
  EXPECT_NE(text.find("Analysis of variance, design "), std::string::npos);
  std::printf("aovcalc %-10s printed figures: fewest correct digits %5.1f, p %5.1f\n", c.name,
              fewest, fewestP);
  // Ten significant digits are printed; a column too narrow for one would cut them.
  EXPECT_GE(fewest, 9.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Designs, AovcalcReference, testing::ValuesIn(referenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mibo::test
