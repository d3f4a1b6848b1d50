// NIST's analysis-of-variance sets through the program: each set written as a control file
// and a data file of its responses as NIST writes them, analysed as the one-factor design
// GS, and every certified figure the report prints equal to the certified value at the
// digits printed.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "AovRun.h"

namespace mibo::test {
namespace {

// Checks the program against certified analysis-of-variance results. readCertified takes a set's
// certified figures, stored under the keys parseReport uses, together with its treatment numbers
// and responses; the test writes the responses to a data file, describes them in a control file as
// groups of subjects, runs it and looks up each certified figure in the parsed report. Responses
// stay text throughout, so the program reads the digits exactly as the set gives them.
struct Certified {
  std::map<std::string, double> figures;  // under the report's keys
  std::vector<int> treatment;
  std::vector<std::string> response;  // as written
};

// A NIST file: the certified table, then "treatment response" rows on the lines its header
// names.
Certified readCertified(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline removes only the LF, so the CR of a CR LF ending is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  Certified c;
  int first = 0;
  int last = 0;
  for (const auto& line : lines) {
    const auto w = wordsOf(line);
    // Counts words from the end of the line, 1 being the last, so the length of the label before
    // the figures does not matter.
    const auto number = [&](std::size_t fromEnd) { return std::stod(w[w.size() - fromEnd]); };
    if (w.size() >= 5 && w[0] == "Data" && w[1] == "(lines") {
      first = std::stoi(w[2]);
      last = std::stoi(w[4].substr(0, w[4].find(')')));
    } else if (!w.empty() && w[0] == "Between" && w.size() >= 6) {
      c.figures["source.G.df"] = number(4);
      c.figures["source.G.ss"] = number(3);
      c.figures["source.G.ms"] = number(2);
      c.figures["source.G.f"] = number(1);
    } else if (!w.empty() && w[0] == "Within" && w.size() >= 5) {
      // This row has no F, so each figure stands one place nearer the end than in the Between row.
      c.figures["source.S(G).df"] = number(3);
      c.figures["source.S(G).ss"] = number(2);
      c.figures["source.S(G).ms"] = number(1);
    } else if (line.find("R-Squared") != std::string::npos) {
      c.figures["fit.rsquared"] = number(1);
    } else if (line.find("Standard Deviation") != std::string::npos) {
      c.figures["fit.residualsd"] = number(1);
    }
  }
  // The header counts lines from 1, the vector from 0. If no Data line was found, both bounds are
  // still 0 and at() throws on the wrapped index instead of leaving the set empty.
  for (int l = first; l <= last; ++l) {
    const auto w = wordsOf(lines.at(l - 1));
    c.treatment.push_back(std::stoi(w.at(0)));
    c.response.push_back(w.at(1));
  }
  return c;
}

class AovcalcStrd : public testing::TestWithParam<const char*> {};

TEST_P(AovcalcStrd, PrintsTheCertifiedValues) {
  const std::string name = GetParam();
  const Certified c = readCertified(std::string(MIBO_STRD_DIR) + "/" + name + ".dat");
  // The number of distinct treatments becomes the level count of G, and the size of the first
  // group that of S, so the groups must be of equal size: 5 treatments with 5 rows each give
  // LEVELS 5 5.
  std::map<int, int> counts;
  std::string data;
  for (std::size_t i = 0; i < c.treatment.size(); ++i) {
    ++counts[c.treatment[i]];
    if (i > 0) {
      // The treatment number is not written to the data file; a row's group follows from its
      // position alone, so the rows must already be sorted by treatment.
      ASSERT_LE(c.treatment[i - 1], c.treatment[i]) << "rows in design order";
    }
    data += c.response[i] + "\r\n";
  }
  const ScratchFolder folder;
  // The control file names the data file without a folder, so both go into the same one.
  folder.write("NIST.DAT", data);
  const std::string control = folder.write(
      "NIST.CTL", "NIST.OUT\r\nNIST " + name + " as a one-factor design\r\nEND\r\n" +
                      "ANALYSIS ANOVA\r\nDESIGN GS\r\nLEVELS " + std::to_string(counts.size()) +
                      " " + std::to_string(counts.begin()->second) + "\r\nDATA NIST.DAT\r\n");
  const auto run = runControlFile(control);
  ASSERT_TRUE(std::holds_alternative<std::string>(run))
      << formats::describe(std::get<formats::Problem>(run));
  const PrintedReport printed = parseReport(std::get<std::string>(run), {}, false);

  std::string table = "strd " + name + " printed:";
  for (const auto& [key, certified] : c.figures) {
    const auto at = printed.figures.find(key);
    ASSERT_NE(at, printed.figures.end()) << name << ": not printed: " << key;
    EXPECT_TRUE(printedAs(at->second, certified))
        << name << ": " << key << " printed " << at->second << ", certified " << certified;
    const double digits = digitsOf(std::stod(at->second), certified);
    // Agreement at the digits printed would also hold for a figure printed with very few digits;
    // this floor rules that out.
    EXPECT_GE(digits, 9) << name << ": " << key;
    char cell[64];
    std::snprintf(cell, sizeof cell, " %s %.1f", key.c_str(), digits);
    table += cell;
  }
  std::printf("%s\n", table.c_str());
}

// Each name is a file in MIBO_STRD_DIR without its .dat; with no name generator the tests are
// numbered from 0 in this order.
INSTANTIATE_TEST_SUITE_P(Nist, AovcalcStrd,
                         testing::Values("SiRstv", "SmLs01", "SmLs02", "SmLs03", "SmLs04", "SmLs05",
                                         "SmLs06", "SmLs07", "SmLs08", "SmLs09", "AtmWtAg"));

}  // namespace
}  // namespace mibo::test
