/*
 * Runs the whole shell inside a test and keeps what came out of it. Text becomes a queue of keys,
 * which the shell takes one by one through the keyboard wired into its state, while the launcher
 * and printer wired in beside it store what they are given. The launcher never returns: it leaves
 * by an exception, which the run turns into its result, as it does when the keys run out. The
 * screen is read afterwards from the console in that same state.
 */
#include "DialogRun.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Screen.h"
#include "files/Channels.h"
#include "platform/SystemCalls.h"
#include "shell/Shell.h"

namespace mibo::test {

namespace {

// The length of the UTF-8 character that begins with `lead` (1 for a byte that begins none).
std::size_t utf8Length(unsigned char lead) {
  // The lead byte's range gives the length: 0xC3 gives 2, 0xE2 gives 3. Continuation bytes
  // (0x80-0xBF) and bytes from 0xF8 up fall through to 1, so a caller always moves forward.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string trimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The file a descriptor is open on, relative to `folder` when it lies inside it.
std::string descriptorPath(int fd, const std::filesystem::path& folder) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink(link, error);
  if (error) return {};
  const std::string base = folder.string() + "/";
  const std::string full = target.string();
  // The slash at the end of `base` keeps a sibling out: with folder /tmp/a, /tmp/a/x becomes x but
  // /tmp/ab/x stays whole.
  if (!folder.empty() && full.compare(0, base.size(), base) == 0) return full.substr(base.size());
  return full;
}

// Links under /proc name resolved paths, so the folder must be resolved too or the prefix
// comparison would miss.
std::filesystem::path canonicalFolder() {
  std::error_code error;
  auto here = std::filesystem::current_path(error);
  if (error) return {};
  auto canonical = std::filesystem::weakly_canonical(here, error);
  return error ? here : canonical;
}

}  // namespace

std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> keys;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = utf8Length(static_cast<unsigned char>(text[at]));
    // A character cut off by the end of the text goes in byte by byte: "\xE2\x82" gives two keys.
    if (at + length > text.size()) length = 1;
    std::string character(text.substr(at, length));
    keys.push_back(Key{character, character});
    at += length;
  }
  return keys;
}

Key arrowUpKey() {
  return Key{"", "\x1b[A"};
}
Key functionKey() {
  return Key{"", "\x1bOP"};
}

void ScriptedKeyboard::type(std::string_view text) {
  for (Key& key : keysOf(text)) keys.push_back(std::move(key));
}

std::optional<Key> ScriptedKeyboard::pollKey() {
  if (keys.empty()) return std::nullopt;
  Key key = keys.front();
  keys.pop_front();
  ++keysRead;
  return key;
}

Key ScriptedKeyboard::waitKey() {
  if (keys.empty()) throw EndOfInput();
  Key key = keys.front();
  keys.pop_front();
  ++keysRead;
  return key;
}

void RecordingLauncher::launch(std::string_view program, const HandOffBlock& block,
                               const ConsoleLine& console, ChannelTable& channels) {
  // Checked before anything is recorded, so a refused start leaves `record` as it was.
  if (missing.count(std::string(program)) != 0)
    throw Failure("cannot start " + std::string(program));
  HandOffRecord made;
  made.program = std::string(program);
  made.block = block;
  made.console = console;
  const std::filesystem::path folder = canonicalFolder();
  for (int number = 1; number <= highestChannel; ++number) {
    const Channel& channel = channels.channels[number];
    if (channel.mode == ChannelMode::closed) continue;
    ChannelRecord entry;
    entry.channel = number;
    entry.writing = channel.mode == ChannelMode::writing;
    if (channel.fd >= 0) {
      entry.path = descriptorPath(channel.fd, folder);
      // Moving by 0 from the current position only reads the offset; a descriptor that cannot
      // seek, such as a pipe, gives -1.
      entry.offset = static_cast<long>(::lseek(channel.fd, 0, SEEK_CUR));
    } else {
      entry.offset = -1;
    }
    // Without a descriptor, or when its link cannot be read, the channel's own path stands in.
    if (entry.path.empty()) entry.path = channel.hostPath;
    made.channels.push_back(entry);
  }
  record = std::move(made);
  throw HandedOff{};
}

void RecordingPrinter::line(std::string_view text) {
  if (failing) throw Failure("the printer fails");
  if (!jobOpen) {
    jobs.emplace_back();
    jobOpen = true;
  }
  // part("ab") then line("cd") leaves the single entry "abcd". An open line implies an open job
  // with at least one entry, so both back() calls have something to return.
  if (lineOpen) {
    jobs.back().back() += text;
  } else {
    jobs.back().emplace_back(text);
  }
  lineOpen = false;
}

void RecordingPrinter::part(std::string_view text) {
  line(text);
  // Set after line(), which clears it.
  lineOpen = true;
}

void RecordingPrinter::endJob() {
  // Remembered because the job is closed before the throw: a second endJob() after a failure does
  // nothing.
  const bool wasOpen = jobOpen;
  jobOpen = false;
  lineOpen = false;
  if (failing && wasOpen) throw Failure("the printer fails");
}

std::vector<std::string> RecordingPrinter::allLines() const {
  std::vector<std::string> lines;
  for (const auto& job : jobs) lines.insert(lines.end(), job.begin(), job.end());
  return lines;
}

// The state holds pointers into this object, hence no copying; it is declared after what it points
// at, so it is destroyed first.
DialogRun::DialogRun() {
  state.console.keyboard = &keyboard;
  state.console.display = nullptr;
  state.channels.system = &realSystemCalls();
  state.channels.consoleWriter = [this](std::string_view text) { printText(state.console, text); };
  state.platform.launcher = &launcher;
  state.platform.printer = &printer;
  state.platform.clock = &clock;
}

DialogRun::~DialogRun() {
  // Whatever the run left open (a hand-off keeps its channels) is released directly: the
  // system calls the state points at may belong to the test and be gone already.
  for (Channel& channel : state.channels.channels) {
    // Closed before the wait, since a child reading from a pipe may not exit until its writing end
    // is closed.
    if (channel.fd >= 0) ::close(channel.fd);
    if (channel.printerPid > 0) ::waitpid(channel.printerPid, nullptr, 0);
    channel = Channel{};
  }
}

void DialogRun::writeFile(std::string_view name, std::string_view content) const {
  std::ofstream out(folder / std::string(name), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!out) throw std::runtime_error("cannot write " + std::string(name));
}

std::string DialogRun::readFile(std::string_view name) const {
  std::ifstream in(folder / std::string(name), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + std::string(name));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DialogRun::exists(std::string_view name) const {
  std::error_code error;
  return std::filesystem::exists(folder / std::string(name), error);
}

DialogRun::End DialogRun::run(std::string_view keys) {
  return run(keysOf(keys));
}

DialogRun::End DialogRun::run(const std::vector<Key>& keys) {
  // Replaces any keys queued earlier, while `keysRead` and the launcher's record carry over from a
  // previous run.
  keyboard.keys.assign(keys.begin(), keys.end());
  try {
    exitStatus = runShell(state);
    end = exitStatus == exitQuit ? End::quit : End::keysRanOut;
  } catch (const HandedOff&) {
    // `exitStatus` keeps its earlier value here, -1 on a first run. Exceptions other than these
    // two pass on to the test.
    end = End::handedOff;
  } catch (const EndOfInput&) {
    exitStatus = exitEndOfInput;
    end = End::keysRanOut;
  }
  return end;
}

std::string DialogRun::row(int n) const {
  return rowText(state.console.screen, n);
}

std::string DialogRun::rowTrimmed(int n) const {
  return trimRight(row(n));
}

std::string DialogRun::screenText() const {
  std::string text;
  for (int n = 1; n <= screenRows; ++n) {
    // Blank rows keep their line break, so row n is always the n-th line of the text.
    if (n > 1) text += '\n';
    text += rowTrimmed(n);
  }
  return text;
}

}  // namespace mibo::test
