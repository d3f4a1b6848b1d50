// The data file a control file names, where it cannot be opened: the message says why (not
// there, not a file, or the reason the system gave), and no descriptor is left open.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ControlInput.h"
#include "TemporaryFolder.h"
#include "kit/FileError.h"
#include "kit/KitSession.h"

namespace mibo::test {
namespace {

// Real calls, but opening the file named `refused` fails with `error`.
class RefusedOpen : public SystemCalls {
 public:
  std::string refused;
  int error = 0;
  int open(const char* path, int flags, mode_t mode) override {
    if (error != 0 && std::string(path).ends_with(refused)) {
      errno = error;
      return -1;
    }
    return SystemCalls::open(path, flags, mode);
  }
};

int openDescriptors() {
  int count = 0;
  for (int fd = 0; fd < 1024; ++fd) count += ::fcntl(fd, F_GETFD) != -1;
  return count;
}

TEST(DataFile, OneThatCannotBeOpenedIsToldWithTheReason) {
  struct Case {
    const char* name;
    const char* path;
    int error;  // an open refused with it; 0: the real call
    const char* told;
  };
  const std::vector<Case> cases = {
      {"not there", "NONE.DAT", 0, "The data file cannot be read: it is not there."},
      {"a folder", "FOLDER", 0, "The data file cannot be read: it is not a file."},
      {"too many files open", "SCORES.DAT", EMFILE,
       "The data file cannot be read: Too many open files."},
      {"no permission", "SCORES.DAT", EACCES, "The data file cannot be read: Permission denied."},
      {"an error of the disk", "SCORES.DAT", EIO,
       "The data file cannot be read: Input/output error."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder;
    folder.write("SCORES.DAT", "1 2\r\n");
    ASSERT_EQ(::mkdir("FOLDER", 0755), 0);
    KitSession run;
    RefusedOpen system;
    system.refused = c.path;
    system.error = c.error;
    run.session.channels.system = &system;
    const int before = openDescriptors();
    try {
      (void)programs::openDataFile(run.session, c.path);
      ADD_FAILURE() << "opened";
    } catch (const kit::FileError& error) {
      EXPECT_EQ(error.file, c.path);
      EXPECT_EQ(error.problem, c.told);
    }
    EXPECT_EQ(openDescriptors(), before);
  }
}

}  // namespace
}  // namespace mibo::test
