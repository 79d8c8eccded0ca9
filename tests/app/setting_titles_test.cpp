#include <gtest/gtest.h>

#include <map>

#include "app/setting_titles.h"
#include "app_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;

TEST(SettingTitles, EverySettingIsNamedAsThePageShowsItAndApartFromTheOthers) {
  ProgramFixture f;
  f.Start();
  std::map<std::string, int> uses;
  int settings = 0;
  app::ForEachSetting(f.Main(), [&](const app::SettingView& setting) {
    const toolkit::Control& control = setting.control;
    const std::string& title = setting.title;
    ++settings;
    if (control.Caption().find(control.Name()) == std::string::npos) {
      EXPECT_EQ(title.find(control.Name()), std::string::npos) << title;
    }
    EXPECT_EQ(title.find("??"), std::string::npos) << title;
    ++uses[title];
  });
  EXPECT_GT(settings, 200);
  // A check box and the edit it switches on share their title; nothing else.
  for (const auto& [title, count] : uses)
    EXPECT_LE(count, 2) << title;
  EXPECT_EQ(uses.count("アナログ通信の設定 4ページ / ﾀﾞｲﾔﾙｲﾝ番号2の登録 ﾎﾟｰﾄ1のｻﾌﾞｱﾄﾞﾚｽ"), 1u);
  EXPECT_EQ(uses.count("アナログ通信の設定 8ページ / 着信転送番号の登録 ｸﾞﾛｰﾊﾞﾙ着信"), 1u);
}
