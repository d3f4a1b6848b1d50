#pragma once

#include <string>
#include <vector>

#include "formats/ControlSection.h"

namespace mibo::prepare {

// A control file as it is being written: line 1, the title lines, the kind of analysis and
// its statements ("DESIGN GSW"), in the order they are written.
struct ControlDraft {
  std::string outputTarget;
  std::vector<std::string> titles;
  formats::AnalysisKind kind = formats::AnalysisKind::anova;
  std::vector<std::string> statements;
};

inline constexpr std::string_view endOfTitles = "END OF TITLES";

// "ANOVA", "REGRESSION", "DUMMY".
std::string_view kindWord(formats::AnalysisKind kind);

// The analysis section: "ANALYSIS kind", then the statements, one a line (CR LF).
std::string sectionText(const ControlDraft& draft);
// The whole file: line 1, the titles, "END OF TITLES", the section.
std::string controlText(const ControlDraft& draft);

// What the control-file reader finds wrong in the statements so far, told in plain words;
// the statements still to come (those it says are needed) are not counted.
std::vector<std::string> draftProblems(const ControlDraft& draft);

// The section as the reader takes it (for a draft without problems).
formats::ControlSection draftSection(const ControlDraft& draft);

// What is wrong with a title line: one that begins with END would end the titles, and a line
// must fit the output's 80 columns. Empty when it is good.
std::string titleProblem(std::string_view title);

}  // namespace mibo::prepare
