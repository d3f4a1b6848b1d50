#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FactorialRun.h"
#include "stats/DecimalOrigin.h"

namespace mibo::test {
namespace {

// value - origin, exactly in decimal and rounded once. The certified datasets hold values
// such as 1000000000000.4 whose deviations a double cannot carry (its spacing there is
// 1.2e-4); the analysis of variance does not change when every value moves by one constant.
double fromOrigin(const std::string& value, const std::string& origin) {
  const auto difference = stats::decimalDifference(value, origin);
  if (!difference) throw std::runtime_error("not a decimal number: " + value);
  return *difference;
}

struct Certified {
  double betweenDf = 0, betweenSs = 0, betweenMs = 0, f = 0;
  double withinDf = 0, withinSs = 0, withinMs = 0;
  double rSquared = 0, residualSd = 0;
};

struct Dataset {
  Certified certified;
  std::vector<int> treatment;
  std::vector<std::string> response;  // as written
};

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// A NIST analysis-of-variance file: the certified table, then "treatment response" rows on
// the lines its header names.
Dataset readDataset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Dataset d;
  int first = 0;
  int last = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto w = wordsOf(lines[i]);
    const auto number = [&](std::size_t fromEnd) { return std::stod(w[w.size() - fromEnd]); };
    if (w.size() >= 5 && w[0] == "Data" && w[1] == "(lines") {
      first = std::stoi(w[2]);
      last = std::stoi(w[4].substr(0, w[4].find(')')));
    } else if (!w.empty() && w[0] == "Between" && w.size() >= 6) {
      d.certified.betweenDf = number(4);
      d.certified.betweenSs = number(3);
      d.certified.betweenMs = number(2);
      d.certified.f = number(1);
    } else if (!w.empty() && w[0] == "Within" && w.size() >= 5) {
      d.certified.withinDf = number(3);
      d.certified.withinSs = number(2);
      d.certified.withinMs = number(1);
    } else if (lines[i].find("R-Squared") != std::string::npos) {
      d.certified.rSquared = number(1);
    } else if (lines[i].find("Standard Deviation") != std::string::npos) {
      d.certified.residualSd = number(1);
    }
  }
  for (int l = first; l <= last; ++l) {
    const auto w = wordsOf(lines.at(l - 1));
    if (w.size() != 2) throw std::runtime_error(path + ": bad data line " + std::to_string(l));
    d.treatment.push_back(std::stoi(w[0]));
    d.response.push_back(w[1]);
  }
  return d;
}

// The correct digits of every certified figure, the set analysed as a one-factor design GS
// (the treatments are G, their replicates S), each value taken as its difference from
// `origin`; the table row is printed with `how`.
std::vector<double> certifiedDigits(const std::string& name, const Dataset& d,
                                    const std::string& origin, const char* how) {
  std::map<int, int> counts;
  for (int t : d.treatment) ++counts[t];
  Rows rows;
  for (const auto& y : d.response) rows.push_back({fromOrigin(y, origin)});
  const int replicates = counts.begin()->second;
  const auto run = runFactorial(
      {.letters = "GS", .levels = {static_cast<int>(counts.size()), replicates}}, rows);
  if (!std::holds_alternative<stats::FactorialResult>(run)) {
    ADD_FAILURE() << name << ": " << std::get<stats::FactorialError>(run).message;
    return {};
  }
  const auto& r = std::get<stats::FactorialResult>(run);
  EXPECT_EQ(r.strata.size(), 1u);
  const auto& lines = r.strata[0].sources;
  if (lines.size() != 2 || !lines[0].f) {
    ADD_FAILURE() << name << ": expected the lines G and S(G) with a test";
    return {};
  }
  const auto& between = lines[0];
  const auto& within = lines[1];
  EXPECT_EQ(between.label, "G");
  EXPECT_EQ(within.label, "S(G)");
  EXPECT_EQ(static_cast<double>(between.df), d.certified.betweenDf);
  EXPECT_EQ(static_cast<double>(within.df), d.certified.withinDf);
  const struct {
    const char* figure;
    double got;
    double certified;
  } figures[] = {
      {"between SS", between.ss, d.certified.betweenSs},
      {"between MS", between.ms, d.certified.betweenMs},
      {"F", *between.f, d.certified.f},
      {"within SS", within.ss, d.certified.withinSs},
      {"within MS", within.ms, d.certified.withinMs},
      {"R squared", between.ss / r.totalSs, d.certified.rSquared},
      {"residual SD", std::sqrt(within.ms), d.certified.residualSd},
  };
  std::vector<double> digits;
  std::string table = "strd " + name + " " + how + ":";
  for (const auto& f : figures) {
    digits.push_back(correctDigits(f.got, f.certified));
    char cell[48];
    std::snprintf(cell, sizeof cell, " %s %.1f", f.figure, digits.back());
    table += cell;
  }
  std::printf("%s\n", table.c_str());
  return digits;
}

class FactorialStrd : public testing::TestWithParam<const char*> {};

// Every certified figure to at least 9 correct significant digits when the values are taken
// from the first one exactly in decimal.
TEST_P(FactorialStrd, OneWaySetsToNineDigits) {
  const std::string name = GetParam();
  const Dataset d = readDataset(std::string(MIBO_STRD_DIR) + "/" + name + ".dat");
  // The sets are balanced and in treatment order.
  std::map<int, int> counts;
  for (std::size_t i = 0; i < d.treatment.size(); ++i) {
    ++counts[d.treatment[i]];
    if (i > 0) {
      ASSERT_LE(d.treatment[i - 1], d.treatment[i]) << name;
    }
  }
  for (const auto& [t, n] : counts) ASSERT_EQ(n, counts.begin()->second) << name << " " << t;
  for (double digits : certifiedDigits(name, d, d.response.front(), "from the first value")) {
    EXPECT_GE(digits, 9) << name;
  }
}

// Taken as the nearest doubles, the values still give 9 digits, except where the doubles
// themselves do not hold them: in SmLs07-09 (1000000000000.4 and the like, spaced 1.2e-4
// apart in a double) even exact sums over the doubles give about 4 digits, and the analysis
// keeps those.
TEST_P(FactorialStrd, NearestDoublesKeepTheirDigits) {
  const std::string name = GetParam();
  const Dataset d = readDataset(std::string(MIBO_STRD_DIR) + "/" + name + ".dat");
  const bool farBehindThePoint = name.starts_with("SmLs0") && name >= "SmLs07";
  for (double digits : certifiedDigits(name, d, "0", "as doubles")) {
    EXPECT_GE(digits, farBehindThePoint ? 3.8 : 9) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Nist, FactorialStrd,
                         testing::Values("SiRstv", "SmLs01", "SmLs02", "SmLs03", "SmLs04", "SmLs05",
                                         "SmLs06", "SmLs07", "SmLs08", "SmLs09", "AtmWtAg"));

}  // namespace
}  // namespace mibo::test
