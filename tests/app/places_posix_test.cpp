// Where the program keeps its position file and opens its dialogs, decided
// from the folder its executable is in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/program_directory.h"
#include "app_fixture.h"
#include "support/scoped_env.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using tarnwick::testing::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// A program folder laid out as the build tree has it or as an install does.
struct Layout {
  // f must stay declared before home, because home is built from f.folder during member
  // initialisation.
  ProgramFixture f;  // only for its fresh folder
  fs::path home = f.folder / "home";

  Layout() { fs::create_directories(home); }
  // BuildTree and Installed create their folders when called. Both return the bin path with a
  // trailing slash, and PlacesFor gets that path as it is.
  std::string BuildTree() const {
    fs::create_directories(f.folder / "build" / "bin");
    return (f.folder / "build" / "bin").string() + "/";
  }
  // The share folder beside bin is what makes this layout count as installed, as the second test
  // shows even for a writable bin.
  std::string Installed() const {
    fs::create_directories(f.folder / "usr" / "bin");
    fs::create_directories(f.folder / "usr" / "share" / "tarnwick");
    return (f.folder / "usr" / "bin").string() + "/";
  }
};

// PlacesFor as a user who may not write the program folder sees it. Root may
// write anywhere, so for root it runs in a child that has become "nobody".
std::optional<app::ProgramPlaces> PlacesWithoutWriteAccess(const std::string& folder) {
  // For a user other than root, clearing the write bits is enough. The bits are restored to 0755
  // straight after the call.
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0555);
    app::ProgramPlaces places = app::PlacesFor(folder);
    chmod(folder.c_str(), 0755);
    return places;
  }
  // A forked child cannot hand back a struct. It writes positionFile and dialogFolder, joined by a
  // newline, into a pipe instead.
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    // The group is changed before the user, because after setuid the process may no longer change
    // its group. Exit codes 2 and 3 tell the two failures apart. The parent treats any non-zero
    // code alike.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const app::ProgramPlaces places = app::PlacesFor(folder);
    const std::string answer = places.positionFile + "\n" + places.dialogFolder;
    const bool written =
        write(pipeFds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(written ? 0 : 3);
  }
  // The parent closes the write end so that read returns 0 once the child exits. With the end left
  // open, the loop would never see the end of input.
  close(pipeFds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // The child's answer is split at the first newline. programDirectory comes from the argument,
  // not from the child.
  const size_t newline = answer.find('\n');
  return app::ProgramPlaces{folder, answer.substr(0, newline), answer.substr(newline + 1)};
}

}  // namespace

TEST(Places, TheBuildTreeKeepsEverythingInTheProgramFolder) {
  Layout layout;
  const std::string bin = layout.BuildTree();
  // HOME and XDG_CONFIG_HOME are both set, so the result shows they are ignored for a build tree.
  const ScopedEnv home("HOME", layout.home.c_str());
  const ScopedEnv xdg("XDG_CONFIG_HOME", (layout.home / "config").c_str());
  EXPECT_FALSE(app::IsInstalled(bin));
  const app::ProgramPlaces places = app::PlacesFor(bin);
  EXPECT_EQ(places.programDirectory, bin);
  EXPECT_EQ(places.positionFile, bin + "TARNWK.INI");
  EXPECT_EQ(places.dialogFolder, bin);
}

TEST(Places, AnInstalledProgramKeepsItsFileInTheUsersConfigurationFolder) {
  struct Case {
    const char* name;
    const char* xdg;  // nullptr: unset; "~" stands for the home folder
    const char* folder;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME unset", nullptr, "~/.config/tarnwick/"},
      {"XDG_CONFIG_HOME empty", "", "~/.config/tarnwick/"},
      {"XDG_CONFIG_HOME relative, so not to be used", "config", "~/.config/tarnwick/"},
      {"XDG_CONFIG_HOME set", "~/settings", "~/settings/tarnwick/"},
      {"XDG_CONFIG_HOME set with a slash", "~/settings/", "~/settings/tarnwick/"},
  };
  for (const auto& c : cases) {
    Layout layout;
    const std::string home = layout.home.string();
    // inHome expands a leading "~" to the layout's home. For example, "~/settings" becomes home +
    // "/settings". Other text passes through unchanged.
    auto inHome = [&home](std::string text) {
      return text.starts_with("~") ? home + text.substr(1) : text;
    };
    const std::string bin = layout.Installed();
    const ScopedEnv homeEnv("HOME", home.c_str());
    const std::string xdgValue = c.xdg ? inHome(c.xdg) : "";
    // A null xdg unsets the variable. Any other value, the empty string included, is set after
    // inHome expands it.
    const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg ? xdgValue.c_str() : nullptr);
    // The folder may be written, as root may write /usr/bin: the share
    // folder beside it alone makes the program an installed one.
    ASSERT_EQ(access(bin.c_str(), W_OK), 0) << c.name;
    EXPECT_TRUE(app::IsInstalled(bin)) << c.name;
    const app::ProgramPlaces places = app::PlacesFor(bin);
    EXPECT_EQ(places.programDirectory, bin) << c.name;
    EXPECT_EQ(places.positionFile, inHome(c.folder) + "TARNWK.INI") << c.name;
    EXPECT_EQ(places.dialogFolder, home + "/") << c.name;
    // PlacesFor only works out paths. The configuration folder appears when the position is first
    // kept, as the last test shows.
    EXPECT_FALSE(fs::exists(inHome(c.folder))) << c.name << ": made before anything is kept";
  }
}

TEST(Places, AProgramFolderTheUserCannotWriteCountsAsInstalled) {
  Layout layout;
  const std::string bin = layout.BuildTree();
  const std::string home = layout.home.string();
  const ScopedEnv homeEnv("HOME", home.c_str());
  const ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  const std::optional<app::ProgramPlaces> places = PlacesWithoutWriteAccess(bin);
  // An empty optional means the child could not switch users or report back.
  ASSERT_TRUE(places) << "could not become an ordinary user";
  EXPECT_EQ(places->positionFile, home + "/.config/tarnwick/TARNWK.INI");
  EXPECT_EQ(places->dialogFolder, home + "/");
}

TEST(Places, AnInstalledProgramMakesItsFolderWhenItFirstKeepsThePosition) {
  Layout layout;
  const std::string bin = layout.Installed();
  const ScopedEnv homeEnv("HOME", layout.home.c_str());
  const fs::path config = layout.home / "config";
  const ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  const app::ProgramPlaces places = app::PlacesFor(bin);

  toolkit::ScriptedDialogs dialogs;
  toolkit::ManualDispatcher dispatcher;
  // The Program is built directly from the computed places with no arguments, so nothing is opened
  // at start.
  auto program =
      std::make_unique<app::Program>(dialogs, dispatcher, places, std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(config));
  program->MainForm().Open1->UserClick();
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  // The file dialog starts in the home folder, which matches dialogFolder for an installed
  // program.
  EXPECT_EQ(dialogs.FileRequests()[0].initialDir, layout.home.string() + "/");
  program->MainForm().SetLeft(40);
  program->MainForm().SetTop(30);
  // Closing keeps the position. No box means creating config/tarnwick and writing the file raised
  // nothing to report.
  program->MainForm().Close();
  EXPECT_TRUE(dialogs.Boxes().empty());
  const fs::path file = config / "tarnwick" / "TARNWK.INI";
  EXPECT_TRUE(fs::is_regular_file(file));
  // owner_all means read, write and search for the owner only, with nothing for group or others.
  EXPECT_EQ(fs::status(config / "tarnwick").permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(bin + "TARNWK.INI")) << "nothing goes into the program folder";

  // The next start takes the position from there.
  program = std::make_unique<app::Program>(dialogs, dispatcher, app::PlacesFor(bin),
                                           std::vector<std::string>{});
  // Assigning the new Program destroys the first one. The second reads back the 40 and 30 set
  // before Close.
  EXPECT_EQ(program->MainForm().Left(), 40);
  EXPECT_EQ(program->MainForm().Top(), 30);
}
