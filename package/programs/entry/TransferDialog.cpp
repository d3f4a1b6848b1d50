// Transferring a delimited file: its separator found, its columns chosen, missing cells
// marked, a preview, then the rows stored.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "entry/EntryDialogs.h"
#include "entry/StoredRows.h"
#include "entry/Transfer.h"
#include "files/Channels.h"
#include "files/SameFile.h"
#include "formats/LineSource.h"
#include "kit/FileError.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"

namespace mibo::entry {

namespace {

constexpr std::size_t previewRows = 5;
constexpr std::size_t screenWidth = 79;

// The text cut to `room` bytes with "..." where it was longer, never inside a UTF-8 character.
std::string cut(std::string text, std::size_t room) {
  if (text.size() <= room) return text;
  // Leaves 3 bytes for the dots. text[end] is the first byte to be dropped; while it is a UTF-8
  // continuation byte (10xxxxxx) the cut moves back to the start of that character. For a room of
  // 79 the cut is at 76; if that byte is the second of a character, 75 bytes are kept.
  std::size_t end = room - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string joined(const std::vector<std::string>& words, std::string_view between) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += between;
    text += word;
  }
  return text;
}

std::vector<std::string> wordsOf(std::string_view reply) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = reply.find_first_not_of(' ', at)) != std::string_view::npos) {
    // find gives npos for the last word, and min turns that into the end of the reply.
    const std::size_t end = std::min(reply.find(' ', at), reply.size());
    words.emplace_back(reply.substr(at, end - at));
    at = end;
  }
  return words;
}

// Opens the file to transfer on its channel; its descriptor.
int openSource(kit::Session& session, std::string& name) {
  for (;;) {
    name = kit::ask(session, "     File to transfer from: ");
    if (name.empty()) continue;
    // Refused before opening: the transfer would otherwise read from the file it writes to.
    if (sameFile(session.channels, name, session.block.dataName)) {
      kit::say(session, name + " is the data file being stored: give another name.");
      continue;
    }
    // A file that cannot be opened is no reason to end the dialog; the name is asked for again.
    try {
      openForReading(session.channels, name, sourceChannel);
      return session.channels.channels[sourceChannel].fd;
    } catch (const Failure&) {
      kit::say(session, name + " cannot be read: give another name.");
    }
  }
}

// The separator as found, or another as the user says: C, T or B.
Separator askSeparator(kit::Session& session, Separator found) {
  // The letters stand in the order of the enumerators of Separator, since positions in this text
  // are cast to and from them. A separator added or moved there must be added or moved here too.
  constexpr std::string_view letters = "CTB";
  const std::string shown(1, letters[static_cast<std::size_t>(found)]);
  for (;;) {
    const std::string reply =
        kit::ask(session, "     Separator (C commas, T tabs, B blanks): ", shown);
    const std::size_t start = reply.find_first_not_of(' ');
    // Only the first letter counts, so "tabs" is taken as T. A reply of blanks becomes a blank,
    // which is not among the letters, and the question is put again.
    const char letter = start == std::string::npos ? ' ' : reply[start];
    const std::size_t at =
        letters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (at != std::string_view::npos) return static_cast<Separator>(at);
    kit::say(session, "Give C, T or B.");
  }
}

// Needed before each new pass, because the passes share one descriptor and each leaves its offset
// further on in the file.
void rewind(int fd, const std::string& name) {
  if (::lseek(fd, 0, SEEK_SET) != 0) throw kit::FileError(name, 0, 0, "The file cannot be read.");
}

TransferChoice askChoice(kit::Session& session, const SourceStart& start) {
  TransferChoice choice;
  choice.separator = start.separator;
  choice.namesLine =
      kit::askYes(session, "     Does the first line name the columns? ", start.looksLikeNames);
  // Without a names line the list is empty, so that readColumnList accepts numbers and ranges of
  // numbers but no cell text of the first record.
  const std::vector<std::string> names =
      choice.namesLine ? start.cells : std::vector<std::string>{};
  for (;;) {
    const std::string reply = kit::ask(session, "     Columns to store: ", "all");
    std::string problem;
    choice.columns = readColumnList(reply, start.width, names, problem);
    if (problem.empty()) break;
    kit::say(session, problem + ".");
  }
  const std::string marks = kit::ask(
      session, "     Marks of a missing value besides an empty cell (none for none): ", "NA .");
  choice.missingMarks = wordsOf(marks);
  // The word means no marks only when it stands alone; in "none NA" it is a mark like the other.
  if (choice.missingMarks.size() == 1 &&
      (choice.missingMarks[0] == "none" || choice.missingMarks[0] == "NONE")) {
    choice.missingMarks.clear();
  }
  for (;;) {
    const std::vector<std::string> words =
        wordsOf(kit::ask(session, "     Value stored for a missing cell: ", "-9999"));
    // A reply of several words, or of none, becomes an empty value and has to pass the same test.
    // transferRows throws std::invalid_argument for a value that isNumber refuses, so none may
    // leave this loop.
    choice.missingValue = words.size() == 1 ? words[0] : "";
    if (isNumber(choice.missingValue)) break;
    kit::say(session,
             "\"" + choice.missingValue + "\" is not a number: give a value that no column takes.");
  }
  printLine(session.console, "     A cell that is not a number:");
  printLine(session.console, "         1.  refuses the transfer");
  printLine(session.console, "         2.  is stored as missing");
  const int taken = kit::askNumber(session, "     Cells that are not numbers: ", "1");
  // Any answer below 2 refuses the transfer, the stricter of the two choices.
  choice.notNumbers = taken >= 2 ? NotNumbers::storeMissing : NotNumbers::refuse;
  return choice;
}

void listProblems(kit::Session& session, const TransferCount& count) {
  for (const formats::Problem& problem : count.problems) {
    kit::say(session, formats::describe(problem));
  }
  // The test also keeps the subtraction below from wrapping, as it is done in unsigned numbers.
  // With 14 problems found and 10 kept, the last line says 4 more.
  if (count.problemCount > static_cast<long>(count.problems.size())) {
    kit::say(session,
             "... and " + std::to_string(count.problemCount - count.problems.size()) + " more.");
  }
}

std::string countsText(const TransferCount& count) {
  std::string text = std::to_string(count.rows) + (count.rows == 1 ? " row, " : " rows, ") +
                     std::to_string(count.values) + (count.values == 1 ? " value" : " values");
  text += " (" + std::to_string(count.missing) + " missing); " + std::to_string(count.notNumbers) +
          (count.notNumbers == 1 ? " cell was not a number." : " cells were not numbers.");
  return text;
}

}  // namespace

// Reads the source in several passes over one descriptor, each after a rewind and with a line
// source of its own: one to find the separator, one for each separator tried, one over the whole
// file to check it, and one to store it. Until the last pass nothing is written to dataFd, so a
// file with problems or a refusal by the user leaves the data file as it was.
void transferDialog(kit::Session& session, int dataFd) {
  std::string name;
  const int fd = openSource(session, name);
  Separator separator = Separator::comma;
  SourceStart start;
  try {
    {
      formats::FdLineSource source(fd, name);
      separator = findSourceSeparator(source);
    }
    // Goes round until the user keeps the separator whose cells are on the screen; another choice
    // splits the first record anew and shows it again. start therefore always belongs to the
    // separator agreed on.
    for (;;) {
      rewind(fd, name);
      formats::FdLineSource source(fd, name);
      // The marks are not asked for until later, so the usual ones serve here; they affect only
      // the guess whether the first line holds names.
      start = readSourceStart(source, separator, {"NA", "."});
      if (start.width == 0) throw kit::FileError(name, 0, 0, "The file holds no data.");
      kit::say(session, "The cells are separated by " + std::string(separatorName(separator)) +
                            "; the first line holds " + std::to_string(start.width) +
                            (start.width == 1 ? " cell:" : " cells:"));
      kit::say(session, cut(joined(start.cells, " | "), screenWidth - 5));
      const Separator chosen = askSeparator(session, separator);
      if (chosen == separator) break;
      separator = chosen;
    }
  } catch (const formats::FormatError& error) {
    throw kit::FileError(name, error.problem().line, 0, error.problem().message);
  }
  const TransferChoice choice = askChoice(session, start);

  // The whole file read once to find every problem; the first rows shown as they will be stored.
  rewind(fd, name);
  std::vector<std::string> preview;
  const long long size = kit::channelSize(session, sourceChannel);
  kit::Progress progress = kit::startProgress(session, size);
  TransferCount found;
  long long read = 0;
  {
    formats::FdLineSource source(fd, name);
    // Only the first previewRows rows are copied, as the view does not outlast the call; the rest
    // are just counted for the progress display.
    found = entry::transferRows(source, choice, [&](std::string_view row) {
      if (preview.size() < previewRows) preview.emplace_back(row);
      kit::showProgress(session, progress, ++read, static_cast<long long>(source.bytesConsumed()));
    });
  }
  kit::clearProgress(session);
  if (!preview.empty()) {
    kit::say(session, "The first rows as they will be stored:");
    for (const std::string& row : preview) {
      printLine(session.console, cut("       " + row, screenWidth));
    }
  }
  kit::say(session, countsText(found));
  // One problem anywhere in the file stops the transfer as a whole, so that no data file is left
  // with some rows silently left out.
  if (found.problemCount > 0) {
    listProblems(session, found);
    kit::say(session,
             "Nothing was stored: mend the file, or choose how its cells are taken, and "
             "transfer it again.");
    return kit::waitForAnyKey(session);
  }
  // The case of a file that holds a names line and nothing after it.
  if (found.rows == 0) {
    kit::say(session, "The file holds no rows: nothing was stored.");
    return kit::waitForAnyKey(session);
  }
  if (!kit::askYes(session, "     Store these rows? ", true)) {
    kit::say(session, "Nothing was stored.");
    return kit::waitForAnyKey(session);
  }

  rewind(fd, name);
  // Takes the present offset of dataFd as the start of the first row. It is declared outside the
  // try block so that the handler can still ask it for the count.
  StoredRows rows(dataFd);
  TransferCount stored;
  try {
    formats::FdLineSource source(fd, name);
    // The same choice as in the checking pass, so an unchanged file gives the rows that were
    // checked and previewed.
    stored = entry::transferRows(source, choice, [&](std::string_view row) { rows.append(row); });
  } catch (const std::system_error& error) {
    // append cuts back only the row that failed; those before it remain in the file, and the
    // message tells how many.
    throw kit::FileError(
        session.block.dataName, 0, 0,
        std::string(error.what()) + ": " + std::to_string(rows.count()) + " rows are stored.");
  }
  closeChannels(session.channels, {sourceChannel});
  // Never 0: readColumnList writes out every column when all are wanted, and a first record
  // without cells was turned away above.
  const long width = static_cast<long>(choice.columns.size());
  kit::say(session, std::to_string(stored.rows) + (stored.rows == 1 ? " row of " : " rows of ") +
                        std::to_string(width) + (width == 1 ? " value" : " values") +
                        " stored in " + session.block.dataName + ", " +
                        std::to_string(stored.missing) + " of the values missing.");
  if (stored.missing > 0) {
    kit::say(session, "Missing cells hold " + choice.missingValue +
                          ": give MISSING ranges that leave it out in the control file.");
  }
  // The file is read afresh for storing, so problems can turn up here if it changed after the
  // check. The good rows are already stored by then, and the problems are listed beside them.
  if (stored.problemCount > 0) listProblems(session, stored);
  kit::waitForAnyKey(session);
}

}  // namespace mibo::entry
