// How closely a regression read in pieces agrees with the same read in one piece: the
// control file's section and its data file, through REGR8's model (double) and REGR4's
// (float), each read once row by row and once in pieces as the programs read a large file.
// Prints, for each, the largest relative difference of any figure as computed, of the
// coefficients, and of the numbers of the report as printed.
//
//   regr_agreement CONTROL-FILE
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RegressionReport.h"
#include "RegressionRun.h"
#include "formats/ByteSink.h"
#include "formats/ControlHeader.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"

namespace {

namespace formats = mibo::formats;
namespace regr = mibo::regr;

// Owns one open file for its scope. A failed open ends the program with status 2, so a constructed
// object holds a usable descriptor. Copying is deleted because two owners would close the same
// number twice.
struct Descriptor {
  int fd;
  explicit Descriptor(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd < 0) {
      std::perror(path.c_str());
      std::exit(2);
    }
  }
  ~Descriptor() { ::close(fd); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// Every figure of a result, in one order; the coefficients apart.
template <typename T>
struct Figures {
  std::vector<double> all;
  std::vector<double> coefficients;

  template <typename U>
  void add(const mibo::stats::Figure<U>& f) {
    // Undefined figures are left out instead of stored as a placeholder, so the length of the list
    // depends on which figures were defined.
    if (f.defined()) all.push_back(static_cast<double>(f.value));
  }
  void add(double v) { all.push_back(v); }
};

// Walks the result in a fixed order, so that position i means the same figure in two results as
// long as the same figures are defined in both. Float values are widened to double, which loses
// nothing.
template <typename T>
Figures<T> figuresOf(const regr::RegressionResult<T>& result) {
  Figures<T> out;
  const regr::Descriptives<T>& d = result.descriptives;
  for (T mean : d.means) out.add(mean);
  for (const auto& sd : d.sds) out.add(sd);
  for (const auto& r : d.correlations) out.add(r);
  for (const regr::StepFigures<T>& s : result.steps) {
    for (const auto* f : {&s.r, &s.rSquared, &s.adjustedRSquared, &s.seEstimate, &s.fChange,
                          &s.regressionMs, &s.residualMs, &s.f})
      out.add(*f);
    for (double v : {static_cast<double>(s.rSquaredChange), static_cast<double>(s.regressionSs),
                     static_cast<double>(s.residualSs), static_cast<double>(s.totalSs)})
      out.add(v);
    for (const regr::Coefficient<T>& c : s.coefficients) {
      out.add(c.b);
      // A coefficient goes into both lists: it counts among all figures and is also compared on
      // its own.
      out.coefficients.push_back(c.b);
      out.add(c.se);
      out.add(c.beta);
      out.add(c.t);
    }
  }
  return out;
}

// Compares position by position, scaling each gap by the larger magnitude: 100 against 101 gives
// 1/101, about 0.0099, and 1 against -1 gives 2. Lists of different length cannot be paired and
// give infinity; two empty lists give 0.
double largestDifference(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return INFINITY;
  double largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double scale = std::max(std::abs(a[i]), std::abs(b[i]));
    // Two zeros agree, and skipping them avoids dividing 0 by 0.
    if (scale > 0) largest = std::max(largest, std::abs(a[i] - b[i]) / scale);
  }
  return largest;
}

// The numbers of a report as printed, in order.
std::vector<double> printedNumbers(const std::string& report) {
  std::vector<double> numbers;
  const char* at = report.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const bool starts = (*at >= '0' && *at <= '9') || *at == '-' || *at == '.';
    const double v = starts ? std::strtod(at, &end) : 0;
    // A sign or point with no digits after it, as in a ruled line of dashes, converts nothing and
    // leaves end at its start; the scan then steps on one character. A hyphen between digits is
    // read as a sign: "12-31" yields 12 and -31.
    if (starts && end != at) {
      numbers.push_back(v);
      at = end;
    } else {
      ++at;
    }
  }
  return numbers;
}

template <typename T>
std::string reportOf(const regr::RegressionResult<T>& result) {
  // Both results are written with the same literal text, so that it cannot make the two reports
  // differ.
  formats::StringSink sink;
  formats::ReportWriter out(sink);
  regr::writeRegressionReport(out, result, "Data File");
  return sink.text();
}

template <typename T>
void compare(const char* program, const formats::ControlSection& section,
             const std::string& dataPath) {
  regr::RegressionResult<T> whole;
  {
    Descriptor data(dataPath);
    formats::FdLineSource rows(data.fd, section.dataName);
    whole = regr::regressionOf<T>(section, rows);
  }
  // Opened afresh, because the row-by-row read has moved the position of the first descriptor.
  Descriptor data(dataPath);
  const regr::RegressionResult<T> pieced = regr::regressionOfFile<T>(
      section, {data.fd, section.dataName, 0, 0}, formats::PieceSettings{});
  const Figures<T> a = figuresOf(whole);
  const Figures<T> b = figuresOf(pieced);
  const std::string reportA = reportOf(whole);
  const std::string reportB = reportOf(pieced);
  std::printf(
      "%s: %lld rows; largest relative difference, one piece against pieces: figures "
      "%.3g, coefficients %.3g, printed numbers %.3g; report %s\n",
      program, static_cast<long long>(whole.descriptives.rows), largestDifference(a.all, b.all),
      largestDifference(a.coefficients, b.coefficients),
      largestDifference(printedNumbers(reportA), printedNumbers(reportB)),
      reportA == reportB ? "the same byte for byte" : "differs");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: regr_agreement CONTROL-FILE\n");
    return 2;
  }
  const std::string controlPath = argv[1];
  try {
    Descriptor control(controlPath);
    formats::FdLineSource source(control.fd, controlPath);
    // The header is read first, from the same source, so that the section reader starts where it
    // ended.
    formats::readControlHeader(source);
    formats::SectionReading reading = formats::readControlSection(source);
    if (!reading.problems.empty()) throw formats::FormatError(reading.problems.front());
    // The comparison opens the data twice and reads it from byte 0, which would be the control
    // header if the rows followed in the control file.
    if (reading.section.dataFollows) {
      std::fprintf(stderr, "regr_agreement: the data must be a file of its own\n");
      return 2;
    }
    // The data file is looked for beside the control file: "/d/A.CTL" gives "/d/". Without a
    // slash, npos + 1 wraps to 0, the prefix is empty and the name is taken from the current
    // directory.
    const std::string dataPath =
        controlPath.substr(0, controlPath.find_last_of('/') + 1) + reading.section.dataName;
    compare<double>("REGR8", reading.section, dataPath);
    compare<float>("REGR4", reading.section, dataPath);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "regr_agreement: %s\n", error.what());
    return 1;
  }
  return 0;
}
