/*
 * Checks a typed line by running it through the data reader, then builds the text to store from
 * the typed characters, not from the parsed numbers. The take-back test stands apart and looks
 * only at the trimmed line.
 */
#include "entry/TypedRow.h"

#include "formats/DataReader.h"
#include "formats/Problem.h"

namespace mibo::entry {

namespace {

std::string_view trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

TypedRow checkTypedRow(std::string_view typed, int values) {
  TypedRow row;
  formats::StringLineSource source{std::string(typed), "the row"};
  formats::DataReader reader(source, formats::DataLayout{0, values, {}});
  try {
    if (!reader.next()) {
      row.problem = "the row is empty";
      return row;
    }
  } catch (const formats::FormatError& error) {
    // A bad value comes back as a result, not as an exception, so the caller can ask again.
    row.problem = error.problem().message;
    return row;
  }
  // The values as typed, so that no digit is lost or added.
  std::string_view rest = typed;
  for (;;) {
    const std::size_t start = rest.find_first_not_of(" \t,");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(" \t,");
    if (!row.stored.empty()) row.stored += ' ';
    // For the last value `end` is npos, and substr then takes all that is left.
    row.stored += rest.substr(0, end);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end);
  }
  return row;
}

bool isTakeBack(std::string_view typed) {
  return trimmed(typed) == "-";
}

}  // namespace mibo::entry
