// The factorial analysis of variance on designs and rows made from any bytes: letters, levels
// (1 to 4), covariates, continuous factors, trend letters, contrast weights and the values
// of the rows (ties, repeats and now and then a value too large to square). Either a plain
// message, or a result whose every figure is a finite number in its range, each stratum's
// lines (its parts aside) adding up to the stratum in sums of squares and df.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "FuzzCheck.h"
#include "stats/FactorialAnalysis.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  // Once the input is spent this gives zeros without end, so a short or empty input still makes a
  // whole request and full rows.
  std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// Aborts at the first figure out of range. F and p are optional: an absent one passes, while a p
// that is not a number fails because both of its comparisons are false.
void checkResult(const mibo::stats::FactorialResult& r) {
  using mibo::fuzz::require;
  using mibo::stats::SourceKind;
  double strata = 0;
  for (const auto& stratum : r.strata) {
    require(std::isfinite(stratum.totalSs) && stratum.totalSs >= 0, "stratum total");
    strata += stratum.totalSs;
    double ss = 0;
    long long df = 0;
    for (const auto& line : stratum.sources) {
      require(std::isfinite(line.ss) && line.ss >= 0 && line.df > 0, "a line's SS and df");
      require(std::isfinite(line.ms), "a line's MS");
      require(!line.f || (std::isfinite(*line.f) && *line.f >= 0), "F");
      require(!line.p || (*line.p >= 0 && *line.p <= 1), "p");
      require(line.kind != SourceKind::error || !line.f, "an error line has no F");
      if (line.kind == SourceKind::part) continue;
      ss += line.ss;
      df += line.df;
    }
    require(df == stratum.totalDf, "the lines' df add up to the stratum");
    // The tolerance is relative, as rounding grows with the size of the sums; the tiny constant
    // leaves a usable bound when the total is zero.
    require(std::fabs(ss - stratum.totalSs) <= 1e-5 * stratum.totalSs + 1e-300,
            "the lines' SS add up to the stratum");
    for (const auto& slope : stratum.slopes) {
      require(std::isfinite(slope.b), "a slope");
      require(!slope.p || (*slope.p >= 0 && *slope.p <= 1), "a slope's p");
    }
  }
  require(std::fabs(strata - r.totalSs) <= 1e-9 * r.totalSs + 1e-300, "strata add up");
  for (const auto& m : r.means) require(m.n > 0 && std::isfinite(m.mean), "a mean");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  static const char alphabet[] = "ABGSWZ";
  mibo::stats::FactorialRequest request;
  const int letters = 1 + in.next() % 4;
  // Letters are drawn independently, so one can come twice (bytes 0 and 6 both give A), and a
  // factor can have a single level; checkDesign gets such requests too.
  for (int i = 0; i < letters; ++i) {
    request.letters += alphabet[in.next() % 6];
    request.levels.push_back(1 + in.next() % 4);
  }
  request.covariates = in.next() % 3;
  request.continuous = in.next() % 2;
  const std::uint8_t trend = in.next();
  for (int i = 0; i < letters; ++i) {
    // Bit i stands for the letter at position i: with three letters, a trend byte of 5 takes the
    // first and the third.
    if (trend & (1 << i)) request.trend += request.letters[i];
  }
  const int contrasts = in.next() % 3;
  for (int c = 0; c < contrasts; ++c) {
    const int letter = in.next() % letters;
    mibo::stats::FactorialContrast contrast{request.letters[letter], {}};
    // One weight per level of the chosen letter, from -3 to 3, with nothing making them sum to
    // zero.
    for (int l = 0; l < request.levels[letter]; ++l)
      contrast.weights.push_back(in.next() % 7 - 3.0);
    request.contrasts.push_back(contrast);
  }
  auto checked = mibo::stats::checkDesign(request);
  if (auto* error = std::get_if<mibo::stats::FactorialError>(&checked)) {
    mibo::fuzz::require(!error->message.empty(), "a design error says what is wrong");
    return 0;
  }
  // The design is moved out of checked, which must not be read after this.
  auto analysis =
      mibo::stats::startAnalysis(std::get<mibo::stats::FactorialDesign>(std::move(checked)));
  // One value in eight asks for a row beyond the design's count; spent input reads as 0 and so
  // asks for it too.
  const long long rows = analysis.design.rows + (in.next() % 8 == 0 ? 1 : 0);
  if (rows > 600) return 0;
  const int width = mibo::stats::rowWidth(analysis.design);
  std::vector<double> row(width);
  for (long long r = 0; r < rows; ++r) {
    for (double& v : row) {
      const std::uint8_t b = in.next();
      // The low five bits give 0 to 7.75 in quarters and the top three add whole millions: 0x25
      // becomes 1.25 + 1e6 = 1000001.25. The square of 1e200 overflows a double.
      v = b == 0xff ? 1e200 : (b % 32) / 4.0 + (b >> 5) * 1e6;
    }
    if (auto error = mibo::stats::addRow(analysis, row)) {
      mibo::fuzz::require(!error->message.empty(), "a row error says what is wrong");
      return 0;
    }
  }
  // Rows accepted one by one can still be refused here as a whole, which is a valid end of the
  // run.
  auto result = mibo::stats::finishAnalysis(analysis);
  if (auto* error = std::get_if<mibo::stats::FactorialError>(&result)) {
    mibo::fuzz::require(!error->message.empty(), "an analysis error says what is wrong");
    return 0;
  }
  checkResult(std::get<mibo::stats::FactorialResult>(result));
  return 0;
}
