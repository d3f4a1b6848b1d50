// The package's data-file reader on its own: every row of FILE (VALUES numbers each) read as
// the programs read them, the values summed so that none is left unread. Prints the rows and
// the sum.
//
//   read_data FILE VALUES
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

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
    mibo::formats::FdLineSource source(fd, argv[1]);
    mibo::formats::DataLayout layout;
    layout.values = std::atoi(argv[2]);
    mibo::formats::DataReader reader(source, layout);
    double sum = 0;
    while (reader.next()) {
      for (double value : reader.values()) sum += value;
    }
    std::printf("%ld rows, sum %.17g\n", reader.rowsRead(), sum);
  } catch (const mibo::formats::FormatError& error) {
    std::fprintf(stderr, "%s line %ld: %s\n", error.problem().file.c_str(), error.problem().line,
                 error.problem().message.c_str());
    return 1;
  }
  ::close(fd);
  return 0;
}
