#pragma once

#include <string>
#include <string_view>

namespace mibo::entry {

// A row typed at the keyboard, checked as the data reader will read it: `values` numbers
// separated by blanks, tabs or commas. Good: the row as stored (values one blank apart) and
// an empty problem; else the problem in plain words ("\"x\" is not a number (value 2)").
struct TypedRow {
  std::string stored;
  std::string problem;
};

TypedRow checkTypedRow(std::string_view typed, int values);

// A reply that takes back the row before: only "-", blanks around it allowed.
bool isTakeBack(std::string_view typed);

}  // namespace mibo::entry
