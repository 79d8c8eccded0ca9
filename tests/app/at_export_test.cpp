#include <gtest/gtest.h>

#include "app_fixture.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;

TEST(AtExport, WritesTheComposedLinesAndLeavesTheDocumentAlone) {
  ProgramFixture f;
  f.Start();
  auto& main = f.Main();
  main.Data().EchoBack->UserClick();
  const std::string target = f.Dir() + "office.AT";
  f.dialogs.ChooseNext(target);
  main.ATSaveAs1->UserClick();

  ASSERT_EQ(f.dialogs.FileRequests().size(), 1u);
  const auto& request = f.dialogs.FileRequests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "ATコマンドファイルの保存");
  EXPECT_EQ(request.filter, "DA128 AT Command (*.AT)|*.AT|すべてのファイル (*)|*");
  EXPECT_EQ(request.defaultExt, "AT");
  EXPECT_EQ(request.fileName, "*.AT");
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(request.initialDir, f.Dir());

  const std::string bytes = f.ReadFile("office.AT");
  EXPECT_EQ(bytes.substr(0, 6), "ATE0\r\n");
  EXPECT_EQ(bytes.substr(6, 2), "AT");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  // Not a document operation.
  EXPECT_EQ(main.SettingsChanged, 1);
  EXPECT_TRUE(main.DocumentPath.empty());
  EXPECT_EQ(main.Caption(), "(無題)(変更) - Tarnwick");

  // Save afterwards is the settings file's Save As, with its own filter.
  f.dialogs.ChooseNext(std::nullopt);
  main.Save1->UserClick();
  ASSERT_EQ(f.dialogs.FileRequests().size(), 2u);
  EXPECT_EQ(f.dialogs.FileRequests()[1].fileName, "*.TWK");
  EXPECT_EQ(f.dialogs.FileRequests()[1].defaultExt, "TWK");
  EXPECT_EQ(f.dialogs.FileRequests()[1].filter, "Tarnwick (*.TWK)|*.TWK|すべてのファイル (*)|*");
  EXPECT_EQ(f.dialogs.FileRequests()[1].title, "") << "the export's title stays with the export";
  // And the next export proposes "*.AT" again.
  f.dialogs.ChooseNext(std::nullopt);
  main.ATSaveAs1->UserClick();
  EXPECT_EQ(f.dialogs.FileRequests()[2].fileName, "*.AT");
}

TEST(AtExport, CancelOrAnUnwritableTargetChangesNothing) {
  ProgramFixture f;
  f.Start();
  auto& main = f.Main();
  f.WriteFile("old.AT", "kept\r\n");
  f.dialogs.ChooseNext(std::nullopt);
  main.ATSaveAs1->UserClick();
  EXPECT_TRUE(f.dialogs.Boxes().empty());

  std::filesystem::create_directories(f.folder / "blocked.AT" / "x");
  const std::string blocked = f.Dir() + "blocked.AT";
  f.dialogs.ChooseNext(blocked);
  main.ATSaveAs1->UserClick();
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "ﾌｧｲﾙ " + blocked + " を作成できません");
  EXPECT_EQ(main.SettingsChanged, 0);
  EXPECT_EQ(f.ReadFile("old.AT"), "kept\r\n");
}
