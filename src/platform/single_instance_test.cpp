/*
 * Checks that a second holder of one lock file is refused until the first is destroyed and its
 * descriptor closed.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace kovra {
namespace {

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstIsGone) {
  testing::TempDir dir;
  auto first = std::make_unique<SingleInstance>(dir / "lock");
  ASSERT_TRUE(first->Acquire());
  SingleInstance second(dir / "lock");
  EXPECT_FALSE(second.Acquire());
  first.reset();
  EXPECT_TRUE(second.Acquire());
}

}  // namespace
}  // namespace kovra
