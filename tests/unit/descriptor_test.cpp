#include "platform/Descriptor.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/SystemCalls.h"

namespace mibo {
namespace {

// Records the descriptors closed, closing none of them.
class ClosingRecorder : public SystemCalls {
 public:
  std::vector<int> closed;
  int close(int fd) override {
    closed.push_back(fd);
    return 0;
  }
};

TEST(Descriptor, ClosesOnceWhenItsOwnerGoes) {
  ClosingRecorder system;
  { Descriptor fd(system, 41); }
  EXPECT_EQ(system.closed, std::vector<int>{41});
}

TEST(Descriptor, ReleasedIsLeftOpen) {
  ClosingRecorder system;
  {
    Descriptor fd(system, 41);
    EXPECT_EQ(fd.release(), 41);
    EXPECT_FALSE(fd.valid());
  }
  EXPECT_TRUE(system.closed.empty());
}

TEST(Descriptor, MovedIsClosedByItsNewOwnerOnly) {
  ClosingRecorder system;
  {
    Descriptor first(system, 41);
    Descriptor second(system, 42);
    second = std::move(first);  // 42 is closed now
    EXPECT_EQ(system.closed, std::vector<int>{42});
    EXPECT_EQ(second.get(), 41);
    EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): a moved-from one is empty
  }
  EXPECT_EQ(system.closed, (std::vector<int>{42, 41}));
}

TEST(Descriptor, ResetClosesNowAndNotAgain) {
  ClosingRecorder system;
  {
    Descriptor fd(system, 41);
    fd.reset();
    EXPECT_EQ(system.closed, std::vector<int>{41});
  }
  EXPECT_EQ(system.closed, std::vector<int>{41});
}

}  // namespace
}  // namespace mibo
