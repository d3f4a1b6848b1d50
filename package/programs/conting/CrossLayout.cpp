/*
 * Does the arithmetic on category ranges and checks the answers that make up a layout. Each check
 * returns a message for the user or an empty string, so a caller can ask again until nothing is
 * wrong.
 */
#include "CrossLayout.h"

namespace mibo::conting {

std::int64_t categories(const CrossVariable& variable) {
  // Widened before subtracting, because the span between two ints can exceed an int. Both ends
  // count, so 3 to 7 gives 5.
  return static_cast<std::int64_t>(variable.highest) - variable.lowest + 1;
}

std::int64_t cellsOf(const CrossLayout& layout) {
  const std::int64_t layers = layout.layer ? categories(*layout.layer) : 1;
  return layers * categories(layout.row) * categories(layout.column);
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

std::string rangeProblem(int lowest, int highest) {
  if (lowest <= highest) return {};
  return "The lowest category, " + std::to_string(lowest) + ", is above the highest, " +
         std::to_string(highest) + ".";
}

std::string sizeProblem(const CrossLayout& layout) {
  if (cellsOf(layout) <= mostCells) return {};
  return "These ranges make " + std::to_string(cellsOf(layout)) +
         " cells; the tables may hold at most " + std::to_string(mostCells) + ".";
}

}  // namespace mibo::conting
