/*
 * Recodes categorical columns in two passes over the same data. The first collects the categories
 * of each column to be coded and builds the plan: sorted categories, counts, codes and new names.
 * The second reads the rows again, copies their values and appends the codes looked up in that
 * plan; it throws on a category or a row count that differs from the plan. Both passes take their
 * layout from the same section, so a column index means the same in each.
 */
#include "DummyCoding.h"

#include <charconv>
#include <cmath>
#include <map>

#include "Coding.h"
#include "ControlInput.h"
#include "formats/DataReader.h"
#include "formats/Problem.h"

namespace mibo::indvars {
namespace {

// `column` counts from 1. A column beyond the listed names gets a made one: column 12 with 5 names
// is "Var12".
std::string nameOf(const formats::ControlSection& section, int column) {
  const auto index = static_cast<std::size_t>(column - 1);
  if (index < section.names.size()) return programs::printable(section.names[index]);
  return "Var" + std::to_string(column);
}

// "group_1": the name cut so that the number fits in 8 characters.
std::string newName(const std::string& base, std::size_t number) {
  // Number 12 makes the suffix "_12", which leaves 5 characters: "religion" becomes "relig_12".
  // Numbers stay below mostCategories, so the suffix has at most 3 characters and the subtraction
  // cannot wrap.
  const std::string suffix = "_" + std::to_string(number);
  return base.substr(0, 8 - suffix.size()) + suffix;
}

void number(std::string& line, double v) {
  char digits[32];
  // Without a format, to_chars gives the shortest text that reads back as the same double, which
  // fits easily in 32 characters.
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v);
  if (!line.empty()) line += ' ';
  line.append(digits, error == std::errc() ? end : digits);
}

}  // namespace

const char* schemeWord(formats::CodeScheme scheme) {
  switch (scheme) {
    case formats::CodeScheme::dummy:
      return "DUMMY";
    case formats::CodeScheme::effect:
      return "EFFECT";
    case formats::CodeScheme::orthogonal:
      return "ORTHOGONAL";
  }
  return "";
}

DummyPlan categoriesOf(const formats::ControlSection& section, formats::LineSource& data,
                       const RowProgress& progress) {
  DummyPlan plan;
  plan.originalColumns = section.variables;
  // One map per CODE statement. The map keeps its keys sorted, which gives the ascending
  // categories that codesOf expects.
  std::vector<std::map<long long, std::int64_t>> found(section.codes.size());
  std::vector<std::int64_t> missing(section.codes.size(), 0);
  formats::DataReader reader(data, formats::dataLayoutOf(section));
  while (reader.next()) {
    ++plan.rows;
    for (std::size_t c = 0; c < section.codes.size(); ++c) {
      const auto index = static_cast<std::size_t>(section.codes[c].column - 1);
      if (reader.isMissing(index)) {
        ++missing[c];
        continue;
      }
      const double v = reader.values()[index];
      // NaN fails the first test and infinity the second. Up to 1e15 a double holds every whole
      // number exactly, so the cast to long long below loses nothing.
      if (v != std::floor(v) || std::abs(v) > 1e15) {
        const std::string quoted = formats::quotedText(reader.text(index));
        throw formats::FormatError({data.name(), reader.lineNumber(), reader.position(index),
                                    "value " + std::to_string(index + 1) + " (" +
                                        quoted.substr(1, quoted.size() - 2) +
                                        ") is coded, so it must be a whole number, or missing"});
      }
      auto& counts = found[c];
      ++counts[static_cast<long long>(v)];
      // Tested at each row, so a column of measurements stops the pass at its 51st different value
      // and the map stays small.
      if (counts.size() > mostCategories) {
        throw CodingError("Column " + nameOf(section, section.codes[c].column) + " has more than " +
                          std::to_string(mostCategories) + " categories: it cannot be coded.");
      }
    }
    // The callback may be left out, and calling an empty std::function would throw.
    if (progress) progress(static_cast<long>(plan.rows));
  }
  for (std::size_t c = 0; c < section.codes.size(); ++c) {
    CodedColumn coded;
    coded.column = section.codes[c].column;
    coded.scheme = section.codes[c].scheme;
    coded.name = nameOf(section, coded.column);
    coded.missing = missing[c];
    for (const auto& [category, count] : found[c]) {
      coded.categories.push_back(category);
      coded.counts.push_back(count);
    }
    // k categories give k - 1 codes, so a single category would give no new column at all.
    if (coded.categories.size() < 2) {
      throw CodingError("Column " + coded.name + " has " + std::to_string(coded.categories.size()) +
                        (coded.categories.size() == 1 ? " category" : " categories") +
                        " among its valid values: coding needs at least 2.");
    }
    coded.codes = codesOf(coded.scheme, coded.categories.size());
    // Starts at 1 to make one name fewer than there are categories: 4 categories of "group" give
    // group_1 to group_3.
    for (std::size_t j = 1; j < coded.categories.size(); ++j)
      coded.newNames.push_back(newName(coded.name, j));
    plan.coded.push_back(std::move(coded));
  }
  return plan;
}

std::int64_t writeCodedRows(const formats::ControlSection& section, const DummyPlan& plan,
                            formats::LineSource& data, formats::ByteSink& out,
                            const RowProgress& progress) {
  formats::DataReader reader(data, formats::dataLayoutOf(section));
  std::string line;
  std::int64_t rows = 0;
  while (reader.next()) {
    line.clear();
    // The original values as they stand in the data, every digit kept.
    for (std::size_t i = 0; i < reader.values().size(); ++i) {
      if (i > 0) line += ' ';
      line += reader.text(i);
    }
    for (const CodedColumn& coded : plan.coded) {
      const auto index = static_cast<std::size_t>(coded.column - 1);
      const std::size_t width = coded.categories.size() - 1;
      if (reader.isMissing(index)) {
        // A missing row still gets its full number of codes, or the later values of the row would
        // shift to other columns.
        for (std::size_t j = 0; j < width; ++j) number(line, missingCode);
        continue;
      }
      const auto value = static_cast<long long>(reader.values()[index]);
      // The position among the categories is also the row of the code table. With categories 1, 3
      // and 7 the value 3 is at 1, and under DUMMY its codes are 0 1.
      std::size_t at = 0;
      while (at < coded.categories.size() && coded.categories[at] != value) ++at;
      if (at == coded.categories.size()) {
        throw CodingError("The data changed while they were read: column " + coded.name +
                          " holds a category not seen before.");
      }
      for (double code : coded.codes[at]) number(line, code);
    }
    line += "\r\n";
    out.write(line);
    ++rows;
    if (progress) progress(static_cast<long>(rows));
  }
  // Catches rows added or removed between the passes. The throw comes before the caller can treat
  // the output as complete.
  if (rows != plan.rows) throw CodingError("The data changed while they were read.");
  return rows;
}

}  // namespace mibo::indvars
