/*
 * Runs retryOnInterrupt on a scripted call that sets errno itself, to check that only -1 with
 * EINTR leads to another call and that the final result and its errno reach the caller untouched.
 */
#include "platform/Retry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace mibo {
namespace {

// Each call gives the next of `results` with its errno.
struct ScriptedCall {
  struct Result {
    int value;
    int error;
  };
  std::vector<Result> results;
  std::size_t calls = 0;
  int operator()() {
    // `at` throws once the script is used up, so a call too many cannot pass unnoticed.
    const Result& result = results.at(calls++);
    errno = result.error;
    return result.value;
  }
};

TEST(RetryOnInterrupt, CallsAgainWhileInterruptedAndGivesTheFirstOtherResult) {
  struct Case {
    std::vector<ScriptedCall::Result> results;
    int expected;
    int expectedErrno;
    std::size_t expectedCalls;
  };
  const std::vector<Case> cases = {
      {{{7, 0}}, 7, 0, 1},
      {{{-1, EINTR}, {-1, EINTR}, {0, 0}}, 0, 0, 3},
      {{{-1, EINTR}, {-1, EIO}, {5, 0}}, -1, EIO, 2},
      {{{-1, EAGAIN}}, -1, EAGAIN, 1},
  };
  for (const Case& c : cases) {
    ScriptedCall call{c.results};
    // The lambda holds `call` by reference, so the count survives for the check below.
    const int result = retryOnInterrupt([&] { return call(); });
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(errno, c.expectedErrno);
    EXPECT_EQ(call.calls, c.expectedCalls);
  }
}

}  // namespace
}  // namespace mibo
