// Scrambles the header text of the plain text file into the stored items that the shell holds:
//   mibo_header_encoder header_text.txt HeaderItems.inc
// The output is the body of an array initializer: the leading marker, then 86 items of 20
// characters, every byte written as an octal escape. Fails (exit status 1, nothing written)
// when the text is not exactly 1720 characters or a stored code would be a reserved one.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "HeaderPlainText.h"
#include "shell/HeaderScramble.h"

namespace {

using mibo::HeaderCounters;
using mibo::HeaderScramble;

constexpr const char* leadingMarker = "MIBO-HT";

bool reservedInStorage(int code) {
  return code == 44 || code == 34 || code == 13 || code == 10;
}

// The stored code of one plain character, or -1 when it cannot be stored.
int scramble(unsigned char plain, int shift) {
  int shifted = plain;
  if (plain == 13) shifted = HeaderScramble::shiftedReturn;
  if (plain == 44) shifted = HeaderScramble::shiftedComma;
  int stored = shifted + shift;
  if (stored == HeaderScramble::storedComma || stored == HeaderScramble::storedQuote ||
      stored == HeaderScramble::storedReturn || stored > 255)
    return -1;
  if (stored == 44) stored = HeaderScramble::storedComma;
  if (stored == 34) stored = HeaderScramble::storedQuote;
  if (stored == 13) stored = HeaderScramble::storedReturn;
  if (reservedInStorage(stored)) return -1;
  return stored;
}

std::string octalLiteral(const std::string& bytes) {
  std::string literal = "\"";
  for (const char c : bytes) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(c));
    literal += escape;
  }
  return literal + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mibo_header_encoder PLAIN_TEXT OUTPUT\n";
    return 2;
  }
  std::string text;
  try {
    text = mibo::headerplain::readHeaderTextFile(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
  if (text.size() != HeaderScramble::textLength) {
    std::cerr << argv[1] << ": the header text has " << text.size() << " characters, not "
              << HeaderScramble::textLength << "\n";
    return 1;
  }

  std::vector<std::string> items(HeaderScramble::itemCount);
  HeaderCounters counters;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const int stored = scramble(static_cast<unsigned char>(text[at]), counters.shift());
    if (stored < 0) {
      std::cerr << argv[1] << ": character " << at + 1 << " cannot be stored\n";
      return 1;
    }
    items[at / HeaderScramble::itemLength] += static_cast<char>(stored);
    counters.advance();
  }

  std::string body =
      "// Generated from tools/header_text.txt by mibo_header_encoder. Do not edit.\n";
  body += "std::string_view(" + octalLiteral(leadingMarker) + "),\n";
  for (const auto& item : items)
    body += "std::string_view(" + octalLiteral(item) + ", " + std::to_string(item.size()) + "),\n";

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << body;
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
