#include "files/HostNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TemporaryFolder.h"

namespace mibo {
namespace {

using test::readFile;
using test::WorkingFolder;
using test::writeFile;

TEST(DeviceName, RecognisesDevicesInAnyCaseWithOrWithoutColon) {
  struct Case {
    std::string_view name;
    DeviceName device;
  };
  const Case cases[] = {
      {"PRN", DeviceName::printer},   {"prn:", DeviceName::printer}, {"Lpt1", DeviceName::printer},
      {"LPT2:", DeviceName::printer}, {"lpt3", DeviceName::printer}, {"NUL", DeviceName::null},
      {"nul:", DeviceName::null},     {"CON", DeviceName::console},  {"con:", DeviceName::console},
      {"LPT4", DeviceName::none},     {"LPT", DeviceName::none},     {"PRN::", DeviceName::none},
      {"PRN.TXT", DeviceName::none},  {"C:PRN", DeviceName::none},   {"", DeviceName::none},
      {":", DeviceName::none},        {"CONX", DeviceName::none},    {" PRN ", DeviceName::printer},
      {"NUL  ", DeviceName::null},    {"  ", DeviceName::none},
  };
  for (const Case& c : cases) EXPECT_EQ(deviceName(c.name), c.device) << c.name;
}

TEST(HostPath, MapsSeparatorsAndDriveLetters) {
  struct Case {
    std::string_view name;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"X.CTL", "X.CTL"},
      {"C:\\DATA\\X.CTL", "/DATA/X.CTL"},
      {"c:/DATA/X.CTL", "/DATA/X.CTL"},
      {"C:X.CTL", "X.CTL"},
      {"DATA\\SUB/X.CTL", "DATA/SUB/X.CTL"},
      {"\\X.CTL", "/X.CTL"},
      {"..\\X.CTL", "../X.CTL"},
      {"OUT:", "OUT:"},
      {"12:X", "12:X"},
      {"", std::nullopt},
      {"C:", std::nullopt},
      {"   ", std::nullopt},
      {" X.CTL  ", "X.CTL"},
      {"C: \\X.CTL ", "/X.CTL"},
      {"C:  ", std::nullopt},
      {"MY FILE.CTL", "MY FILE.CTL"},
      {std::string_view("A\0B", 3), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.name), c.path) << c.name;
}

// Longer than the host allows: 4095 bytes for a path, 255 for each of its parts.
TEST(HostPath, ANameLongerThanTheHostAllowsIsNotValid) {
  const std::string part(255, 'x');
  std::string longPath;
  for (int i = 0; i < 40; ++i) longPath += std::string(99, 'd') + "/";
  longPath += std::string(95, 'f');  // 4095 bytes in all
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {part, true},     {part + "x", false},     {"DIR\\" + part + "x\\X", false},
      {longPath, true}, {longPath + "y", false}, {std::string(1 << 20, 'z'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.name).has_value(), c.valid) << c.name.size();
}

TEST(ResolveCase, FindsTheEntryThatDiffersOnlyInCase) {
  WorkingFolder folder;
  std::filesystem::create_directories("DATA/Sub");
  writeFile("DATA/X.CTL", "x");
  writeFile("DATA/Sub/deep.txt", "d");
  writeFile("twin.ctl", "1");
  writeFile("TWIN.CTL", "2");
  const std::string absolute = folder.path.string() + "/data/x.ctl";
  struct Case {
    std::string path;
    std::optional<std::string> resolved;
  };
  const Case cases[] = {
      {"DATA/X.CTL", "DATA/X.CTL"},
      {"data/x.ctl", "DATA/X.CTL"},
      {"Data/sub/DEEP.TXT", "DATA/Sub/deep.txt"},
      {"./data/X.ctl", "./DATA/X.CTL"},
      {absolute, folder.path.string() + "/DATA/X.CTL"},
      {"data/new.ctl", "DATA/new.ctl"},    // to be created in the found directory
      {"nowhere/X.CTL", "nowhere/X.CTL"},  // nothing matches: as it stands
      {"twin.ctl", "twin.ctl"},            // the exact entry wins
      {"TWIN.CTL", "TWIN.CTL"},
      {"Twin.Ctl", std::nullopt},  // two entries and neither exact
  };
  for (const Case& c : cases) EXPECT_EQ(resolveCase(c.path), c.resolved) << c.path;
}

}  // namespace
}  // namespace mibo
