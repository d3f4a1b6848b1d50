#include "AovRows.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/DataReader.h"
#include "formats/Problem.h"
#include "stats/DecimalOrigin.h"
#include "stats/FactorialAnalysis.h"

namespace mibo::aovcalc {
namespace {

[[noreturn]] void refuse(const std::string& file, long line, int column, std::string message) {
  throw formats::FormatError({file, line, column, std::move(message)});
}

std::string rowsText(long long count) {
  return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// The first row's values as written, from which every later value is taken.
struct RowOrigin {
  std::vector<std::string> texts;
  std::vector<double> values;
};

// The index counts from 0, while the message and columnLabel count from 1.
void refuseMissing(const AovSetup& setup, const formats::DataReader& reader,
                   const std::string& file, std::size_t index) {
  refuse(file, reader.lineNumber(), reader.position(index),
         "value " + std::to_string(index + 1) + " (" +
             columnLabel(setup, static_cast<int>(index) + 1) +
             ") is outside its MISSING range: the analysis of variance needs every value of a "
             "balanced design");
}

}  // namespace

stats::FactorialResult analyseRows(const AovSetup& setup, formats::LineSource& data,
                                   const RowProgress& progress) {
  const std::string file = data.name();
  formats::DataReader reader(data, formats::dataLayoutOf(setup.section));
  const auto width = static_cast<std::size_t>(stats::rowWidth(setup.design));
  std::optional<stats::FactorialAccumulator> analysis;
  RowOrigin origin;
  std::vector<double> row(width);
  long firstExtraLine = 0;
  long long rows = 0;
  while (reader.next()) {
    for (std::size_t i = 0; i < width; ++i) {
      if (reader.isMissing(i)) refuseMissing(setup, reader, file, i);
    }
    // The first row that passes the missing check becomes the origin and starts the analysis. It
    // is then added like the others, as a row of zeros.
    if (!analysis) {
      for (std::size_t i = 0; i < width; ++i) {
        origin.texts.emplace_back(reader.text(i));
        origin.values.push_back(reader.values()[i]);
      }
      analysis = stats::startAnalysis(setup.design, {origin.values.front()});
    }
    for (std::size_t i = 0; i < width; ++i) {
      // Works on the written texts, so 1000.3 after a first 1000.1 gives 0.2 without the rounding
      // of a binary subtraction. Where no decimal difference is to be had, the parsed values are
      // subtracted.
      const auto difference = stats::decimalDifference(reader.text(i), origin.texts[i]);
      row[i] = difference ? *difference : reader.values()[i] - origin.values[i];
      if (!std::isfinite(row[i])) {
        refuse(file, reader.lineNumber(), reader.position(i),
               formats::quotedText(reader.text(i)) + " lies too far from the first row's " +
                   formats::quotedText(origin.texts[i]) + " for the analysis (value " +
                   std::to_string(i + 1) + ")");
      }
    }
    // Tested before the count goes up: with 12 rows in the design, the 13th finds rows at 12.
    // Reading goes on, so that the message can give the full count.
    if (rows == setup.design.rows) firstExtraLine = reader.lineNumber();
    ++rows;
    if (const auto error = stats::addRow(*analysis, row)) {
      refuse(file, reader.lineNumber(), 0, error->message);
    }
    if (progress) progress(reader.rowsRead(), data.bytesConsumed());
  }
  if (firstExtraLine != 0) {
    refuse(file, firstExtraLine, 0,
           "the design holds " + rowsText(setup.design.rows) +
               " (the product of its levels), but the data have " + rowsText(rows) +
               ": this row is the first one too many");
  }
  if (rows < setup.design.rows) {
    refuse(file, 0, 0,
           "the design needs " + rowsText(setup.design.rows) +
               " (the product of its levels), but the data have only " + rowsText(rows));
  }
  auto finished = stats::finishAnalysis(*analysis);
  if (auto* error = std::get_if<stats::FactorialError>(&finished)) {
    refuse(file, 0, 0, std::move(error->message));
  }
  return std::get<stats::FactorialResult>(std::move(finished));
}

}  // namespace mibo::aovcalc
