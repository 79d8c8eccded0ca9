// The user's folders are private on a POSIX system (XDG asks for 0700).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "files/window_position.h"
#include "position_fixture.h"

using namespace tarnwick;
using tarnwick::testing::PositionFixture;

TEST(WindowPositionFile, SavingMakesTheMissingFoldersPrivate) {
  PositionFixture f;
  const std::string path = toolkit::Utf8Path(f.folder / "config" / "tarnwick" / "TARNWK.INI");
  f.form.SetLeft(5);
  f.form.SetTop(6);
  files::SaveWindowPosition(f.buffer, path, f.form);
  EXPECT_EQ(f.Read("config/tarnwick/TARNWK.INI"), "5\r\n6\r\n");
  for (const char* made : {"config", "config/tarnwick"}) {
    struct stat info {};
    ASSERT_EQ(stat((f.folder / made).c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
  }
}
