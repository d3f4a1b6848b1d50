// The data-file reader in pieces against one piece, on any text: the first byte chooses the
// values per row, SKIP, the piece size (1 to 32 bytes), the threads and the line limit; the
// second the lines before the data (a control file's header). Read in pieces from a file,
// the rows (their values and positions) and the first problem (its line in the whole file,
// its column and message) are those of the one-piece reader on the same text; and a reader
// that converts only the first column finds the same rows and the same problem.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/PieceRunner.h"
#include "formats/Problem.h"

namespace {

using namespace mibo;

struct Reading {
  std::vector<std::string> rows;
  std::string problem;
};

std::string rowOf(const formats::DataReader& reader, bool firstOnly) {
  std::string row;
  for (std::size_t i = 0; i < reader.values().size(); ++i) {
    const bool converted = !firstOnly || i == 0;
    row += (converted ? std::to_string(reader.values()[i]) : std::string(reader.text(i))) + "@" +
           std::to_string(reader.position(i)) + " ";
  }
  return row;
}

Reading atOnce(const std::string& text, const formats::DataLayout& layout, long before,
               std::size_t lineLimit, bool firstOnly) {
  Reading reading;
  formats::StringLineSource source(text, "FUZZ.DAT", before, lineLimit);
  const std::vector<int> used = firstOnly ? std::vector<int>{1} : std::vector<int>{};
  formats::DataReader reader(source, layout, used);
  try {
    while (reader.next()) reading.rows.push_back(rowOf(reader, firstOnly));
  } catch (const formats::FormatError& error) {
    reading = {{}, error.what()};
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  formats::DataLayout layout;
  layout.values = 1 + choice % 4;
  layout.skip = (choice / 4) % 3;
  formats::PieceSettings settings;
  settings.pieceSize = 1 + data[1] % 32;
  settings.leastPieced = 0;
  settings.mostThreads = 1 + (choice / 12) % 3;
  settings.lineLimit = choice & 0x80 ? 16 : formats::LineSource::defaultLineLimit;
  const long before = data[1] / 32;
  const std::string header(static_cast<std::size_t>(before), '\n');
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

  const int fd = ::memfd_create("pieces", MFD_CLOEXEC);
  fuzz::require(fd >= 0, "a file in memory");
  const std::string file = header + text;
  fuzz::require(::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()),
                "the file written");
  ::lseek(fd, static_cast<off_t>(header.size()), SEEK_SET);

  const Reading once = atOnce(text, layout, before, settings.lineLimit, false);
  Reading pieced;
  formats::DataLayout pieceLayout = layout;
  pieceLayout.skip = 0;
  try {
    formats::readInPieces<std::vector<std::string>>(
        formats::PieceInput{fd, "FUZZ.DAT", before, layout.skip}, settings,
        [&pieceLayout](formats::PieceReading& piece) {
          std::vector<std::string> rows;
          formats::DataReader reader(piece.lines, pieceLayout);
          while (reader.next()) rows.push_back(rowOf(reader, false));
          return rows;
        },
        [&pieced](std::vector<std::string>&& rows) {
          pieced.rows.insert(pieced.rows.end(), rows.begin(), rows.end());
        });
  } catch (const formats::FormatError& error) {
    pieced = {{}, error.what()};
  }
  ::close(fd);
  fuzz::require(pieced.problem == once.problem, "the same first problem in pieces");
  fuzz::require(pieced.rows == once.rows, "the same rows in pieces");

  const Reading checked = atOnce(text, layout, before, settings.lineLimit, true);
  fuzz::require(checked.problem == once.problem, "the same problem with values only checked");
  fuzz::require(checked.rows.size() == once.rows.size(), "the same rows with values only checked");
  return 0;
}
