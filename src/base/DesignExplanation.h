#pragma once

#include <array>
#include <string_view>

namespace mibo {

// The explanation the design dialog shows before it asks for the design's letters: the same
// text wherever a design is asked for (the shell's data storage, PREPARE's new control file).
inline constexpr std::array<std::string_view, 20> designExplanation = {
    "Give a one letter string of the design, reserve the letter 'S'",
    "for the Subjects (or nested) factor.  The letter 'S' separates",
    "the Between Factors from the Repeated Measures.  Examples:",
    "",
    "GS    (or AS, XS, etc.)  means a simple Groups x Subjects design,",
    "      no repeated measures are present.  The experiment involved",
    "      the simple assignment of Subjects to two or more groups.",
    "",
    "ABS   (or DXS, TWS, etc.)  means two grouping factors and no",
    "      repeated measures.",
    "",
    "GSW   (or ASB, XSZ, etc.)  means one Grouping (Between Subjects)",
    "      factor (G) and one Repeated Measure (Within subjects) in",
    "      the design.",
    "",
    "GSWZ  (or ASBC, XSAB, etc.) means one between factor and two",
    "      repeated measures.",
    "",
    "SW   (or SA, SD, etc.) means no grouping factors, only one",
    "          repeated measure.",
};

}  // namespace mibo
