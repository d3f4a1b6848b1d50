// Writing a new control file: the kind of analysis, the output, the titles, then the
// statements of that kind one by one, each checked by the control-file reader as it is
// given, and the data file, read once to see that it fits.

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "base/DesignExplanation.h"
#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "files/SameFile.h"
#include "kit/FileError.h"
#include "kit/Prompts.h"
#include "mibo/package.h"
#include "platform/WriteAll.h"
#include "prepare/ControlCheck.h"
#include "prepare/ControlDraft.h"
#include "prepare/PrepareDialogs.h"

namespace mibo::prepare {

namespace {

using formats::AnalysisKind;

// The messages to the user spell these limits out (5, 2 and 32767), so a change here needs the
// same change there.
constexpr std::size_t mostFactors = 5;
constexpr int fewestLevels = 2;
constexpr int mostLevels = 32767;

// Cuts spaces only, not tabs, and gives an empty string for a blank reply. For "  GSW " the first
// letter is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters are kept.
std::string trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

// Only these three spellings count; any other mix of cases is taken as a value.
bool isNone(std::string_view reply) {
  return reply == "none" || reply == "NONE" || reply == "None";
}

std::string sentence(std::string text) {
  // The cast to unsigned char matters because toupper is undefined for the negative values a plain
  // char may hold.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ".";
}

// The control file's name without its folder and its extension: "ANOVA" for "C:\X\ANOVA.CTL".
std::string stemOf(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\:");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place is part of the name, not the start of an extension: ".CTL" stays whole
  // instead of becoming empty.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  // The name is empty here when it was empty to begin with or ended in a separator; the fixed word
  // then keeps the default file names usable.
  return name.empty() ? "ANALYSIS" : std::string(name);
}

// Adds the statement when the reader takes it with the others; else tells why and leaves
// the draft as it was.
bool tryStatement(kit::Session& session, ControlDraft& draft, std::string statement) {
  // The statement goes in before the check because draftProblems reads the whole draft, which lets
  // the reader hold it against the statements already taken.
  draft.statements.push_back(std::move(statement));
  const std::vector<std::string> problems = draftProblems(draft);
  if (problems.empty()) return true;
  draft.statements.pop_back();
  for (const std::string& problem : problems) kit::say(session, sentence(problem));
  return false;
}

// Asks for a statement's values until they are taken. An optional statement is left out on
// an empty reply or "none": false then.
bool askStatement(kit::Session& session, ControlDraft& draft, std::string_view prompt,
                  std::string_view keyword, std::string_view defaultReply, bool optional) {
  for (;;) {
    const std::string reply = trimmed(kit::ask(session, prompt, defaultReply));
    if (reply.empty() || isNone(reply)) {
      if (optional) return false;
      // A required statement is asked for again without a message, and "none" counts as no reply
      // here too.
      continue;
    }
    if (tryStatement(session, draft, std::string(keyword) + " " + reply)) return true;
  }
}

AnalysisKind askKind(kit::Session& session) {
  printLine(session.console, "");
  printLine(session.console, "     The analysis:");
  printLine(session.console, "         1.  analysis of variance or covariance");
  printLine(session.console, "         2.  regression");
  printLine(session.console, "         3.  dummy variables");
  const int kind = kit::askNumber(session, "     Kind: ", "1");
  // No number is refused: 1 or less is analysis of variance, 2 is regression, and anything else,
  // such as 7, is dummy variables.
  if (kind <= 1) return AnalysisKind::anova;
  return kind == 2 ? AnalysisKind::regression : AnalysisKind::dummy;
}

// Loops until the name is usable and is not the control file itself. The default is built from the
// control file's name, so ANOVA.CTL offers ANOVA.OUT. The draft is set only on the way out, and
// askData later compares the data file with it.
void askOutputTarget(kit::Session& session, ControlDraft& draft) {
  const std::string& controlName = session.block.controlName;
  for (;;) {
    const std::string target =
        kit::ask(session, "     Output file/device: ", stemOf(controlName) + ".OUT");
    const std::string problem = outputTargetProblem(target);
    if (!problem.empty()) {
      kit::say(session, sentence(problem) + " Give another name.");
    } else if (sameFile(session.channels, target, controlName)) {
      kit::say(session, target + " is this control file: give another name.");
    } else {
      draft.outputTarget = target;
      return;
    }
  }
}

void askTitles(kit::Session& session, ControlDraft& draft) {
  kit::say(session, "Title lines, copied into the output; an empty line ends them.");
  for (;;) {
    const std::string title = kit::ask(session, "     Title: ");
    // A line of spaces ends the titles just as an empty one does, so a blank title cannot be
    // entered. Other titles are stored untrimmed, with their leading spaces.
    if (title.find_first_not_of(' ') == std::string::npos) return;
    const std::string problem = titleProblem(title);
    if (problem.empty()) {
      draft.titles.push_back(title);
    } else {
      kit::say(session, sentence(problem) + " Type it again.");
    }
  }
}

// Stores the design in capitals but returns it as typed, because askLevels shows these letters in
// its questions. Nothing is returned until the reader has taken the DESIGN statement.
std::string askDesign(kit::Session& session, ControlDraft& draft) {
  clearScreen(session.console);
  printLine(session.console, "");
  printLine(session.console, "");
  for (std::string_view line : designExplanation) printLine(session.console, line);
  for (;;) {
    printLine(session.console, "");
    std::string design = kit::ask(session, "Design: ");
    // Each character stands for one factor, so the length is the number of factors: five pass and
    // six are asked again, before the reader sees them.
    if (design.size() > mostFactors) {
      printLine(session.console, "");
      printLine(session.console, " The maximum number of factors is 5.");
      continue;
    }
    // The letters as typed in the questions that follow, as the design dialog asks them.
    std::string letters = design;
    for (char& c : letters) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tryStatement(session, draft, "DESIGN " + letters)) return design;
  }
}

// Asks for one number per letter, in the order of the design, and joins them into a single
// statement: design GSW with 2, 10 and 3 gives "LEVELS 2 10 3". A number out of range repeats only
// its own question. If the reader refuses the whole statement, the list starts again from the
// first factor.
void askLevels(kit::Session& session, ControlDraft& draft, const std::string& design) {
  std::string levels;
  do {
    levels = "LEVELS";
    for (char letter : design) {
      for (;;) {
        printLine(session.console, "");
        std::string prompt = "     Level of factor " + std::string(1, letter) + ": ";
        // The letters come as typed, so the subjects factor has to be recognised in either case.
        const bool subjects = letter == 'S' || letter == 's';
        if (subjects) prompt += "(# of Subjects per cell): ";
        const int level = kit::askNumber(session, prompt, "");
        printLine(session.console, "");
        if (level >= fewestLevels && level <= mostLevels) {
          levels += " " + std::to_string(level);
          break;
        }
        kit::say(session,
                 subjects ? "Give 2 to 32767 subjects per cell." : "Give 2 to 32767 levels.");
      }
    }
  } while (!tryStatement(session, draft, levels));
}

// A count of the design dialog (covariates, continuous factors): 0 or more.
int askCount(kit::Session& session, ControlDraft& draft, std::string_view prompt,
             std::string_view keyword) {
  for (;;) {
    printLine(session.console, "");
    const int count = kit::askNumber(session, prompt, "0");
    if (count < 0) {
      kit::say(session, "Give 0 or more.");
      continue;
    }
    // A count of 0 adds no statement at all; any other is returned only once the reader has taken
    // it, so the result agrees with the draft.
    if (count == 0 ||
        tryStatement(session, draft, std::string(keyword) + " " + std::to_string(count))) {
      return count;
    }
  }
}

void askAnova(kit::Session& session, ControlDraft& draft) {
  const std::string design = askDesign(session, draft);
  askLevels(session, draft, design);
  const int covariates = askCount(session, draft, "     Number of Covariates: ", "COVARIATES");
  const int continuous =
      askCount(session, draft, "     Number of Continuous factors: ", "CONTINUOUS");
  // The levels are read back from the draft, since askLevels returns nothing.
  const formats::ControlSection section = draftSection(draft);
  // A float can hold a product that an int could not: three factors of 32767 levels already pass
  // 2^31. Levels 2, 10 and 3 give 60 rows.
  float rows = 1;
  for (int level : section.levels) rows *= static_cast<float>(level);
  // One column is always there, and covariates and continuous factors add to it: 2 covariates and
  // 1 continuous factor make 4.
  const long variables = 1L + covariates + continuous;
  printLine(session.console, "");
  printLine(session.console, "     You need to store " + numberFrame(variables) + "variable" +
                                 (variables > 1 ? "s" : "") + " (Columns) and " +
                                 numberFrame(rows) + "  data (Rows)");
  printLine(session.console, "");
  // With a single column the question of names is left out.
  if (covariates + continuous > 0) {
    askStatement(session, draft,
                 "     Names of the columns, 8 characters at most (none): ", "NAMES", "", true);
  }
  askStatement(session, draft,
               "     Letters of equally spaced factors, for trend (none): ", "TREND", "", true);
}

// VARIABLES, at least `fewest` (else `tooFew` is said), then the optional NAMES.
void askColumns(kit::Session& session, ControlDraft& draft, int fewest, std::string_view tooFew) {
  for (;;) {
    askStatement(session, draft, "     Values in each data row: ", "VARIABLES", "", false);
    // askStatement returns from a required statement only when it was taken, so VARIABLES is now
    // the last statement: the section can be read for its value, and pop_back below removes just
    // that one.
    if (draftSection(draft).variables >= fewest) break;
    draft.statements.pop_back();
    kit::say(session, tooFew);
  }
  askStatement(session, draft, "     Names of the columns, 8 characters at most (none): ", "NAMES",
               "", true);
}

// The order of questions matters: VARIABLES and NAMES come first so that the reader can check the
// columns named by DEPENDENT and STEP against them. At least one STEP is required; those after it
// are optional.
void askRegression(kit::Session& session, ControlDraft& draft) {
  askColumns(session, draft, 2,
             "A regression needs at least 2 values in a row: the dependent variable and one "
             "to enter.");
  askStatement(session, draft, "     Dependent variable (a column's number or name): ", "DEPENDENT",
               "1", false);
  // Read only after DEPENDENT is in the draft, because the loop needs the dependent variable as a
  // column number even when it was given by name.
  const formats::ControlSection section = draftSection(draft);
  std::string others;
  for (int column = 1; column <= section.variables; ++column) {
    // Leaves the dependent variable out of the default for step 1: with 4 columns and column 2
    // dependent, the reply offered is "1 3 4".
    if (column == section.dependent) continue;
    if (!others.empty()) others += ' ';
    others += std::to_string(column);
  }
  askStatement(session, draft, "     Columns entered at step 1: ", "STEP", others, false);
  // The step number appears only in the prompt. Each step is stored as a plain STEP statement, so
  // their order in the draft is what tells them apart.
  for (int step = 2;; ++step) {
    const std::string prompt =
        "     Columns entered at step " + std::to_string(step) + " (none to end): ";
    if (!askStatement(session, draft, prompt, "STEP", "", true)) return;
  }
}

void askDummy(kit::Session& session, ControlDraft& draft) {
  askColumns(session, draft, 1, {});
  printLine(session.console, "     Codings:  1. dummy   2. effect   3. orthogonal polynomial");
  constexpr std::string_view schemes[] = {"DUMMY", "EFFECT", "ORTHOGONAL"};
  // first turns false only when a CODE statement has been taken, so the user cannot leave the loop
  // without coding at least one column.
  for (bool first = true;;) {
    const std::string column = trimmed(
        kit::ask(session, first ? "     Column to code: " : "     Column to code (none to end): "));
    if (column.empty() || isNone(column)) {
      if (first) continue;
      break;
    }
    const int scheme = kit::askNumber(session, "     Coding: ", "1");
    // Follows the numbers of the menu: 1 or less picks DUMMY, 2 picks EFFECT, and anything else
    // ORTHOGONAL.
    const std::string_view word = schemes[scheme <= 1 ? 0 : scheme == 2 ? 1 : 2];
    // After a refusal the loop goes back to the column, not just to the coding, as either may be
    // what the reader objects to.
    if (tryStatement(session, draft, "CODE " + column + " " + std::string(word))) first = false;
  }
  askStatement(session, draft, "     Data file to write: ", "WRITE",
               stemOf(session.block.controlName) + ".DUM", false);
}

void askSkipAndMissing(kit::Session& session, ControlDraft& draft) {
  for (;;) {
    const int skip =
        kit::askNumber(session, "     Lines at the top of the data file that are not data: ", "0");
    // Skipping 0 lines adds no statement. When the reader refuses a positive number, tryStatement
    // has already said why, so only a negative one gets a message below.
    if (skip == 0 || (skip > 0 && tryStatement(session, draft, "SKIP " + std::to_string(skip)))) {
      break;
    }
    if (skip < 0) kit::say(session, "Give 0 or more.");
  }
  kit::say(session,
           "Missing values: a column, its lowest and its highest valid value; a value "
           "outside is missing.");
  // The body is empty because the condition does the work: each range taken adds its own MISSING
  // statement, and an empty reply or "none" ends the loop.
  while (askStatement(session, draft, "     Valid range (none to end): ", "MISSING", "", true)) {
  }
}

// What a data file holds, said; true when it is to be used.
bool dataFits(kit::Session& session, const ControlDraft& draft, const std::string& name) {
  closeChannels(session.channels, {checkedDataChannel});
  try {
    openForReading(session.channels, name, checkedDataChannel);
  } catch (const Failure&) {
    kit::say(session, name +
                          " cannot be read yet: store its data (choice 7) before the "
                          "analysis is run.");
    // A data file that cannot be opened is accepted, since it may be stored after the control file
    // is written; its rows are then not checked here.
    return true;
  }
  const formats::ControlSection section = draftSection(draft);
  DataFit fit;
  {
    // The block ends the line source before its channel is closed, while fit stays for the
    // messages.
    formats::FdLineSource data(session.channels.channels[checkedDataChannel].fd, name);
    fit = checkDataFit(data, section);
  }
  closeChannels(session.channels, {checkedDataChannel});
  if (fit.problems.empty()) {
    kit::say(session, name + " holds " + std::to_string(fit.rows) +
                          (fit.rows == 1 ? " row" : " rows") + " of " +
                          std::to_string(section.variables) +
                          (section.variables == 1 ? " value" : " values") +
                          (fit.needed > 0 ? ", as the design needs." : "."));
    return true;
  }
  for (const formats::Problem& problem : fit.problems)
    kit::say(session, formats::describe(problem));
  // Problems do not forbid the file, but the default answer is no, and a no makes askData ask for
  // another name.
  return kit::askYes(session, "     Keep " + name + " all the same? ", false);
}

void askData(kit::Session& session, ControlDraft& draft) {
  const std::string& stored = session.block.dataName;
  // The plot marker is not offered as the name of a data file, so the question then has no
  // default.
  const std::string defaultName = stored == package::plotMarker ? "" : stored;
  for (;;) {
    const std::string name = trimmed(kit::ask(session, "     Data file: ", defaultName));
    if (name.empty()) continue;
    if (sameFile(session.channels, name, session.block.controlName)) {
      kit::say(session, name + " is this control file: give the data file.");
      continue;
    }
    // Relies on askOutputTarget having run before, or there would be no output name to compare
    // with.
    if (sameFile(session.channels, name, draft.outputTarget)) {
      kit::say(session, name + " is the output: give the data file.");
      continue;
    }
    // DATA goes into the draft before the file is read, as dataFits takes its section from the
    // draft; if the user then turns the file down, the statement is removed again below.
    if (!tryStatement(session, draft, "DATA " + name)) continue;
    if (dataFits(session, draft, name)) return;
    draft.statements.pop_back();
  }
}

// Splits text in which each line ends in CR LF, as controlText writes it: "A", CR LF, "B", CR LF
// gives two lines and no empty third. That last CR LF is a precondition, because without it find
// returns npos and end + 2 wraps round to 1.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace

// Gathers the whole draft before a byte is written. The kind comes first because each statement is
// checked in a section of that kind, and SKIP and MISSING come before the data file so that its
// rows are read with them in force. A failed write leaves as a FileError, so a return is always
// true.
bool writeDialog(kit::Session& session, int fd) {
  ControlDraft draft;
  draft.kind = askKind(session);
  askOutputTarget(session, draft);
  askTitles(session, draft);
  switch (draft.kind) {
    case AnalysisKind::anova:
      askAnova(session, draft);
      break;
    case AnalysisKind::regression:
      askRegression(session, draft);
      break;
    case AnalysisKind::dummy:
      askDummy(session, draft);
      break;
  }
  askSkipAndMissing(session, draft);
  askData(session, draft);

  const std::string text = controlText(draft);
  try {
    // The text is written in one go and then shown from memory, not read back from the file.
    writeAll(*session.channels.system, fd, text);
  } catch (const Failure&) {
    throw kit::FileError(session.block.controlName, 0, 0, "The control file cannot be written.");
  }
  printLine(session.console, "");
  kit::say(session, "The control file " + session.block.controlName + ":");
  printLine(session.console, "");
  showLines(session, linesOf(text));
  kit::waitForAnyKey(session);
  return true;
}

}  // namespace mibo::prepare
