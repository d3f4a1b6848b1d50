// The data-file reader on any text: the first byte chooses the values per row, the lines
// to skip, a valid range and the line limit. Every row read has the values expected, each
// finite, read back from its own text (the text is the file's bytes where the row stands)
// and missing exactly when outside its range; a problem names the file, a line read and a
// column within it, in plain words, and reading stops there, as the programs stop.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "formats/DataReader.h"
#include "formats/DecimalNumber.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace {

using mibo::fuzz::plainWords;

bool separates(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  formats::DataLayout layout;
  layout.values = 1 + choice % 6;
  layout.skip = (choice / 6) % 3;
  const bool ranged = (choice & 0x40) != 0;
  if (ranged) layout.missing.push_back({1, -10, 10});
  const std::size_t lineLimit = choice & 0x80 ? 48 : formats::LineSource::defaultLineLimit;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  formats::StringLineSource source(text, "FUZZ.DAT", 0, lineLimit);
  formats::DataReader reader(source, layout);
  long lastLine = 0;
  try {
    while (reader.next()) {
      fuzz::require(reader.lineNumber() > lastLine, "each row on a later line");
      fuzz::require(reader.lineNumber() > layout.skip, "no row among the skipped lines");
      lastLine = reader.lineNumber();
      fuzz::require(reader.values().size() == static_cast<std::size_t>(layout.values),
                    "a row has the values expected");
      for (std::size_t i = 0; i < reader.values().size(); ++i) {
        const double value = reader.values()[i];
        const std::string_view written = reader.text(i);
        fuzz::require(std::isfinite(value), "every value finite");
        fuzz::require(!written.empty(), "a value has a text");
        fuzz::require(text.find(written) != std::string::npos, "a value's text is the file's");
        for (const char c : written) fuzz::require(!separates(c), "a value holds no separator");
        double again = 0;
        fuzz::require(formats::readDecimal(written, again) == formats::NumberReading::number &&
                          std::signbit(again) == std::signbit(value) && again == value,
                      "a value reads back from its text");
        const double exact = std::strtod(std::string(written).c_str(), nullptr);
        fuzz::require(exact == value || std::fabs(exact) < 2.3e-308,
                      "a value is the nearest double to its text");
        fuzz::require(reader.position(i) >= 1, "a value's position from 1");
        const bool outside = ranged && i == 0 && (value < -10 || value > 10);
        fuzz::require(reader.isMissing(i) == outside, "missing exactly outside the range");
      }
    }
  } catch (const formats::FormatError& error) {
    const formats::Problem& problem = error.problem();
    fuzz::require(problem.file == "FUZZ.DAT", "a problem names the data file");
    fuzz::require(problem.line > lastLine && problem.line <= source.lineNumber() + 1,
                  "a problem names the line being read");
    fuzz::require(problem.column >= 0, "a column is not negative");
    fuzz::require(static_cast<std::size_t>(problem.column) <= lineLimit + 2,
                  "a column within the line");
    fuzz::require(plainWords(problem.message), "a problem in plain words");
  }
  return 0;
}
