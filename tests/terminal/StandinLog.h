#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "TemporaryFolder.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {

// The shell in `folder`; the stand-in it hands over to logs what it received into `log`,
// does not wait and does not hand back.
inline TerminalOptions loggingStandinOptions(const std::filesystem::path& folder,
                                             const std::filesystem::path& log) {
  TerminalOptions options;
  options.workingDirectory = folder;
  options.environment = {{"MIBO_STANDIN_NOWAIT", "1"},
                         {"MIBO_STANDIN_NOHANDBACK", "1"},
                         {"MIBO_STANDIN_LOG", log.string()}};
  return options;
}

// The NAME=VALUE fields of the first line of a stand-in's log (tab separated).
inline std::map<std::string, std::string> firstLoggedFields(const std::string& log) {
  std::map<std::string, std::string> fields;
  std::istringstream entries(log.substr(0, log.find('\n')));
  std::string entry;
  while (std::getline(entries, entry, '\t')) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) fields[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  return fields;
}

}  // namespace mibo::test
