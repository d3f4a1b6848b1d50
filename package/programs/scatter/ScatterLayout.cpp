/*
 * Interprets and checks the answers that describe a scattergram. boundReply turns typed text into
 * a bound, the problem functions return a sentence for the user or an empty string, and
 * pictureNameFor derives a file name.
 */
#include "ScatterLayout.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace mibo::scatter {

// The outer optional is empty when the reply is not understood, the inner one when there is no
// bound. Callers must test the outer one first.
std::optional<std::optional<double>> boundReply(std::string_view reply) {
  while (!reply.empty() && reply.front() == ' ') reply.remove_prefix(1);
  while (!reply.empty() && reply.back() == ' ') reply.remove_suffix(1);
  std::string lower;
  for (char c : reply) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.empty() || lower == "none") return std::optional<double>{};
  // from_chars does not accept a leading plus sign.
  if (reply.front() == '+') reply.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), value);
  // The whole reply must be used up, so "12abc" is refused. from_chars also reads "inf" and "nan",
  // which the last test turns away.
  if (error != std::errc() || end != reply.data() + reply.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return std::optional<double>{value};
}

std::string valuesProblem(int values) {
  if (values >= 1) return {};
  return "Each row must hold at least one value.";
}

std::string columnProblem(int column, int values) {
  if (column < 1) return "A column is numbered from 1.";
  if (column > values) {
    return "Column " + std::to_string(column) + " is beyond the " + std::to_string(values) +
           (values == 1 ? " value" : " values") + " in each row.";
  }
  return {};
}

std::string rangeProblem(const ValidRange& range) {
  // Equal bounds are allowed and leave one valid value.
  if (range.lowest <= range.highest) return {};
  return "The lowest valid value is above the highest.";
}

std::string pictureNameFor(std::string_view dataName) {
  const std::size_t slash = dataName.find_last_of("/\\:");
  const std::size_t dot = dataName.rfind('.');
  // A dot counts only after the last separator: "a/b.dat" gives "a/b.SVG", but "runs.1/data" gives
  // "runs.1/data.SVG".
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(hasExtension ? dataName.substr(0, dot) : dataName) + ".SVG";
}

}  // namespace mibo::scatter
