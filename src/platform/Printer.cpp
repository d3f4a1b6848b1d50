#include "platform/Printer.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <string>

#include "base/Failure.h"
#include "platform/LpSpawn.h"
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

  void endJob() override {
    if (pid_ <= 0) return;
    send();
    int status = finish();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure("lp failed");
  }

 private:
  void start() {
    const LpJob job = startLp(system_);
    fd_ = job.fd;
    pid_ = job.pid;
    // A larger pipe lets lp take a long output while the next lines are read (a pipe that
    // cannot grow keeps its size).
    system_.fcntl(fd_, F_SETPIPE_SZ, pipeSize);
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
    return status;
  }

  SystemCalls& system_;
  std::string pending_;  // lines not yet sent
  int fd_ = -1;
  pid_t pid_ = -1;
};

}  // namespace

std::unique_ptr<Printer> makeLpPrinter(SystemCalls& system) {
  return std::make_unique<LpPrinter>(system);
}

}  // namespace mibo
