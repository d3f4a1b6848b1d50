/*
 * Builds the text of a control file from a draft and lets the control-file reader judge it.
 * Problems and the parsed section both come from writing the draft out as section text and reading
 * that back, so the rules for statements stay with the reader; only titles are checked here. Each
 * call reads the text afresh and keeps nothing for the next.
 */
#include "prepare/ControlDraft.h"

#include "formats/LineSource.h"
#include "formats/TextColumns.h"

namespace mibo::prepare {

namespace {

constexpr int widestTitle = 80;
// sectionText puts ANALYSIS on its first line, and the output line and titles are not part of what
// readDraft reads.
constexpr long analysisLine = 1;

formats::SectionReading readDraft(const ControlDraft& draft) {
  formats::StringLineSource source(sectionText(draft), "the control file");
  return formats::readControlSection(source);
}

}  // namespace

std::string_view kindWord(formats::AnalysisKind kind) {
  switch (kind) {
    case formats::AnalysisKind::anova:
      return "ANOVA";
    case formats::AnalysisKind::regression:
      return "REGRESSION";
    case formats::AnalysisKind::dummy:
      return "DUMMY";
  }
  return "";
}

std::string sectionText(const ControlDraft& draft) {
  std::string text = "ANALYSIS " + std::string(kindWord(draft.kind)) + "\r\n";
  for (const std::string& statement : draft.statements) text += statement + "\r\n";
  return text;
}

std::string controlText(const ControlDraft& draft) {
  std::string text = draft.outputTarget + "\r\n";
  for (const std::string& title : draft.titles) text += title + "\r\n";
  text += std::string(endOfTitles) + "\r\n";
  return text + sectionText(draft);
}

std::vector<std::string> draftProblems(const ControlDraft& draft) {
  std::vector<std::string> messages;
  for (const formats::Problem& problem : readDraft(draft).problems) {
    // The ANALYSIS line is told only of the statements that are still to come.
    if (problem.line != analysisLine) messages.push_back(problem.message);
  }
  return messages;
}

formats::ControlSection draftSection(const ControlDraft& draft) {
  return readDraft(draft).section;
}

std::string titleProblem(std::string_view title) {
  // Case counts and no whole word is needed: ENDURANCE is refused, End is not.
  if (title.substr(0, 3) == "END") {
    return "a title line may not begin with END: that line ends the titles";
  }
  if (formats::columnsOf(title) > widestTitle) return "a title line holds at most 80 characters";
  return {};
}

}  // namespace mibo::prepare
