/*
 * Asks for a factorial design, a level for each factor and the numbers of covariates and
 * continuous factors, then shows how much data to store and in what order. The levels multiply
 * into the row count, while the other two numbers add to the column count and also go into the
 * layout that is drawn at the end. The results are only shown: nothing is put into the hand-off
 * block.
 */
#include "setup/DesignDialog.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/DesignExplanation.h"
#include "base/Failure.h"
#include "console/Replies.h"
#include "setup/DesignCharacters.h"
#include "setup/LayoutPicture.h"

namespace mibo {

namespace {

constexpr std::string_view designPrompt = "Design: ";
constexpr std::string_view tooManyFactors = " The maximum number of factors is 5.";
constexpr std::size_t mostFactors = 5;
constexpr std::string_view levelPrompt = "     Level of factor ";
constexpr std::string_view levelPromptEnd = ": ";
constexpr std::string_view subjectsPrompt = "(# of Subjects per cell): ";
constexpr std::string_view covariatesPrompt = "     Number of Covariates: ";
constexpr std::string_view continuousPrompt = "     Number of Continuous factors: ";
constexpr std::string_view summaryStart = "     You need to store ";
constexpr std::string_view summaryVariable = "variable";
constexpr std::string_view summaryPlural = "s";
constexpr std::string_view summaryColumns = " (Columns) and ";
constexpr std::string_view summaryRows = "  data (Rows)";
constexpr std::string_view continuePrompt = "     Press RETURN to continue";

void emptyLines(Console& console, int count) {
  for (int i = 0; i < count; ++i) printLine(console, "");
}

// Asks until the design has at most five characters; the reply is kept in `replyText`.
std::vector<std::string> askDesign(ShellState& state) {
  for (;;) {
    emptyLines(state.console, 1);
    state.replyText = readReply(state.console, designPrompt);
    std::vector<std::string> factors = designCharacters(state.replyText);
    // An empty design passes as well: it has no factors, so no level is asked and the row count
    // stays 1.
    if (factors.size() <= mostFactors) return factors;
    emptyLines(state.console, 1);
    printLine(state.console, tooManyFactors);
  }
}

// An empty line and the question; a number that does not fit 16 bits is asked again the
// same way, with no message.
std::int16_t askNumber(Console& console, std::string_view prompt) {
  for (;;) {
    emptyLines(console, 1);
    const std::string reply = readReply(console, prompt);
    // Only a Failure from numericReply brings the question back; an empty reply or letters give a
    // number and end the loop.
    try {
      return numericReply(reply);
    } catch (const Failure&) {
    }
  }
}

std::string levelQuestion(std::string_view factor) {
  std::string prompt{levelPrompt};
  prompt += factor;
  prompt += levelPromptEnd;
  // For the factor "S" the question reads "Level of factor S: (# of Subjects per cell): ", as its
  // level is the number of subjects.
  if (factor == "S" || factor == "s") prompt += subjectsPrompt;
  return prompt;
}

void printSummary(Console& console, long variableCount, float rowCount) {
  printText(console, summaryStart);
  printNumber(console, variableCount);
  printText(console, summaryVariable);
  if (variableCount > 1) printText(console, summaryPlural);
  printText(console, summaryColumns);
  printNumber(console, rowCount);
  printLine(console, summaryRows);
}

}  // namespace

void designDialog(ShellState& state) {
  Console& console = state.console;
  clearScreen(console);
  emptyLines(console, 2);
  // Wider than the counts themselves, so that their sum is shown exactly.
  long variableCount = 1;
  // A float holds the product of five 16-bit levels, at most about 3.8e22, which would overflow a
  // 64-bit integer; whole numbers are exact up to 16,777,216.
  float rowCount = 1.0F;
  for (std::string_view line : designExplanation) printLine(console, line);

  DesignLayout layout;
  // The order typed is kept, both for the level questions and for the picture, where the last
  // factor changes fastest.
  layout.factors = askDesign(state);
  for (const std::string& factor : layout.factors) {
    const std::int16_t level = askNumber(console, levelQuestion(factor));
    emptyLines(console, 1);
    rowCount *= static_cast<float>(level);
  }
  layout.covariateCount = askNumber(console, covariatesPrompt);
  variableCount += layout.covariateCount;
  layout.continuousCount = askNumber(console, continuousPrompt);
  variableCount += layout.continuousCount;

  clearScreen(console);
  emptyLines(console, 1);
  // Both counts start at 1: design "ABS" with levels 2, 3 and 10, one covariate and no continuous
  // factor gives 2 columns and 60 rows.
  printSummary(console, variableCount, rowCount);
  emptyLines(console, 2);
  drawLayoutPicture(console, layout);
  emptyLines(console, 3);
  // Waits for RETURN; the reply replaces the design in `replyText`, which is no longer needed
  // because the layout has its own copy.
  state.replyText = readReply(console, continuePrompt);
}

}  // namespace mibo
