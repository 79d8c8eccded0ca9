#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_directory.h"
#include "app_fixture.h"
#include "support/scoped_env.h"
#include "toolkit/native_path.h"
#include "toolkit/user_folders.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using tarnwick::testing::ScopedEnv;
namespace fs = std::filesystem;

TEST(ProgramPlaces, TheProgramFolderIsWhereTheExecutableIs) {
  const std::string folder = toolkit::ExecutableDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  const fs::path path = toolkit::NativePath(folder);
  EXPECT_TRUE(path.is_absolute()) << folder;
  EXPECT_TRUE(fs::exists(path / "test_app.exe")) << folder;
}

// Windows has no HOME or XDG folders: the user's settings go to the roaming
// application data, the dialogs open in the profile.
TEST(ProgramPlaces, AnInstalledProgramKeepsItsFileInTheUsersApplicationData) {
  ProgramFixture f;
  const fs::path bin = f.folder / "Tarnwick" / "bin";
  fs::create_directories(bin);
  fs::create_directories(f.folder / "Tarnwick" / "share" / "tarnwick");
  const std::string roaming = toolkit::Utf8Path(f.folder / "Roaming");
  const std::string profile = toolkit::Utf8Path(f.folder / "利用者");
  const ScopedEnv appData("APPDATA", roaming);
  const ScopedEnv userProfile("USERPROFILE", profile);

  EXPECT_EQ(toolkit::ConfigFolder(), roaming + "\\Tarnwick\\");
  const app::ProgramPlaces places = app::PlacesFor(toolkit::Utf8Path(bin) + "\\");
  EXPECT_EQ(places.positionFile, roaming + "\\Tarnwick\\TARNWK.INI");
  EXPECT_EQ(places.dialogFolder, profile + "\\");

  const std::string portable = toolkit::Utf8Path(f.folder) + "\\";
  EXPECT_EQ(app::PlacesFor(portable).positionFile, portable + "TARNWK.INI")
      << "a program folder of its own keeps its file beside it";
}
