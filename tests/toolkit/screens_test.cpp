#include <gtest/gtest.h>

#include <climits>

#include "toolkit/screens.h"

using namespace tarnwick::toolkit;

TEST(Screens, TheTitleBarMustShowEnoughToBeTaken) {
  // A 1920 x 1080 screen with a 40-pixel panel at the bottom, and a smaller
  // one to its right.
  const std::vector<ScreenRect> areas = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    int left;
    int top;
    int titleHeight;  // 0: not shown yet
    bool reachable;
  };
  const Case cases[] = {
      {"where the window was designed", 275, 176, 0, true},
      {"another monitor layout's far corner", 99999, -99999, 0, false},
      {"far left and far down", -99999, 2000000000, 0, false},
      {"at the largest coordinates", INT_MAX, INT_MAX, 0, false},
      {"at the smallest coordinates", INT_MIN, INT_MIN, 0, false},
      {"on the second screen", 2000, 100, 0, true},
      {"across both screens", 1700, 0, 0, true},
      {"40 pixels left on the left edge", -568, 0, 0, true},
      {"39 pixels left on the left edge", -569, 0, 0, false},
      {"40 pixels left on the right edge", 3160, 0, 0, true},
      {"39 pixels left on the right edge", 3161, 0, 0, false},
      {"8 rows above the panel", 100, 1032, 0, true},
      {"7 rows above the panel", 100, 1033, 0, false},
      {"16 of the assumed 24 rows above the top", 100, -16, 0, true},
      {"17 of the assumed 24 rows above the top", 100, -17, 0, false},
      {"22 of a known 30 rows above the top", 100, -22, 30, true},
      {"23 of a known 30 rows above the top", 100, -23, 30, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TitleBarReachable(areas, c.left, c.top, 608, c.titleHeight), c.reachable) << c.name;
  }
  EXPECT_FALSE(TitleBarReachable({}, 275, 176, 608, 0)) << "no screen shows anything";
}

TEST(Screens, TheAreasComeFromTheInstalledSource) {
  EXPECT_TRUE(AvailableScreenAreas().empty()) << "nothing is known without a window system";
  std::vector<ScreenRect> now = {{0, 0, 800, 600}};
  SetScreenAreaSource([&now] { return now; });
  EXPECT_EQ(AvailableScreenAreas(), now);
  now = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};  // asked again each time: screens come and go
  EXPECT_EQ(AvailableScreenAreas(), now);
  SetScreenAreaSource({});
  EXPECT_TRUE(AvailableScreenAreas().empty());
}
