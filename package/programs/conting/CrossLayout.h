#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mibo::conting {

// A variable of the table: its column in the row (from 1) and its categories, the whole
// numbers from lowest to highest.
struct CrossVariable {
  int column = 0;
  int lowest = 0;
  int highest = 0;
};

// What the table is made of: the values in each row, the row and column variables and an
// optional layer variable, whose every category gets a table of its own.
struct CrossLayout {
  int values = 0;
  CrossVariable row;
  CrossVariable column;
  std::optional<CrossVariable> layer;
};

// The most cells the tables of one run may have (layers times rows times columns).
inline constexpr std::int64_t mostCells = 1'000'000;

std::int64_t categories(const CrossVariable& variable);
std::int64_t cellsOf(const CrossLayout& layout);

// What is wrong with an answer, in plain words; empty when nothing is.
std::string valuesProblem(int values);
std::string columnProblem(int column, int values);
std::string rangeProblem(int lowest, int highest);
// The tables would hold more cells than mostCells.
std::string sizeProblem(const CrossLayout& layout);

}  // namespace mibo::conting
