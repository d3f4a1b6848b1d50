// Typing the data: a row per line, each checked at once and stored when accepted.

#include <cctype>
#include <string>
#include <system_error>

#include "console/Console.h"
#include "entry/EntryDialogs.h"
#include "entry/StoredRows.h"
#include "entry/TypedRow.h"
#include "kit/FileError.h"
#include "kit/Prompts.h"

namespace mibo::entry {

namespace {

// A reply holds at most 255 characters: a value and a blank each, at the least.
constexpr int mostValues = 127;

// Only a count of exactly 1 takes the singular, so an empty session ends with "0 rows".
std::string countText(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void typeDialog(kit::Session& session, int dataFd) {
  int values = 0;
  // Starting from 0 forces the first question; an answer outside 1 to 127 is explained and asked
  // for again.
  while (values < 1 || values > mostValues) {
    values = kit::askNumber(session, "     Values in each row: ", "");
    if (values < 1 || values > mostValues) {
      kit::say(session,
               "Give a number from 1 to 127: a row is typed on one line of at most 255 "
               "characters. Wider rows are transferred from a file (2).");
    }
  }
  kit::say(session,
           "Type each row, its values separated by blanks or commas. An empty row ends; a row of "
           "only - takes back the row before.");
  StoredRows rows(dataFd);
  const std::string& file = session.block.dataName;
  for (;;) {
    // The number is the stored count plus one. A row refused below is not appended, so it is asked
    // for again under the same number.
    const std::string prompt = "     Row " + std::to_string(rows.count() + 1) + ": ";
    const std::string typed = kit::ask(session, prompt);
    // Only blanks and tabs count as empty here; a lone comma goes on to the check.
    if (typed.find_first_not_of(" \t") == std::string::npos) break;
    try {
      // Tested before the number check, which would otherwise get the "-" as a value.
      if (isTakeBack(typed)) {
        if (rows.takeBack()) {
          // The count is read after the removal, so count + 1 is the number of the row just
          // removed.
          kit::say(session, "Row " + std::to_string(rows.count() + 1) + " taken back.");
        } else {
          kit::say(session, "There is no row to take back.");
        }
        continue;
      }
      const TypedRow row = checkTypedRow(typed, values);
      if (!row.problem.empty()) {
        std::string problem = row.problem;
        // std::toupper is defined only for unsigned char values and EOF, hence the cast; the test
        // above guarantees a first character.
        problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
        kit::say(session, problem + ": type the row again.");
        continue;
      }
      // The rebuilt text is stored, not the typed line: "1, 2" goes in as "1 2".
      rows.append(row.stored);
    } catch (const std::system_error& error) {
      // A system error ends the dialog; the message tells the user how many rows are already in
      // the file.
      throw kit::FileError(file, 0, 0,
                           std::string(error.what()) + ": " +
                               countText(rows.count(), "row is", "rows are") + " stored.");
    }
  }
  kit::say(session, countText(rows.count(), "row", "rows") + " of " +
                        countText(values, "value", "values") + " stored in " + file + ".");
  kit::waitForAnyKey(session);
}

}  // namespace mibo::entry
