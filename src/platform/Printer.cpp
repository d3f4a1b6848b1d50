#include "platform/Printer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/Failure.h"
#include "platform/LpSpawn.h"
#include "platform/OwnDescriptor.h"
#include "platform/Retry.h"
#include "platform/SystemCalls.h"
#include "platform/WriteAll.h"

namespace mibo {

namespace {

// Each line goes to the queue with CR LF, the line end that text printers expect; the
// queue's own text filters take it as well.
constexpr std::string_view printerLineEnd = "\r\n";
// Lines gather up to this much before they go down the pipe in one write.
constexpr std::size_t sendChunk = std::size_t{256} * 1024;
constexpr int pipeSize = 1024 * 1024;
// Of what `lp` says on its standard error, this much is read for its first line.
constexpr std::size_t complaintRoom = 512;

// A file for a job's `lp`'s standard error: lp never waits on it, as it could on a pipe that nobody
// reads while the shell waits to write the job. -1 when none can be made.
int makeErrorFile(SystemCalls& system) {
  int fd = system.memfdCreate("mibo-lp-errors");
  if (fd < 0) fd = system.openUnnamed("/tmp");
  return ownDescriptor(fd);
}

// The first line of the file, without its end and without control characters.
std::string firstLine(SystemCalls& system, int fd) {
  std::string text(complaintRoom, '\0');
  const ssize_t got =
      system.lseek(fd, 0, SEEK_SET) == 0
          ? retryOnInterrupt([&] { return system.read(fd, text.data(), text.size()); })
          : -1;
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  text.resize(std::min(text.find_first_of("\r\n"), text.size()));
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

// Calls `each` with every line of the run, without its line end (LF or CR LF).
template <typename Each>
void forEachLine(std::string_view run, Each each) {
  while (!run.empty()) {
    const std::size_t feed = run.find('\n');
    const std::size_t end = feed == std::string_view::npos ? run.size() : feed;
    const std::size_t length = end > 0 && run[end - 1] == '\r' ? end - 1 : end;
    each(run.substr(0, length));
    run.remove_prefix(feed == std::string_view::npos ? run.size() : feed + 1);
  }
}

// One print job is one run of `lp` reading the job's lines from a pipe.
class LpPrinter : public Printer {
 public:
  explicit LpPrinter(SystemCalls& system) : system_(system) {}
  ~LpPrinter() override {
    if (pid_ <= 0) return;
    try {
      send();
    } catch (const Failure&) {
      return;  // the job is over already
    }
    finish();
  }
  LpPrinter(const LpPrinter&) = delete;
  LpPrinter& operator=(const LpPrinter&) = delete;

  void line(std::string_view text) override {
    if (pid_ <= 0) start();
    pending_ += text;
    pending_ += printerLineEnd;
    if (pending_.size() >= sendChunk) send();
  }

  void part(std::string_view text) override {
    if (pid_ <= 0) start();
    pending_ += text;
    if (pending_.size() >= sendChunk) send();
  }

  // The run as it is where every line ends in CR LF already; a line ended by LF alone gets
  // its CR.
  void lines(std::string_view run) override {
    if (pid_ <= 0) start();
    appendWithCrLf(run);
    if (pending_.size() >= sendChunk) send();
  }

  void endJob() override {
    if (pid_ <= 0) return;
    send();
    int status = finish();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure("lp failed");
  }

  std::string complaint() const override { return complaint_; }

 private:
  void start() {
    complaint_.clear();
    errors_ = makeErrorFile(system_);
    try {
      const LpJob job = startLp(system_, errors_);
      fd_ = job.fd;
      pid_ = job.pid;
    } catch (...) {
      closeErrors();
      throw;
    }
    // A larger pipe lets lp take a long output while the next lines are read (a pipe that
    // cannot grow keeps its size).
    system_.fcntl(fd_, F_SETPIPE_SZ, pipeSize);
  }

  // Whole lines of a file, each ended by LF or CR LF, gathered with CR LF line ends.
  void appendWithCrLf(std::string_view run) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t feed = run.find('\n', from);
      if (feed == std::string_view::npos) break;
      if (feed == 0 || run[feed - 1] != '\r') {
        pending_.append(run, 0, feed);
        pending_ += printerLineEnd;
        run.remove_prefix(feed + 1);
        from = 0;
      } else {
        from = feed + 1;
      }
    }
    pending_ += run;
  }

  // Sends the lines gathered; when `lp` takes no more, the job is over and a Failure.
  void send() {
    if (pending_.empty()) return;
    try {
      writeAll(system_, fd_, pending_);
    } catch (const Failure&) {
      pending_.clear();
      finish();
      throw Failure("the printer stopped taking lines");
    }
    pending_.clear();
  }

  // Ends the job's input and waits for `lp`; gives back its wait status (-1: unknown).
  int finish() {
    system_.close(fd_);
    const int status = waitForExit(system_, pid_);
    fd_ = -1;
    pid_ = -1;
    if (errors_ >= 0) complaint_ = firstLine(system_, errors_);
    closeErrors();
    return status;
  }

  void closeErrors() {
    if (errors_ >= 0) system_.close(errors_);
    errors_ = -1;
  }

  SystemCalls& system_;
  std::string pending_;  // lines not yet sent
  std::string complaint_;
  int errors_ = -1;  // the job's `lp`'s standard error
  int fd_ = -1;
  pid_t pid_ = -1;
};

}  // namespace

void Printer::lines(std::string_view run) {
  forEachLine(run, [this](std::string_view text) { line(text); });
}

std::unique_ptr<Printer> makeLpPrinter(SystemCalls& system) {
  return std::make_unique<LpPrinter>(system);
}

}  // namespace mibo
