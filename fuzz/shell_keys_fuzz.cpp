// The whole shell on an arbitrary stream of keys, as a terminal would send them, in a
// temporary folder with control, data and help files, the recording launcher and printer.
// Besides not crashing: the screen stays 80 x 25 with the cursor inside it and the colours in
// the palette, whenever the main menu is drawn no channel is open, nothing outside the
// folder is opened (the harness refuses it and checks that the folder's surroundings are
// unchanged), and no program is started except through the launcher.

#include <errno.h>
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "base/Failure.h"
#include "dialog/menu_probes.h"
#include "files/Channels.h"
#include "handoff/HandOffBlock.h"
#include "platform/SystemCalls.h"
#include "support/DialogRun.h"
#include "terminal/KeyDecoder.h"

namespace {

using namespace mibo;

// Where every run's folder is made (TMPDIR points here), beside one file that must never
// change.
struct FuzzRoot {
  std::filesystem::path folder;
  std::filesystem::path sentinel;
};

const FuzzRoot& fuzzRoot() {
  static const FuzzRoot root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mibo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    FuzzRoot made{std::filesystem::weakly_canonical(pattern), {}};
    made.sentinel = made.folder / "OUTSIDE.CTL";
    std::ofstream(made.sentinel) << "OUTSIDE.OUT\r\nEND\r\n";
    ::setenv("TMPDIR", made.folder.c_str(), 1);
    return made;
  }();
  return root;
}

std::map<std::string, std::string> listing(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string content;
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    files[entry.path().filename().string()] = content;
  }
  return files;
}

// The real calls, confined to the run's folder: opening anything else (but /dev/null) is
// refused as a missing file would be, and the printer's program is `cat` into /dev/null.
// The exec is never reached: the recording launcher stands in for it.
class ConfinedSystemCalls : public SystemCalls {
 public:
  explicit ConfinedSystemCalls(std::filesystem::path folder) : folder_(std::move(folder)) {}

  int open(const char* path, int flags, mode_t mode) override {
    if (!inside(path)) {
      errno = EACCES;
      return -1;
    }
    return SystemCalls::open(path, flags, mode);
  }
  int execve(const char*, char* const[], char* const[]) override {
    fuzz::require(false, "an exec outside the launcher");
    return -1;
  }
  pid_t spawn(const char*, char* const[], int stdinFd, int errorFd) override {
    char program[] = "cat";
    char* argv[] = {program, nullptr};
    return SystemCalls::spawn("cat", argv, stdinFd, errorFd);
  }

 private:
  bool inside(const char* path) const {
    std::error_code error;
    const std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error) return false;
    if (full == "/dev/null") return true;
    const std::string base = folder_.string() + "/";
    return full.string().compare(0, base.size(), base) == 0;
  }

  std::filesystem::path folder_;
};

// The decoded keys one by one; at every read the screen and the channels are checked.
class CheckingKeyboard : public Keyboard {
 public:
  CheckingKeyboard(const ShellState& state, std::vector<Key> keys)
      : state_(state), keys_(std::move(keys)) {}

  std::optional<Key> pollKey() override {
    check();
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }
  Key waitKey() override {
    check();
    if (next_ == keys_.size()) throw EndOfInput();
    return keys_[next_++];
  }

  void check() const {
    const Screen& screen = state_.console.screen;
    fuzz::require(screen.row >= 1 && screen.row <= screenRows, "the cursor row is off the screen");
    fuzz::require(screen.column >= 1 && screen.column <= screenColumns,
                  "the cursor column is off the screen");
    fuzz::require(screen.fg < 16 && screen.bg < 16 && screen.border < 16,
                  "a colour outside the palette");
    if (test::atMainMenuPrompt(screen)) {
      for (int channel = 1; channel <= highestChannel; ++channel) {
        fuzz::require(!isOpen(state_.channels, channel), "a channel is open at the main menu");
      }
    }
  }

 private:
  const ShellState& state_;
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

std::vector<Key> decodedKeys(std::string_view bytes) {
  KeyDecoder decoder;
  const KeyDecoder::Time start{};
  decoder.feed(bytes, start);
  std::vector<Key> keys;
  const KeyDecoder::Time later = start + KeyDecoder::escapeTimeout + std::chrono::milliseconds(1);
  while (std::optional<Key> key = decoder.next(start)) keys.push_back(*key);
  while (std::optional<Key> key = decoder.next(later)) keys.push_back(*key);
  return keys;
}

void writeWorkspace(const test::DialogRun& run) {
  run.writeFile("ANOVA.CTL", "ANOVA.OUT\r\nReading speed\r\nEND\r\n12.0\r\n14.5\r\n");
  run.writeFile("BAD.CTL", "BAD.OUT\r\nno end line\r\n");
  run.writeFile("SELF.CTL", "SELF.CTL\r\nEND\r\n");
  run.writeFile("DATA.DAT", "a title\r\n1 2\r\n3 4\r\n");
  run.writeFile("ANOVA.OUT", "Analysis of variance\r\n\f\r\nF = 3.2\r\n");
  const std::string page = "first line\r\n%%%%%\r\nsecond line\r\n%%%%%*\r\nthird line\r\n";
  for (std::string_view name : {"AOVHELP.HLP", "CHRTHELP.HLP", "REGRHELP.HLP", "STATHELP.HLP",
                                "CONTHELP.HLP", "ENTRHELP.HLP"}) {
    run.writeFile(name, page);
  }
}

}  // namespace

// A first byte 0x01 starts the shell as after a hand-back of ANOVA.OUT whose means can be
// plotted; the rest are the bytes typed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzRoot& root = fuzzRoot();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool handedBack = !bytes.empty() && bytes.front() == '\x01';
  if (handedBack) bytes.remove_prefix(1);

  const auto before = listing(root.folder);
  {
    test::DialogRun run;
    writeWorkspace(run);
    ConfinedSystemCalls system(run.folder);
    run.state.channels.system = &system;
    if (handedBack) {
      run.state.block.outputName = "ANOVA.OUT";
      run.state.block.controlName = "ANOVA.CTL";
      run.state.block.dataName = std::string(plotMarker);
    }
    CheckingKeyboard keyboard(run.state, decodedKeys(bytes));
    run.state.console.keyboard = &keyboard;
    run.run(std::vector<Key>{});
    keyboard.check();
  }
  fuzz::require(listing(root.folder) == before, "a file outside the run's folder changed");
  return 0;
}
