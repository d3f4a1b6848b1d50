/*
 * Writes the lines above a report, cutting the title and breaking the data file name by
 * characters, not bytes, so that UTF-8 text stays whole.
 */
#include "ReportHeader.h"

#include <string>
#include <string_view>

#include "formats/TextColumns.h"

namespace mibo::miscstat {

namespace {

constexpr std::size_t titleWidth = 50;
constexpr int dateColumn = 56;

// The first `count` characters of `text` (UTF-8 counted as characters), control characters
// shown as blanks, since a report line holds none.
std::string leadingCharacters(std::string_view text, std::size_t count) {
  std::string out;
  std::size_t characters = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of the form 10xxxxxx continue a character. The limit is tested at first bytes only, so
    // a character is kept or left out whole.
    const bool continues = (byte & 0xC0) == 0x80;
    if (!continues && characters == count) break;
    if (!continues) ++characters;
    out += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return out;
}

// `text` cut into pieces of at most `room` characters.
std::vector<std::string> piecesOf(std::string_view text, std::size_t room) {
  std::vector<std::string> pieces;
  // A text has at least as many bytes as characters, so this cuts nothing and just blanks the
  // control characters.
  std::string rest = leadingCharacters(text, text.size());
  while (static_cast<std::size_t>(formats::columnsOf(rest)) > room) {
    // The room has to be above 0, or nothing would be taken off and the loop would not end.
    std::string piece = leadingCharacters(rest, room);
    rest.erase(0, piece.size());
    pieces.push_back(std::move(piece));
  }
  // Added even when empty, so an empty name still gets its label line.
  pieces.push_back(rest);
  return pieces;
}

}  // namespace

void writeHeader(formats::ReportWriter& report, const HeaderFacts& facts) {
  std::string banner = bannerStart;
  // The start has 41 characters, so 18 asterisks follow.
  banner.append(static_cast<std::size_t>(bannerWidth) - banner.size(), '*');
  report.line(banner);
  report.line();
  std::string title = leadingCharacters(facts.packageTitle, titleWidth);
  // Fills the title up to column 55; a 10-character date then ends in column 65 and the time
  // starts in 67.
  title.append(static_cast<std::size_t>(dateColumn - 1 - formats::columnsOf(title)), ' ');
  report.line(title + facts.date + " " + facts.time);
  const std::string label = "Data File: ";
  const std::vector<std::string> pieces =
      piecesOf(facts.dataName, formats::ReportWriter::width - label.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    report.line((i == 0 ? label : std::string(label.size(), ' ')) + pieces[i]);
  }
  report.line();
  report.line();
}

}  // namespace mibo::miscstat
