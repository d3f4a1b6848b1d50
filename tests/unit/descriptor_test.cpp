/*
 * Checks that an owned descriptor is closed exactly once, by whoever owns it last. The tests open
 * real pipes through the scripted calls, whose set of held descriptors and count of closes show
 * what the owner did when it was destroyed, released, moved or reset.
 */
#include "platform/Descriptor.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "ScriptedSystemCalls.h"

namespace mibo {
namespace {

using test::ScriptedSystemCalls;

// Both ends of a new pipe, opened through `calls` so that it counts them as held.
std::pair<int, int> newPipe(ScriptedSystemCalls& calls) {
  int fds[2];
  EXPECT_EQ(calls.pipe(fds), 0);
  return {fds[0], fds[1]};
}

TEST(Descriptor, ClosesWhenItsOwnerGoes) {
  ScriptedSystemCalls calls;
  const auto [reading, writing] = newPipe(calls);
  {
    Descriptor owned(calls, reading);
    EXPECT_EQ(owned.get(), reading);
  }
  EXPECT_EQ(calls.held, std::set<int>{writing});
  // The other end was never given to an owner, so the test closes it by hand.
  calls.close(writing);
}

TEST(Descriptor, ReleasedIsLeftOpen) {
  ScriptedSystemCalls calls;
  const auto [reading, writing] = newPipe(calls);
  {
    Descriptor owned(calls, reading);
    EXPECT_EQ(owned.release(), reading);
    EXPECT_FALSE(owned.valid());
  }
  EXPECT_EQ(calls.held, (std::set<int>{reading, writing}));
  calls.close(reading);
  calls.close(writing);
}

TEST(Descriptor, MovedIsClosedByItsNewOwnerOnly) {
  ScriptedSystemCalls calls;
  const auto [reading, writing] = newPipe(calls);
  {
    Descriptor first(calls, reading);
    Descriptor second(calls, writing);
    second = std::move(first);  // the writing end is closed now
    EXPECT_EQ(calls.held, std::set<int>{reading});
    EXPECT_EQ(second.get(), reading);
    EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
  }
  EXPECT_TRUE(calls.held.empty());
}

TEST(Descriptor, ResetClosesNowAndOnlyOnce) {
  ScriptedSystemCalls calls;
  const auto [reading, writing] = newPipe(calls);
  {
    Descriptor owned(calls, reading);
    owned.reset();
    EXPECT_EQ(calls.held, std::set<int>{writing});
    // One close must be all there is, even after the owner is destroyed. The system may hand the
    // same number out again, and a second close would then hit someone else's descriptor.
    EXPECT_EQ(calls.count("close"), 1);
  }
  EXPECT_EQ(calls.count("close"), 1);
  calls.close(writing);
}

}  // namespace
}  // namespace mibo
