#pragma once

#include <memory>
#include <string_view>

namespace mibo {

// The printer. Lines sent between two ends of a job form one print job.
class Printer {
 public:
  virtual ~Printer() = default;
  // Sends the text and a line end; starts a job when none is open. Throws Failure.
  virtual void line(std::string_view text) = 0;
  // Ends the open job (nothing when none is open). Throws Failure when the job failed.
  virtual void endJob() = 0;
};

class SystemCalls;

// The system's default print queue through the standard `lp` command, started without a
// shell; a printer that cannot be started or whose `lp` fails is a Failure.
std::unique_ptr<Printer> makeLpPrinter(SystemCalls& system);

}  // namespace mibo
