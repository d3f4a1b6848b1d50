#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mibo::test {

// One NIST StRD file: its lines (line ends removed) and the data rows, as the tokens written,
// from the line range its header names.
struct StrdFile {
  std::string name;
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> data;
};

StrdFile readStrd(const std::string& name);

// The first number written after `label` on the first header line that has `label` followed
// by a number ("R-Squared", "ybar:", "Standard Deviation").
std::optional<std::string> certifiedAfter(const StrdFile& file, std::string_view label);

// The numbers on the first header line that begins (after blanks) with `word`, in order
// ("B1" gives the estimate and its standard deviation; "Between" gives df, SS, MS, F).
std::vector<std::string> certifiedRow(const StrdFile& file, std::string_view word);

long double number(const std::string& text);

// NIST's log relative error: the number of significant digits `computed` shares with
// `certified` (absolute error when certified is 0), from 0 to 15 (an exact match is 15).
double lre(long double computed, long double certified);

}  // namespace mibo::test
