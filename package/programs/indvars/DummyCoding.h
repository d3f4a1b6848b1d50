#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/ByteSink.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"

namespace mibo::indvars {

// What a coded column's missing rows hold in each of its codes: outside -1 to 1, where every
// code of every scheme lies, so that MISSING with the bounds -1 and 1 marks it.
inline constexpr double missingCode = -9;

// The most categories a coded column may have.
inline constexpr std::size_t mostCategories = 50;

class CodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One CODE statement, with what the first pass over the data found.
struct CodedColumn {
  int column = 0;  // from 1
  formats::CodeScheme scheme = formats::CodeScheme::dummy;
  std::string name;                        // of the column coded
  std::vector<long long> categories;       // ascending
  std::vector<std::int64_t> counts;        // per category
  std::int64_t missing = 0;                // rows where the column is missing
  std::vector<std::vector<double>> codes;  // per category, one per new column
  std::vector<std::string> newNames;       // the new columns' names
};

struct DummyPlan {
  int originalColumns = 0;
  std::int64_t rows = 0;
  std::vector<CodedColumn> coded;  // in the order of the CODE lines
};

using RowProgress = std::function<void(long rows)>;

// The first pass: the categories of every coded column (whole numbers) and their counts, so
// that the codes are known before the first row is written. Throws formats::FormatError for
// a problem in the data, CodingError for a column with fewer than 2 or too many categories.
DummyPlan categoriesOf(const formats::ControlSection& section, formats::LineSource& data,
                       const RowProgress& progress = {});

// The second pass: each row as read, then the codes of each coded column, values separated by
// blanks, CR LF after each row. Returns the rows written.
std::int64_t writeCodedRows(const formats::ControlSection& section, const DummyPlan& plan,
                            formats::LineSource& data, formats::ByteSink& out,
                            const RowProgress& progress = {});

const char* schemeWord(formats::CodeScheme scheme);

}  // namespace mibo::indvars
