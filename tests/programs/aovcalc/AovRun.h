#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "AovReport.h"
#include "AovRows.h"
#include "AovSetup.h"
#include "formats/ByteSink.h"
#include "formats/ControlHeader.h"
#include "formats/LineSource.h"
#include "formats/ReportWriter.h"

namespace mibo::test {

// A control file run as the program runs it: its header passed over as the shell reads it,
// the section and the data read by the program's library, the report written as text.
// Gives the report, or the problem that stopped it.
inline std::variant<std::string, formats::Problem> runControlFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(path + ": cannot be read");
  try {
    formats::FdLineSource control(fd, path);
    formats::readControlHeader(control);
    const aovcalc::AovSetup setup = aovcalc::readAovSetup(control);
    stats::FactorialResult result;
    if (setup.section.dataFollows) {
      result = aovcalc::analyseRows(setup, control);
    } else {
      const std::string dataPath = aovcalc::dataPathOf(setup);
      const int dataFd = ::open(dataPath.c_str(), O_RDONLY | O_CLOEXEC);
      if (dataFd < 0) throw std::runtime_error(dataPath + ": cannot be read");
      formats::FdLineSource data(dataFd, setup.section.dataName);
      try {
        result = aovcalc::analyseRows(setup, data);
      } catch (...) {
        ::close(dataFd);
        throw;
      }
      ::close(dataFd);
    }
    formats::StringSink sink;
    formats::ReportWriter report(sink);
    aovcalc::writeAovReport(setup, result, report);
    ::close(fd);
    return sink.text();
  } catch (const formats::FormatError& error) {
    ::close(fd);
    return error.problem();
  }
}

// A folder of its own under the system's temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-aovcalc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string write(const std::string& name, const std::string& text) const {
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string> reportLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) throw std::runtime_error("a report line without CR LF");
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

inline std::string trimmedText(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The figures of a report as printed, under the keys of the reference fixtures: sources
// "source.LABEL.ss" (a covariate of a design with within factors "source.LABEL/ERROR.ss"),
// "stratum.between", "stratum.within", "total", "stratum.ERROR" for a stratum's total,
// "mean.G1.W2", "adjmean.all", "regression.LABEL", "fit.rsquared", "fit.residualsd".
struct PrintedReport {
  std::map<std::string, std::string> figures;              // key -> the text printed
  std::map<std::string, std::vector<std::string>> strata;  // error label -> its source keys
};

inline std::string keyLabel(std::string label) {
  for (char& c : label) {
    if (c == ' ') c = '_';
  }
  return label;
}

// `variables` are the labels of the covariates and continuous factors.
inline PrintedReport parseReport(const std::string& text, const std::vector<std::string>& variables,
                                 bool hasWithin) {
  PrintedReport printed;
  const auto lines = reportLines(text);
  enum class Part { none, means, table, regression } part = Part::none;
  std::string meanPrefix;
  std::size_t meanLetters = 0;
  std::string meanLetterText;
  std::string stratum;
  auto put = [&](const std::string& key, const std::string& value) {
    if (!printed.figures.emplace(key, value).second) {
      throw std::runtime_error("printed twice: " + key);
    }
  };
  for (const auto& line : lines) {
    if (line.empty() || line == "\f" || line.find_first_not_of("- ") == std::string::npos) {
      continue;
    }
    const auto words = wordsOf(line);
    if (line.starts_with("Means by ") || line.starts_with("Adjusted means by ") ||
        line == "Means of all rows" || line == "Adjusted means of all rows") {
      part = Part::means;
      meanPrefix = line.starts_with("Adjusted") ? "adjmean" : "mean";
      meanLetterText = line.ends_with("all rows") ? "" : words.back();
      meanLetters = meanLetterText.size();
      continue;
    }
    if (line.starts_with("Analysis of variance (")) {
      part = Part::table;
      continue;
    }
    if (line.starts_with("Regression on the covariates")) {
      part = Part::regression;
      continue;
    }
    if (line.starts_with("R squared")) {
      put("fit.rsquared", words.back());
      continue;
    }
    if (line.starts_with("Residual SD")) {
      put("fit.residualsd", words.back());
      continue;
    }
    if (line == "Notes") {
      part = Part::none;
      continue;
    }
    if (part == Part::means) {
      if (words.front() == meanLetterText.substr(0, 1) || words.front() == "Mean" ||
          words.front() == "Adjusted") {
        continue;  // the heading
      }
      std::string key = meanPrefix;
      if (meanLetters == 0) key += ".all";
      for (std::size_t i = 0; i < meanLetters; ++i) {
        key += "." + meanLetterText.substr(i, 1) + words.at(i);
      }
      put(key + ".mean", words.at(meanLetters));
      if (meanPrefix == "mean") {
        put(key + ".n", words.at(meanLetters + 1));
        put(key + ".sd", words.size() > meanLetters + 2 ? words.at(meanLetters + 2) : "NA");
      }
    } else if (part == Part::table) {
      if (line.starts_with("Source")) continue;
      const std::size_t error = line.find(", error ");
      if (error != std::string::npos && line.find("subjects") < error) {
        stratum = line.substr(error + 8);
        continue;
      }
      const std::string label = trimmedText(line.substr(0, 14));
      const auto figures = wordsOf(line.size() > 14 ? line.substr(14) : "");
      std::string key;
      if (label == "Total") {
        key = "total";
      } else if (label == "Between subj.") {
        key = "stratum.between";
      } else if (label == "Within subj.") {
        key = "stratum.within";
      } else if (label == "Stratum total") {
        key = "stratum." + stratum;
      } else {
        key = "source." + keyLabel(label);
        bool variable = false;
        for (const auto& v : variables) variable = variable || v == label;
        if (hasWithin && variable) key += "/" + stratum;
        const bool part = line.starts_with("  ");  // a trend or contrast part of a term
        if (!part) printed.strata[stratum].push_back(key);
      }
      put(key + ".ss", figures.at(0));
      put(key + ".df", figures.at(1));
      if (key.starts_with("source.")) {
        put(key + ".ms", figures.at(2));
        put(key + ".f", figures.size() > 3 ? figures.at(3) : "NA");
        put(key + ".p", figures.size() > 4 ? figures.at(4) : "NA");
      }
    } else if (part == Part::regression) {
      if (line.starts_with("Covariate ") && words.size() == 5 && words[1] == "B") continue;
      const std::string label = trimmedText(line.substr(0, 14));
      const auto figures = wordsOf(line.substr(14));
      const std::string key = "regression." + keyLabel(label);
      put(key + ".b", figures.at(0));
      put(key + ".se", figures.at(1));
      put(key + ".t", figures.at(2));
      put(key + ".p", figures.at(3));
    }
  }
  return printed;
}

// The unit of the last digit of a printed figure: "225.5996574" 1e-7, "1.234567890E-04"
// 1e-13, ".0312" 1e-4, "60" 1.
inline double lastDigitUnit(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::size_t point = mantissa.find('.');
  const int decimals =
      point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

// Correct significant digits of `got` against `expected` (log relative error), at most 15.
inline double digitsOf(double got, double expected) {
  if (got == expected) return 15;
  const double error =
      expected == 0 ? std::fabs(got) : std::fabs(got - expected) / std::fabs(expected);
  return std::fmin(15, -std::log10(error));
}

// Whether a printed figure is `expected` at the digits printed: within half a unit of its
// last digit (and a relative 1e-12 for where the two systems round a figure that lies on the
// boundary between two printed values). "<.0001" holds any p below 0.0001.
inline bool printedAs(const std::string& text, double expected) {
  if (text == "<.0001") return expected < 0.0001;
  const double value = std::stod(text);
  return std::fabs(value - expected) <= 0.5 * lastDigitUnit(text) + 1e-12 * std::fabs(expected);
}

}  // namespace mibo::test
