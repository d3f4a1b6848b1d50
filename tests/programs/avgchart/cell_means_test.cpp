// The cell means and the means charted, against the reference system's figures for every
// analysis-of-variance case, read from its control and data files as the program reads them;
// and the control files and data that do not fit a chart.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CellMeans.h"
#include "ChartInput.h"
#include "ChartSeries.h"
#include "ReferenceFixture.h"
#include "formats/ControlHeader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::avgchart {
namespace {

namespace fs = std::filesystem;

// The reference figures are exact to 13 digits or more; the package's goal is 9.
constexpr double tolerance = 1e-11;

CellMeans loadControlFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  formats::FdLineSource source(fd, path);
  try {
    formats::readControlHeader(source);
    CellMeans cells = loadCellMeans(source, path);
    ::close(fd);
    return cells;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// The key of the mean at the given levels (design-order factor index, level from 0).
std::string meanKey(const CellMeans& cells, std::vector<std::pair<std::size_t, int>> levels) {
  std::sort(levels.begin(), levels.end());
  std::string key = "mean";
  for (const auto& [factor, level] : levels) {
    key += (key == "mean" ? "." : ".") + std::string(1, cells.factors[factor].letter) +
           std::to_string(level + 1);
  }
  return key + ".mean";
}

void expectNear(double value, const test::ReferenceFigures& figures, const std::string& key) {
  const std::optional<double>& expected = test::referenceFigure(figures, key);
  ASSERT_TRUE(expected.has_value()) << key;
  EXPECT_LE(std::abs(value - *expected), tolerance * std::max(1.0, std::abs(*expected))) << key;
}

std::vector<fs::path> referenceCases() {
  std::vector<fs::path> cases;
  for (const fs::directory_entry& entry : fs::directory_iterator(MIBO_REFERENCE_DIR "/aovcalc")) {
    if (entry.path().extension() == ".ctl") cases.push_back(entry.path());
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

TEST(CellMeans, EveryCellAndEveryChartedMeanAsTheReferenceSystemHasThem) {
  const std::vector<fs::path> cases = referenceCases();
  ASSERT_FALSE(cases.empty());
  for (const fs::path& control : cases) {
    SCOPED_TRACE(control.filename().string());
    const CellMeans cells = loadControlFile(control.string());
    fs::path expectedPath = control;
    const test::ReferenceFigures figures =
        test::readReferenceFigures(expectedPath.replace_extension(".expected").string());
    EXPECT_EQ(static_cast<double>(cells.rows), *test::referenceFigure(figures, "rows"));

    // The cells themselves, the last factor fastest.
    std::vector<int> position(cells.factors.size(), 0);
    for (double mean : cells.means) {
      std::vector<std::pair<std::size_t, int>> levels;
      for (std::size_t k = 0; k < position.size(); ++k) levels.push_back({k, position[k]});
      expectNear(mean, figures, meanKey(cells, levels));
      for (std::size_t k = position.size(); k-- > 0;) {
        if (++position[k] < cells.factors[k].levels) break;
        position[k] = 0;
      }
    }
    // Every chart the design allows: one factor alone, and every ordered pair.
    for (std::size_t across = 0; across < cells.factors.size(); ++across) {
      std::vector<std::optional<std::size_t>> lineChoices = {std::nullopt};
      for (std::size_t k = 0; k < cells.factors.size(); ++k) {
        if (k != across) lineChoices.push_back(k);
      }
      for (const std::optional<std::size_t>& lines : lineChoices) {
        const ChartSeries series = chartSeries(cells, across, lines);
        ASSERT_EQ(series.means.size(), lines ? cells.factors[*lines].levels : 1u);
        for (std::size_t line = 0; line < series.means.size(); ++line) {
          ASSERT_EQ(series.means[line].size(), static_cast<std::size_t>(series.across.levels));
          for (int level = 0; level < series.across.levels; ++level) {
            std::vector<std::pair<std::size_t, int>> at = {{across, level}};
            if (lines) at.push_back({*lines, static_cast<int>(line)});
            expectNear(series.means[line][level], figures, meanKey(cells, at));
          }
        }
      }
    }
  }
}

TEST(CellMeans, DefaultsChartTheLastFactorAcrossWithTheOneBeforeItForTheLines) {
  CellMeans cells;
  cells.factors = {{'G', 2}, {'W', 3}, {'Z', 2}};
  EXPECT_EQ(defaultAcross(cells), 2u);
  EXPECT_EQ(defaultLines(cells, 2), 1u);
  EXPECT_EQ(defaultLines(cells, 1), 2u);  // across taken by W: the last other factor
  cells.factors = {{'G', 3}};
  EXPECT_EQ(defaultAcross(cells), 0u);
  EXPECT_EQ(defaultLines(cells, 0), std::nullopt);
}

// A control section with its rows after it, read from just after its END line (line 3).
CellMeans loadSection(const std::string& section) {
  formats::StringLineSource source(section, "T.CTL", 3);
  return loadCellMeans(source, "T.CTL");
}

std::string problemOf(const std::string& section) {
  try {
    loadSection(section);
  } catch (const formats::FormatError& error) {
    return formats::describe(error.problem());
  }
  return "no problem";
}

TEST(CellMeans, RowsFromTheControlFileInDesignOrder) {
  // GS with two groups of two subjects, a covariate after each value: group means 2 and 11.
  const CellMeans cells = loadSection(
      "ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nCOVARIATES 1\nNAMES speed\nDATA\n1 100\n3 -7\n10 "
      "0\n12 0\n");
  ASSERT_EQ(cells.factors.size(), 1u);
  EXPECT_EQ(cells.factors[0].letter, 'G');
  EXPECT_EQ(cells.means, (std::vector<double>{2, 11}));
  EXPECT_EQ(cells.rows, 4);
  EXPECT_EQ(cells.dependent, "speed");
}

TEST(CellMeans, WhatDoesNotFitAChartIsTold) {
  const std::string design = "ANALYSIS ANOVA\nDESIGN GSW\nLEVELS 2 2 3\nDATA\n";
  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += std::to_string(i) + "\n";
  struct Case {
    std::string section;
    std::string problem;
  };
  const Case cases[] = {
      {design + twelve.substr(0, twelve.size() - 3),
       "T.CTL: the design GSW with levels 2 2 3 needs 12 rows, and the data hold 11"},
      {design + twelve + "13\n14\n",
       "T.CTL: the design GSW with levels 2 2 3 needs 12 rows, and the data hold 14"},
      {"ANALYSIS ANOVA\nDESIGN GSW\nLEVELS 2 2 3\nMISSING 1 0 100\nDATA\n" + twelve.substr(0, 4) +
           "-1\n" + twelve.substr(6),
       "T.CTL, line 11: the dependent variable (value 1) is missing in row 3: every row of the "
       "design needs it"},
      {"ANALYSIS REGRESSION\nVARIABLES 2\nDEPENDENT 1\nSTEP 2\nDATA\n1 2\n",
       "T.CTL, line 4: the control file describes no analysis of variance (ANALYSIS ANOVA): "
       "there are no cell means to chart"},
      {"ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nDATA NOSUCH.DAT\n",
       "NOSUCH.DAT: the data file cannot be read: No such file or directory"},
      {design + "1\nx\n", "T.CTL, line 9, column 1: \"x\" is not a number (value 1)"},
      {"ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 2\nDATA\n1e308\n1e308\n1\n1\n",
       "T.CTL: the means of the dependent variable are too large to chart"},
      // Differences beyond the largest double: no number at all on the way.
      {"ANALYSIS ANOVA\nDESIGN GS\nLEVELS 2 3\nDATA\n1.7e308\n-1.7e308\n1.7e308\n1\n1\n1\n",
       "T.CTL: the means of the dependent variable are too large to chart"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(problemOf(c.section), c.problem) << c.section;
  }
  // The section's own problems come through as the section reader tells them: a design
  // charted only from its statements, never from rows straight after END.
  EXPECT_NE(problemOf("12.0\n14.5\n"), "no problem");
  EXPECT_NE(problemOf("ANALYSIS ANOVA\nDESIGN GSS\nLEVELS 2 2 2\nDATA\n1\n"), "no problem");
}

TEST(CellMeans, APictureAndADataFileNamedBesideTheControlFile) {
  struct Case {
    const char* control;
    const char* svg;
    const char* data;
  };
  const Case cases[] = {
      {"ANOVA.CTL", "ANOVA.SVG", "G.DAT"},
      {"work/a.b/ANOVA", "work/a.b/ANOVA.SVG", "work/a.b/G.DAT"},
      {"/w/.hidden", "/w/.hidden.SVG", "/w/G.DAT"},
      {"x.y.ctl", "x.y.SVG", "G.DAT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(svgNameFor(c.control), c.svg) << c.control;
    EXPECT_EQ(besideControl(c.control, "G.DAT"), c.data) << c.control;
  }
  EXPECT_EQ(besideControl("work/ANOVA.CTL", "/data/G.DAT"), "/data/G.DAT");
}

TEST(CellMeans, LinesAreNumberedFromTheControlFilesEndLineWhereTheShellLeftIt) {
  char name[] = "/tmp/avgchart-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string text = "OUT\r\nTitle\nEND\r\nANALYSIS ANOVA\r\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(fd, static_cast<off_t>(text.find("ANALYSIS")), SEEK_SET);
  EXPECT_EQ(linesBefore(fd), 3);
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(text.find("ANALYSIS")));  // unmoved
  ::lseek(fd, 0, SEEK_SET);
  EXPECT_EQ(linesBefore(fd), 0);
  ::close(fd);
  ::unlink(name);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_EQ(linesBefore(pipeEnds[0]), 0);  // not a file: lines counted from the section
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace mibo::avgchart
