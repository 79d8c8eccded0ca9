/*
 * Checks that work wrapped by a LifetimeGuard's Bind runs while the guard lives, and that work
 * already queued, whether posted now or delayed, does nothing once the guard is destroyed.
 */
#include "toolkit/lifetime_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "toolkit/dispatcher.h"

using namespace tarnwick::toolkit;
using namespace std::chrono_literals;

TEST(LifetimeGuard, QueuedWorkRunsOnlyWhileItsGuardExists) {
  ManualDispatcher dispatcher;
  int runs = 0;
  auto guard = std::make_unique<LifetimeGuard>();
  dispatcher.Post(guard->Bind([&] { ++runs; }));
  dispatcher.RunPending();
  EXPECT_EQ(runs, 1);

  dispatcher.Post(guard->Bind([&] { ++runs; }));
  dispatcher.PostDelayed(1ms, guard->Bind([&] { ++runs; }));
  guard.reset();
  // The predicate never holds, so this runs the full 20 ms, well past the 1 ms delay, giving both
  // queued tasks their chance to run.
  dispatcher.RunUntil([] { return false; }, 20ms);
  EXPECT_EQ(runs, 1) << "work queued for an object already gone did something";
}
