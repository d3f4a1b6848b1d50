#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace mibo {

// The printer. Lines sent between two ends of a job form one print job.
class Printer {
 public:
  virtual ~Printer() = default;
  // Sends the text and a line end; starts a job when none is open. Throws Failure.
  virtual void line(std::string_view text) = 0;
  // Sends the text as the start of a line that goes on (a long line in pieces): the next
  // `part` or `line` continues it. Starts a job when none is open. Throws Failure.
  virtual void part(std::string_view text) = 0;
  // Sends a run of whole lines as a file holds them, each ended by LF or CR LF: each line as
  // `line` sends it. Starts a job when none is open. Throws Failure.
  virtual void lines(std::string_view run);
  // Ends the open job (nothing when none is open). Throws Failure when the job failed.
  virtual void endJob() = 0;
  // After a failure: what the printer said about it (one line), or empty.
  virtual std::string complaint() const { return {}; }
};

class SystemCalls;

// The system's default print queue through the standard `lp` command, started without a
// shell; a printer that cannot be started or whose `lp` fails is a Failure, and the first line
// that `lp` wrote to its standard error is its complaint.
std::unique_ptr<Printer> makeLpPrinter(SystemCalls& system);

}  // namespace mibo
