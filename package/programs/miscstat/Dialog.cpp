/*
 * Runs the statistics program as a dialog: a menu, questions on the data file and its layout, then
 * one analysis. runDialog collects the answers in a Request, and analyse reads the data and writes
 * the report from it. The data file is opened on channel 2 by openData and stays open through the
 * questions. valuesInFirstRow looks into it early and rewinds it, because analyse reads from
 * wherever the descriptor stands. Bad replies are asked again on the spot, while a format error
 * found during the analysis leaves as a FileError.
 */
#include "Dialog.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Replies.h"
#include "Report.h"
#include "Request.h"
#include "Sections.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "kit/FileError.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"
#include "platform/Clock.h"

namespace mibo::miscstat {

namespace {

constexpr int dataChannel = 2;
// The last choice of the menu; the menu's text and the range test in askChoice have to agree with
// it.
constexpr int backToMibo = 6;

constexpr std::array<std::string_view, 9> menuLines = {
    "   Miscellaneous Statistics",
    "",
    "   1.  Descriptive Statistics",
    "   2.  Correlation Matrix",
    "   3.  Two-group t-test (Student and Welch)",
    "   4.  Paired t-test",
    "   5.  Frequencies",
    "   6.  Return to the Mibo menu",
    "",
};

// The menu until a choice from 1 to 6.
int askChoice(kit::Session& session) {
  // A number outside the range just shows the menu afresh, without a message.
  for (;;) {
    clearScreen(session.console);
    for (std::string_view line : menuLines) printLine(session.console, line);
    const int choice = kit::askNumber(session, "     Choice: ", "1");
    if (choice >= 1 && choice <= backToMibo) return choice;
  }
}

// A reply asked again until `parse` takes it.
template <typename Parse>
auto askUntil(kit::Session& session, std::string_view prompt, std::string_view defaultReply,
              Parse parse) {
  // `parse` returns an object with a `value` that may be empty and a `problem` that says why; the
  // problem is shown before the next try.
  for (;;) {
    auto parsed = parse(kit::ask(session, prompt, defaultReply));
    if (parsed.value) return *parsed.value;
    say(session, parsed.problem);
  }
}

// The data file opened on its channel; false when the reply is empty (back to the menu).
bool openData(kit::Session& session, Request& request) {
  const std::string& previous = session.block.dataName;
  // The name from the session is offered as the default reply, unless it is empty or holds the
  // plot marker.
  const bool offered = !previous.empty() && previous != package::plotMarker;
  for (;;) {
    const std::string name = kit::ask(session, "     Name of data file: ", offered ? previous : "");
    if (name.empty()) return false;
    // Done before each try, so the channel is free for the new file.
    closeChannels(session.channels, {dataChannel});
    try {
      openForReading(session.channels, name, dataChannel);
      // Set only after the opening succeeded, so a refused name does not stay in the request.
      request.dataName = name;
      return true;
    } catch (const Failure&) {
      say(session, name + " cannot be read: give another name.");
    }
  }
}

int dataDescriptor(const kit::Session& session) {
  return session.channels.channels[dataChannel].fd;
}

// The values in the first data row, where the file can be read again from its start.
int valuesInFirstRow(kit::Session& session, long skip) {
  const int fd = dataDescriptor(session);
  // An input that cannot seek, such as a pipe, could not be rewound, so it is not touched; 0 means
  // that no default is known.
  if (::lseek(fd, 0, SEEK_CUR) < 0) return 0;
  int values = 0;
  try {
    formats::FdLineSource lines(fd, "");
    // Stops early when the file has fewer lines than are to be skipped. The loop after it passes
    // over lines without values until one has some.
    for (long i = 0; i < skip && lines.skipLine(); ++i) {
    }
    std::string_view line;
    while (values == 0 && lines.next(line)) values = countValues(line);
  } catch (const formats::FormatError&) {
    values = 0;
  }
  // Back to the start, as the analysis has to do its own skipping from the first line.
  if (::lseek(fd, 0, SEEK_SET) < 0) return 0;
  return values;
}

void askLayout(kit::Session& session, Request& request) {
  // A negative reply counts as 0.
  request.layout.skip = std::max<long>(kit::askNumber(session, "     Lines to skip: ", "0"), 0);
  const int first = valuesInFirstRow(session, request.layout.skip);
  for (;;) {
    // The count found in the first row is offered as the default; where none was found, the
    // default is empty.
    const int values = kit::askNumber(
        session, "     Values per row: ", first > 0 ? std::to_string(first) : std::string());
    if (values >= 1) {
      request.layout.values = values;
      return;
    }
    say(session, "A row holds at least one value.");
  }
}

void askColumns(kit::Session& session, Request& request) {
  // The number of values per row bounds the column numbers, so the layout has to be asked before
  // the columns.
  const int values = request.layout.values;
  auto columns = [values](const std::string& reply) { return parseColumns(reply, values); };
  auto column = [values](const std::string& reply) { return parseColumn(reply, values); };
  switch (request.analysis) {
    case Analysis::descriptives:
      request.columns = askUntil(session, "     Columns (such as 2 4-6): ", "all", columns);
      return;
    case Analysis::correlations:
      for (;;) {
        request.columns = askUntil(session, "     Columns (such as 2 4-6): ", "all", columns);
        // A list can be well formed and still too long. writeCorrelations throws beyond the same
        // limit, so the list is cut short here by asking again.
        if (request.columns.size() <= mostCorrelationColumns) return;
        say(session, "A correlation matrix takes at most " +
                         std::to_string(mostCorrelationColumns) + " columns.");
      }
    case Analysis::groupTest: {
      // Asked before the columns to compare, because it is taken out of their list below.
      request.groupColumn = askUntil(session, "     Grouping column: ", "", column);
      for (int g = 0; g < 2; ++g) {
        const std::string prompt =
            g == 0 ? "     First group's value: " : "     Second group's value: ";
        for (;;) {
          const std::string reply = kit::ask(session, prompt);
          const auto value = parseValue(reply);
          if (!value.value) {
            // The parsed values are compared, not the replies as typed. A refused second value is
            // asked again without losing the first.
            say(session, value.problem);
          } else if (g == 1 && *value.value == request.groups[0].value) {
            say(session, "The two groups need two different values.");
          } else {
            request.groups[g] = {reply, *value.value};
            break;
          }
        }
      }
      for (;;) {
        auto chosen =
            askUntil(session, "     Columns to compare (such as 2 4-6): ", "all", columns);
        // The default "all" takes in the grouping column too: with four values per row and
        // grouping column 1, columns 2 to 4 remain. A reply naming nothing else leaves an empty
        // list and is asked again.
        std::erase(chosen, request.groupColumn);
        if (!chosen.empty()) {
          request.columns = chosen;
          return;
        }
        say(session, "Give a column other than the grouping column.");
      }
    }
    case Analysis::pairedTest:
      request.columns =
          askUntil(session, "     Pairs of columns, first then second (such as 2 3): ", "",
                   [values](const std::string& reply) { return parsePairs(reply, values); });
      return;
    case Analysis::frequencies:
      // A single column is stored as a list of one, like the other analyses' columns.
      request.columns = {askUntil(session, "     Column: ", "1", column)};
      return;
  }
}

void askMissing(kit::Session& session, Request& request) {
  say(session, "Missing values: a value outside its column's valid range is missing.");
  const int values = request.layout.values;
  for (;;) {
    const std::string reply =
        kit::ask(session, "     Valid range (column lowest highest): ", "none");
    // Ends the list of ranges; until then every good range is added to those before it.
    if (reply == "none") return;
    const auto range = parseRange(reply, values);
    if (range.value) {
      request.layout.missing.push_back(*range.value);
    } else {
      say(session, range.problem);
    }
  }
}

// The report's bytes, line by line onto the output channel, which ends each line as its
// device wants.
class OutputSink : public formats::ByteSink {
 public:
  explicit OutputSink(kit::Session& session) : session_(session) {}
  void write(std::string_view bytes) override {
    // Text is held until its line end arrives, which may be in a later call; a line goes out
    // without the "\r\n".
    pending_ += bytes;
    std::size_t end;
    while ((end = pending_.find("\r\n")) != std::string::npos) {
      kit::outputLine(session_, std::string_view(pending_).substr(0, end));
      pending_.erase(0, end + 2);
    }
  }
  void flush() override {}

 private:
  kit::Session& session_;
  std::string pending_;
};

// Makes a message fit for display: "bad number" becomes "Bad number.", and an empty text stays
// empty. The cast is needed because toupper is undefined for negative characters.
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

void analyse(kit::Session& session, const Request& request) {
  HeaderFacts facts{session.block.packageTitle, currentDate(localClock()),
                    currentTime(localClock()), request.dataName};
  // The report writes through the sink, so the sink is made first and outlives it.
  OutputSink sink(session);
  formats::ReportWriter report(sink);
  formats::FdLineSource source(dataDescriptor(session), request.dataName);
  kit::Progress progress = kit::startProgress(session, kit::channelSize(session, dataChannel));
  std::vector<std::string> problems;
  try {
    // Runs the whole analysis; the callback is handed the rows and bytes read so far and keeps the
    // progress display moving.
    problems = writeReport(request, facts, source, report, [&](long rows, std::uint64_t bytes) {
      kit::showProgress(session, progress, rows, static_cast<long long>(bytes));
    });
  } catch (const formats::FormatError& error) {
    const formats::Problem& p = error.problem();
    throw kit::FileError(p.file, p.line, p.column, sentence(p.message));
  } catch (const std::invalid_argument& error) {
    throw kit::FileError("", 0, 0,
                         sentence(std::string("the report could not be written: ") + error.what()));
  }
  // The progress display is removed before a message is put on the console.
  kit::clearProgress(session);
  closeChannels(session.channels, {dataChannel});
  // These problems did not stop the report, which is already written. They are joined with spaces
  // into one message under the data file's name.
  if (!problems.empty()) {
    std::string words;
    for (const std::string& problem : problems) words += (words.empty() ? "" : " ") + problem;
    kit::reportFileError(session, kit::FileError(request.dataName, 0, 0, words));
  } else {
    printLine(session.console, "");
    say(session, "The output is written.");
  }
}

}  // namespace

void runDialog(kit::Session& session) {
  for (;;) {
    const int choice = askChoice(session);
    if (choice == backToMibo) return;
    // Made anew for each choice, so answers given before a return to the menu do not carry over.
    Request request;
    // The cast relies on Analysis being numbered like the menu, from 1 to 5.
    request.analysis = static_cast<Analysis>(choice);
    printLine(session.console, "");
    // An empty file name leads back to the menu.
    if (!openData(session, request)) continue;
    askLayout(session, request);
    askColumns(session, request);
    askMissing(session, request);
    // Kept in the session so that openData can offer it the next time.
    session.block.dataName = request.dataName;
    kit::askOutput(session, "     Output file/device: ", request.dataName);
    analyse(session, request);
    // One finished analysis ends the dialog; the loop serves only the way back to the menu.
    return;
  }
}

}  // namespace mibo::miscstat
