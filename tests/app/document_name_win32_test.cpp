#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "toolkit/native_path.h"

using tarnwick::testing::ProgramFixture;

// Windows users type and paste paths with backslashes, drive letters and
// server names; the title shows the file's name all the same.
TEST(DocumentName, WindowsPathsGiveTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Users\\user\\office.TWK", "office.TWK"},
      {"C:/Users/user/office.TWK", "office.TWK"},
      {"\\\\server\\share\\設定\\事務所.TWK", "事務所.TWK"},
      {"C:office.TWK", "office.TWK"},
  };
  ProgramFixture f;
  f.Start();
  f.ExpectDocumentNames(cases);
}

TEST(DocumentName, AFileOpenedByABackslashPathIsTitledByItsName) {
  ProgramFixture f;
  std::filesystem::copy_file(std::string(TARNWICK_TEST_DATA) + "/office_lf.TWK",
                             f.folder / "office.TWK");
  f.Start();
  std::string path = tarnwick::toolkit::Utf8Path(f.folder / "office.TWK");
  for (char& c : path)
    if (c == '/') c = '\\';
  f.Main().OpenDocument(path);
  EXPECT_EQ(f.Main().DocumentPath, path);
  EXPECT_EQ(f.Main().Caption(), "office.TWK - Tarnwick");
}
