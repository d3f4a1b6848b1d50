/*
 * Checks the order in which the folders to look for mibo are listed: the program's own, bin two
 * levels above it, then the absolute entries of the PATH.
 */
#include "kit/HandBack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mibo::test {
namespace {

using Folders = std::vector<std::string>;

TEST(KitHandBack, MiboLookedForBesideTheProgramInItsInstallationThenOnAbsolutePathFolders) {
  struct Case {
    const char* programFolder;
    const char* path;
    Folders folders;
  };
  const Case cases[] = {
      {"/opt/mibo/libexec/mibo",
       "/usr/bin:/bin",
       {"/opt/mibo/libexec/mibo", "/opt/mibo/libexec/mibo/../../bin", "/usr/bin", "/bin"}},
      // Empty and relative entries would be looked up in the working folder: left out.
      {"/p", ":.:bin:/usr/local/bin::./x:/bin:", {"/p", "/p/../../bin", "/usr/local/bin", "/bin"}},
      {"", "/bin", {"/bin"}},
      {"/p", "", {"/p", "/p/../../bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Folders are joined as text: the .. parts stay in, and an empty program folder adds none.
    EXPECT_EQ(kit::shellFolders(c.programFolder, c.path), c.folders);
  }
}

}  // namespace
}  // namespace mibo::test
