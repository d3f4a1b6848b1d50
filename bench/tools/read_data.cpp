// The package's data-file reader on its own: every row of FILE (VALUES numbers each) read as
// the programs read them (a large file in pieces on several threads), the values summed so
// that none is left unread: each piece's sums of its columns, the sums added in file order,
// then the columns'. Prints the rows and the sum.
//
//   read_data FILE VALUES
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "formats/DataReader.h"
#include "formats/PieceRunner.h"
#include "formats/Problem.h"

namespace {

struct Sum {
  long rows = 0;
  std::vector<double> columns;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: read_data FILE VALUES\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  try {
    mibo::formats::DataLayout layout;
    layout.values = std::atoi(argv[2]);
    Sum total;
    mibo::formats::readInPieces<Sum>(
        {fd, argv[1], 0, 0}, mibo::formats::PieceSettings{},
        [&layout](mibo::formats::PieceReading& piece) {
          mibo::formats::DataReader reader(piece.lines, layout);
          Sum part{0, std::vector<double>(reader.values().size(), 0.0)};
          while (reader.next()) {
            const auto values = reader.values();
            for (std::size_t i = 0; i < values.size(); ++i) part.columns[i] += values[i];
          }
          part.rows = reader.rowsRead();
          return part;
        },
        [&total](Sum&& part) {
          total.rows += part.rows;
          total.columns.resize(part.columns.size(), 0.0);
          for (std::size_t i = 0; i < part.columns.size(); ++i) total.columns[i] += part.columns[i];
        });
    double sum = 0;
    for (const double column : total.columns) sum += column;
    std::printf("%ld rows, sum %.17g\n", total.rows, sum);
  } catch (const mibo::formats::FormatError& error) {
    std::fprintf(stderr, "%s line %ld: %s\n", error.problem().file.c_str(), error.problem().line,
                 error.problem().message.c_str());
    return 1;
  }
  ::close(fd);
  return 0;
}
