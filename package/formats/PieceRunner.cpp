/*
 * Reads an input either as one stream on the calling thread or in pieces on worker threads, as
 * planPieces decides and runPieces carries out. Workers take piece indexes in file order, read
 * them side by side and mark them done; the calling thread waits for the pieces in that same
 * order, merges each and adds up their line counts. A failure is therefore reported only when its
 * turn comes, after the pieces before it were merged, and with its line number in the whole file.
 */
#include "formats/PieceRunner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "formats/PieceSource.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

constexpr auto watchEvery = std::chrono::milliseconds(50);
// Greater than any piece index, so while nothing has failed the comparisons with firstFailed stop
// no piece.
constexpr std::size_t noPiece = std::numeric_limits<std::size_t>::max();

// Thrown in a piece's reading to abandon it (a piece before it failed, or the watch ended
// the reading); never leaves the runner.
struct PieceAbandoned {};

[[noreturn]] void throwReadError(const std::string& name, long line) {
  const int error = errno;
  throw FormatError(
      {name, line, 0, std::string("the file could not be read: ") + std::strerror(error)});
}

unsigned threadsFor(std::size_t pieces, unsigned most) {
  // hardware_concurrency may give 0 when the number is not known.
  const unsigned processors = std::max(std::thread::hardware_concurrency(), 1U);
  return static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>({processors, pieces, most})));
}

// The size of each piece of `bytes` of data (see PieceSettings).
std::uint64_t pieceSizeFor(std::uint64_t bytes, const PieceSettings& settings) {
  // The + 1 keeps the shares from outnumbering the threads: 100 bytes for 4 threads give 26, so
  // pieces of 26, 26, 26 and 22. settings.pieceSize is applied last and wins over both other
  // sizes.
  const std::uint64_t share = bytes / std::max(settings.mostThreads, 1U) + 1;
  return std::min(settings.pieceSize, std::max(settings.leastPieceSize, share));
}

// One piece, on the calling thread, from where the descriptor stands.
void runOnePiece(const PieceInput& input, const PieceSettings& settings, const PieceWork& work) {
  std::atomic<long long> rows{0};
  const off_t start = ::lseek(input.fd, 0, SEEK_CUR);
  // A descriptor that cannot seek, such as a pipe, has no position; bytes then stays at -1
  // throughout.
  long long bytes = start >= 0 ? static_cast<long long>(start) : -1;
  PieceLineSource source(input.fd, input.name, input.linesBefore, settings.lineLimit, std::nullopt,
                         [&](std::uint64_t count) {
                           if (bytes >= 0) bytes += static_cast<long long>(count);
                           if (work.watch)
                             work.watch({rows.load(std::memory_order_relaxed), bytes});
                         });
  for (long line = 0; line < input.skip; ++line) {
    if (!source.skipLine()) break;
  }
  PieceReading reading{0, source, rows};
  work.read(reading);
  // The last rows are told too, not only those up to the last block.
  if (work.watch) work.watch({rows.load(std::memory_order_relaxed), bytes});
  work.merge(0);
}

// What the workers and the calling thread share while the pieces are read.
struct Shared {
  // The vectors get one element per piece here and are not resized later, so workers can write to
  // their own elements while others are in use.
  Shared(const PieceInput& in, const PieceSettings& set, const PiecePlan& p, const PieceWork& w)
      : input(in),
        settings(set),
        plan(p),
        work(w),
        window(2 * std::size_t{p.threads}),
        done(p.pieces.size(), 0),
        failures(p.pieces.size()),
        lines(p.pieces.size(), 0),
        rows(p.pieces.size()) {}

  const PieceInput& input;
  const PieceSettings& settings;
  const PiecePlan& plan;
  const PieceWork& work;
  const std::size_t window;  // pieces handed out ahead of the merging, at most

  std::mutex mutex;
  // Signals a piece done, a piece merged and the stop alike; the waiters look for different
  // things, hence notify_all throughout.
  std::condition_variable changed;
  // Under the mutex:
  std::size_t next = 0;    // the next piece to hand out
  std::size_t merged = 0;  // the pieces merged
  bool stopped = false;
  std::vector<unsigned char> done;
  // Each written by its piece's worker before `done` is set:
  std::vector<std::exception_ptr> failures;
  std::vector<long> lines;

  // The twin of `stopped` for a reading in progress, which checks it without taking the mutex.
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> firstFailed{noPiece};
  std::atomic<std::uint64_t> bytes{0};
  std::vector<std::atomic<long long>> rows;
};

void noteFailure(Shared& shared, std::size_t index) {
  // Keeps the lowest index: after 5, a failure of 3 replaces it and one of 7 does not. A failed
  // exchange loads the current value into `failed`, and the loop compares again.
  std::size_t failed = shared.firstFailed.load();
  while (index < failed && !shared.firstFailed.compare_exchange_weak(failed, index)) {
  }
}

void readPiece(Shared& shared, std::size_t index) {
  const std::uint64_t from = shared.plan.dataBegin;
  const std::uint64_t end = shared.plan.pieces.back().end;
  const ByteSpan nominal = shared.plan.pieces[index];
  const int fd = shared.input.fd;
  try {
    const std::int64_t begin = lineStartFrom(fd, from, nominal.begin, end);
    const std::int64_t stop = begin < 0 ? begin : lineStartFrom(fd, from, nominal.end, end);
    if (stop < 0) throwReadError(shared.input.name, 1);
    const ByteSpan span{static_cast<std::uint64_t>(begin), static_cast<std::uint64_t>(stop)};
    PieceLineSource source(fd, shared.input.name, 0, shared.settings.lineLimit, span,
                           [&shared, index](std::uint64_t count) {
                             shared.bytes.fetch_add(count, std::memory_order_relaxed);
                             // Only pieces after the failed one give up. Those before it must
                             // finish, as they are still to be merged and may hold an earlier
                             // failure.
                             if (shared.stopping.load(std::memory_order_relaxed) ||
                                 shared.firstFailed.load(std::memory_order_relaxed) < index) {
                               throw PieceAbandoned{};
                             }
                           });
    PieceReading reading{index, source, shared.rows[index]};
    shared.work.read(reading);
    // Lines that work.read left unread must be counted too, or the line numbers reported for later
    // pieces would be too low.
    while (source.skipLine()) {
    }
    shared.lines[index] = source.lineNumber();
  } catch (const PieceAbandoned&) {
    // Never merged: a piece before it failed, or the reading was ended.
  } catch (...) {
    shared.failures[index] = std::current_exception();
    noteFailure(shared, index);
  }
}

void work(Shared& shared) {
  for (;;) {
    std::size_t index = 0;
    {
      std::unique_lock lock(shared.mutex);
      // With 4 threads the window is 8: after 3 merged pieces, indexes up to 10 may be handed out,
      // and the next waits for another merge.
      shared.changed.wait(lock, [&] {
        return shared.stopped || shared.next >= shared.done.size() ||
               shared.next < shared.merged + shared.window;
      });
      // Indexes go out in order, so the pieces before a failed one are already with workers and no
      // further one is needed.
      if (shared.stopped || shared.next >= shared.done.size() ||
          shared.next > shared.firstFailed.load()) {
        return;
      }
      index = shared.next++;
    }
    readPiece(shared, index);
    {
      // Setting `done` under the mutex also makes this piece's failure and line count visible to
      // the calling thread, which reads them without the lock once it has seen `done`.
      std::lock_guard lock(shared.mutex);
      shared.done[index] = 1;
    }
    shared.changed.notify_all();
  }
}

// The worker threads, stopped and joined however the calling thread leaves.
class Workers {
 public:
  explicit Workers(Shared& shared) : shared_(shared) {
    threads_.reserve(shared.plan.threads);
    for (unsigned i = 0; i < shared.plan.threads; ++i) {
      threads_.emplace_back([this] { work(shared_); });
    }
  }
  ~Workers() { stop(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void stop() {
    {
      // Set under the mutex, so that a worker between its test and its sleep cannot miss the
      // notification.
      std::lock_guard lock(shared_.mutex);
      shared_.stopped = true;
    }
    shared_.stopping = true;
    shared_.changed.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  Shared& shared_;
  std::vector<std::thread> threads_;
};

PieceProgress progressOf(const Shared& shared) {
  PieceProgress progress;
  // The counters are read while workers add to them, so the sums are a momentary picture and not
  // an exact state.
  for (const std::atomic<long long>& rows : shared.rows) {
    progress.rows += rows.load(std::memory_order_relaxed);
  }
  progress.bytes =
      static_cast<long long>(shared.plan.dataBegin + shared.bytes.load(std::memory_order_relaxed));
  return progress;
}

// The failure of a piece as one piece would give it: its line counted in the whole file.
[[noreturn]] void rethrowFrom(const std::exception_ptr& failure, long linesBefore) {
  try {
    std::rethrow_exception(failure);
  } catch (const FormatError& error) {
    Problem problem = error.problem();
    if (problem.line > 0) problem.line += linesBefore;
    throw FormatError(std::move(problem));
  }
}

void runInPieces(const PieceInput& input, const PieceSettings& settings, const PiecePlan& plan,
                 const PieceWork& work) {
  Shared shared(input, settings, plan, work);
  long linesBefore = plan.linesBeforeData;
  {
    // Declared after `shared`, which the threads use, and in a block of its own, so they are
    // joined before the descriptor is moved.
    Workers workers(shared);
    for (std::size_t index = 0; index < plan.pieces.size(); ++index) {
      for (;;) {
        {
          std::unique_lock lock(shared.mutex);
          // Waits in slices of watchEvery so that the watch is called even while no piece
          // finishes, and outside the lock so that it does not hold up the workers.
          if (shared.changed.wait_for(lock, watchEvery, [&] { return shared.done[index] != 0; })) {
            break;
          }
        }
        if (work.watch) work.watch(progressOf(shared));
      }
      if (shared.failures[index]) {
        workers.stop();
        rethrowFrom(shared.failures[index], linesBefore);
      }
      work.merge(index);
      linesBefore += shared.lines[index];
      {
        std::lock_guard lock(shared.mutex);
        // Raised only after the merge, so the window limits the pieces read but not yet merged.
        ++shared.merged;
      }
      shared.changed.notify_all();
      if (work.watch) work.watch(progressOf(shared));
    }
  }
  ::lseek(input.fd,
          static_cast<off_t>(plan.pieces.empty() ? plan.dataBegin : plan.pieces.back().end),
          SEEK_SET);
}

}  // namespace

PiecePlan planPieces(const PieceInput& input, const PieceSettings& settings) {
  PiecePlan plan;
  struct stat status {};
  const off_t at = ::lseek(input.fd, 0, SEEK_CUR);
  const bool regular = at >= 0 && ::fstat(input.fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!regular || status.st_size < at ||
      static_cast<std::uint64_t>(status.st_size - at) < settings.leastPieced) {
    // Nothing is skipped on this path; runOnePiece passes over the input.skip lines itself.
    plan.pieces.push_back({});
    return plan;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  const LinesPassed passed = passLines(input.fd, static_cast<std::uint64_t>(at), size, input.skip);
  if (passed.at < 0) throwReadError(input.name, input.linesBefore + passed.lines + 1);
  plan.pieced = true;
  plan.dataBegin = static_cast<std::uint64_t>(passed.at);
  plan.linesBeforeData = input.linesBefore + passed.lines;
  // When the skipped lines take up the whole file there are no pieces: the one worker ends at once
  // and nothing is merged.
  plan.pieces = layPieces(plan.dataBegin, size, pieceSizeFor(size - plan.dataBegin, settings));
  plan.threads = threadsFor(plan.pieces.size(), settings.mostThreads);
  return plan;
}

void runPieces(const PieceInput& input, const PieceSettings& settings, const PiecePlan& plan,
               const PieceWork& work) {
  if (plan.pieced) {
    runInPieces(input, settings, plan, work);
  } else {
    runOnePiece(input, settings, work);
  }
}

}  // namespace mibo::formats
