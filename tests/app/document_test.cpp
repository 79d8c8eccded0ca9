#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "settings/composer_outputs.h"

using namespace tarnwick;
using tarnwick::testing::ProgramFixture;
using toolkit::MsgButtons;
using toolkit::MsgIcon;
using toolkit::MsgResult;

namespace {

// What a user can tell about the document: its file, the titles, whether it
// is changed, and the settings it holds (as the data code list).
struct DocumentState {
  std::string path;
  std::string caption;
  std::string appTitle;
  int changed;
  std::string dataList;
  bool operator==(const DocumentState&) const = default;
};

DocumentState StateOf(ProgramFixture& f) {
  settings::ComposerOutputs out;
  f.Main().ComposeSettings(out);
  return {f.Main().DocumentPath, f.Main().Caption(), f.program->App().Title(),
          f.Main().SettingsChanged, out.DataCodeList};
}

std::ostream& operator<<(std::ostream& os, const DocumentState& s) {
  return os << "{" << s.path << ", " << s.caption << ", " << s.appTitle << ", " << s.changed << ", "
            << s.dataList << "}";
}

std::string TestData(const std::string& name) {
  return std::string(TARNWICK_TEST_DATA) + "/" + name;
}

// Starts the program and makes one edit: echo off.
ProgramFixture& StartChanged(ProgramFixture& f) {
  f.Start();
  f.Main().Data().EchoBack->UserClick();
  return f;
}

}  // namespace

TEST(DocumentCommands, TheTitleFollowsTheDocument) {
  ProgramFixture f;
  f.Start();
  auto& m = f.Main();
  EXPECT_EQ(StateOf(f), (DocumentState{"", "(無題) - Tarnwick", "(無題) - Tarnwick", 0, ""}));

  m.Data().EchoBack->UserClick();
  EXPECT_EQ(StateOf(f),
            (DocumentState{"", "(無題)(変更) - Tarnwick", "(無題)(変更) - Tarnwick", 1, "110,"}));

  // Save on an untitled document asks for a name, as Save As does.
  const std::string office = f.Dir() + "office.TWK";
  f.dialogs.ChooseNext(office);
  m.SpeedButtonSave->UserClick();
  ASSERT_EQ(f.dialogs.FileRequests().size(), 1u);
  EXPECT_TRUE(f.dialogs.FileRequests()[0].save);
  EXPECT_EQ(StateOf(f),
            (DocumentState{office, "office.TWK - Tarnwick", "office.TWK - Tarnwick", 0, "110,"}));
  EXPECT_EQ(m.SaveSucceeded, 1);
  EXPECT_EQ(m.DocumentName, "office.TWK");
  EXPECT_EQ(m.DisplayName, "office.TWK");
  EXPECT_EQ(f.ReadFile("office.TWK"), "110,\r\n\r\n1.71\r\n");

  m.Data().SetFlowControl->UserSelect(2);
  EXPECT_EQ(m.Caption(), "office.TWK(変更) - Tarnwick");
  // Save after Save As writes to the same file without a dialog.
  m.Save1->UserClick();
  EXPECT_EQ(f.dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(f.ReadFile("office.TWK"), "110,1B2,\r\n\r\n1.71\r\n");
  EXPECT_EQ(m.Caption(), "office.TWK - Tarnwick");

  // New on an unchanged document asks nothing.
  m.New1->UserClick();
  EXPECT_TRUE(f.dialogs.Boxes().empty());
  EXPECT_EQ(StateOf(f), (DocumentState{"", "(無題) - Tarnwick", "(無題) - Tarnwick", 0, ""}));
  EXPECT_EQ(m.DisplayName, "(無題)");

  // Open names the document after the file and holds its settings.
  f.dialogs.ChooseNext(office);
  m.SpeedButtonOpen->UserClick();
  EXPECT_EQ(StateOf(f), (DocumentState{office, "office.TWK - Tarnwick", "office.TWK - Tarnwick", 0,
                                       "110,1B2,"}));
  m.Data().DSubAddress->UserClick();
  EXPECT_EQ(m.Caption(), "office.TWK(変更) - Tarnwick");
}

TEST(DocumentCommands, MenuAndToolBarReachTheCommands) {
  struct Case {
    const char* name;
    std::function<bool(app::TFormSetDA128&)> click;
    bool savePrompt;  // the document was changed, so New and Open ask first
    bool saveDialog;
  };
  const Case cases[] = {
      {"tool bar New", [](auto& m) { return m.SpeedButtonNew->UserClick(); }, true, false},
      {"menu New", [](auto& m) { return m.New1->UserClick(); }, true, false},
      {"tool bar Open", [](auto& m) { return m.SpeedButtonOpen->UserClick(); }, true, false},
      {"menu Open", [](auto& m) { return m.Open1->UserClick(); }, true, false},
      {"tool bar Save", [](auto& m) { return m.SpeedButtonSave->UserClick(); }, false, true},
      {"menu Save", [](auto& m) { return m.Save1->UserClick(); }, false, true},
      {"menu Save As", [](auto& m) { return m.SaveAs1->UserClick(); }, false, true},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    StartChanged(f);
    f.dialogs.AnswerNext(MsgResult::kNo);
    ASSERT_TRUE(c.click(f.Main())) << c.name;
    EXPECT_EQ(f.dialogs.Boxes().size(), c.savePrompt ? 1u : 0u) << c.name;
    if (c.saveDialog) {
      ASSERT_EQ(f.dialogs.FileRequests().size(), 1u) << c.name;
      EXPECT_TRUE(f.dialogs.FileRequests()[0].save) << c.name;
    }
  }
  ProgramFixture f;
  f.Start();
  const std::pair<toolkit::MenuItem*, const char*> keys[] = {
      {f.Main().New1, "Ctrl+N"},
      {f.Main().Open1, "Ctrl+O"},
      {f.Main().Save1, "Ctrl+S"},
      {f.Main().Exit1, "Ctrl+Q"},
  };
  for (const auto& [item, key] : keys)
    EXPECT_EQ(item->ShortCut(), key) << item->Name();
}

TEST(DocumentCommands, TheSaveChangesPrompt) {
  ProgramFixture f;
  StartChanged(f);
  f.Main().New1->UserClick();  // no answer scripted: Escape, which is Cancel
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  const auto& box = f.dialogs.Boxes()[0];
  EXPECT_EQ(box.text, "(無題) は更新されています。保存しますか?");
  EXPECT_EQ(box.caption, "確認");
  EXPECT_EQ(box.icon, MsgIcon::kQuestion);
  EXPECT_EQ(box.buttons, MsgButtons::kYesNoCancel);
  EXPECT_EQ(f.Main().Caption(), "(無題)(変更) - Tarnwick") << "Cancel changes nothing";

  f.dialogs.ChooseNext(f.Dir() + "named.TWK");
  f.Main().SaveAs1->UserClick();
  f.Main().Data().EchoBack->UserClick();
  f.dialogs.Forget();
  f.Main().Open1->UserClick();
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "named.TWK は更新されています。保存しますか?");
}

TEST(DocumentCommands, NewOnAChangedDocument) {
  struct Case {
    const char* name;
    MsgResult answer;
    std::optional<std::string> saveAs;  // the Save As dialog's answer, when it is shown
    bool becomesNew;
    bool fileWritten;
  };
  const Case cases[] = {
      {"Cancel: nothing changes", MsgResult::kCancel, std::nullopt, false, false},
      {"Yes, Save As cancelled: nothing changes", MsgResult::kYes, std::nullopt, false, false},
      {"Yes, saved: then new", MsgResult::kYes, "kept.TWK", true, true},
      {"No: the edits are dropped", MsgResult::kNo, std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    StartChanged(f);
    const DocumentState before = StateOf(f);
    f.dialogs.AnswerNext(c.answer);
    f.dialogs.ChooseNext(c.saveAs ? std::optional(f.Dir() + *c.saveAs) : std::nullopt);
    f.Main().SpeedButtonNew->UserClick();
    if (c.becomesNew) {
      EXPECT_EQ(StateOf(f), (DocumentState{"", "(無題) - Tarnwick", "(無題) - Tarnwick", 0, ""}))
          << c.name;
    } else {
      EXPECT_EQ(StateOf(f), before) << c.name;
    }
    EXPECT_EQ(std::filesystem::exists(f.folder / "kept.TWK"), c.fileWritten) << c.name;
  }
}

TEST(DocumentCommands, OpenOnAChangedDocument) {
  struct Case {
    const char* name;
    MsgResult answer;
    std::optional<std::string> saveAs;
    bool openChosen;
  };
  const Case cases[] = {
      {"Cancel: no open dialog", MsgResult::kCancel, std::nullopt, true},
      {"Yes, Save As cancelled: the edits are kept, nothing opens", MsgResult::kYes, std::nullopt,
       true},
      {"Yes, saved, then opened", MsgResult::kYes, "kept.TWK", true},
      {"No, open dialog cancelled: the edits stay", MsgResult::kNo, std::nullopt, false},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    StartChanged(f);
    const DocumentState before = StateOf(f);
    f.dialogs.AnswerNext(c.answer);
    if (c.answer == MsgResult::kYes) {
      f.dialogs.ChooseNext(c.saveAs ? std::optional(f.Dir() + *c.saveAs) : std::nullopt);
    }
    if (c.openChosen) f.dialogs.ChooseNext(TestData("office_lf.TWK"));
    f.Main().SpeedButtonOpen->UserClick();
    const bool saved = c.answer != MsgResult::kYes || c.saveAs;
    const bool opened = c.answer != MsgResult::kCancel && c.openChosen && saved;
    if (opened) {
      EXPECT_EQ(StateOf(f).path, TestData("office_lf.TWK")) << c.name;
      EXPECT_EQ(StateOf(f).caption, "office_lf.TWK - Tarnwick") << c.name;
      EXPECT_EQ(StateOf(f).changed, 0) << c.name;
      EXPECT_EQ(f.Main().Data().SetDDialinNumber->Text(), "ﾀﾞｲﾔﾙ123") << c.name;
    } else {
      EXPECT_EQ(StateOf(f), before) << c.name;
    }
    if (c.saveAs) {
      EXPECT_EQ(f.ReadFile(*c.saveAs), "110,\r\n\r\n1.71\r\n") << c.name;
    }
  }
}

// Opening reads and checks the whole file first; when it cannot be read or a
// value does not convert, the document stays exactly as it was.
TEST(DocumentCommands, AFailedOpenChangesNothing) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"a file that does not exist", "nothing.TWK", ""},
      {"a value that does not convert half-way", TestData("half_broken.TWK"),
       "'x' は整数ではありません"},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    f.Start();
    // A named, changed document with some settings.
    f.dialogs.ChooseNext(f.Dir() + "mine.TWK");
    f.Main().Data().SetDResourceBOD->UserSelect(0);
    f.Main().SaveAs1->UserClick();
    f.Main().Data().AutoBACP->UserClick();
    const DocumentState before = StateOf(f);
    f.dialogs.Forget();

    const std::string path = c.file.find('/') == std::string::npos ? f.Dir() + c.file : c.file;
    f.dialogs.AnswerNext(MsgResult::kNo);  // keep the edits out of the file
    f.dialogs.ChooseNext(path);
    f.Main().Open1->UserClick();
    ASSERT_EQ(f.dialogs.Boxes().size(), 2u) << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[1].text,
              c.message.empty() ? "ﾌｧｲﾙ " + path + " は開けません" : c.message)
        << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[1].caption, "mine.TWK(変更) - Tarnwick") << c.name;
    EXPECT_EQ(StateOf(f), before) << c.name;
    // The next Save goes where it went before.
    f.Main().Save1->UserClick();
    EXPECT_EQ(f.ReadFile("mine.TWK"), "510,530,\r\n\r\n1.71\r\n") << c.name;
  }
}

TEST(DocumentCommands, TheFileDialogs) {
  ProgramFixture f;
  f.Start();
  auto& m = f.Main();
  // The export shares the save dialog and sets its own values.
  m.SaveDialogFile.Settings().filter = "AT ｺﾏﾝﾄﾞ|*.AT";
  m.SaveDialogFile.Settings().defaultExt = "AT";
  m.SaveAs1->UserClick();
  m.Open1->UserClick();
  f.dialogs.ChooseNext(TestData("office_lf.TWK"));
  m.Open1->UserClick();
  m.Open1->UserClick();
  const auto& requests = f.dialogs.FileRequests();
  ASSERT_EQ(requests.size(), 4u);
  const auto& save = requests[0];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.filter, "Tarnwick (*.TWK)|*.TWK|すべてのファイル (*)|*");
  EXPECT_EQ(save.title, "") << "the dialog's own";
  EXPECT_EQ(save.defaultExt, "TWK");
  EXPECT_EQ(save.fileName, "*.TWK");
  EXPECT_EQ(save.initialDir, f.Dir());
  EXPECT_TRUE(save.overwritePrompt);
  EXPECT_TRUE(save.hideReadOnly);
  const auto& open = requests[1];
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.filter, "Tarnwick|*.TWK|すべてのファイル (*)|*");
  EXPECT_EQ(open.title, "");
  EXPECT_EQ(open.defaultExt, "TWK");
  EXPECT_EQ(open.fileName, "*.TWK");
  EXPECT_EQ(open.initialDir, f.Dir());
  EXPECT_TRUE(open.hideReadOnly);
  EXPECT_EQ(requests[3].fileName, TestData("office_lf.TWK")) << "the last file chosen";
  EXPECT_EQ(m.SaveSucceeded, 0) << "the cancelled Save As";
}

TEST(DocumentCommands, AFailedSaveLeavesTheDocumentAsItWas) {
  struct Case {
    const char* name;
    const char* target;  // relative to the program's folder
    const char* text;    // typed into the dial-in number
    std::string message;
  };
  const Case cases[] = {
      {"a folder that cannot be written", "missing/new.TWK", "03", "create"},
      {"a character the file cannot hold", "new.TWK", "03😀",
       "[データ通信の設定 2ページ / ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)] の文字 '😀' (U+1F600) "
       "はファイルの文字コード (Shift-JIS) で表せないため保存できません"},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    f.Start();
    f.Main().Data().DDialinNumber->UserClick();
    f.Main().Data().SetDDialinNumber->UserType(c.text);
    const DocumentState before = StateOf(f);
    const std::string target = f.Dir() + c.target;
    f.dialogs.ChooseNext(target);
    f.Main().SaveAs1->UserClick();
    ASSERT_EQ(f.dialogs.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[0].text,
              c.message == "create" ? "ﾌｧｲﾙ " + target + " を作成できません" : c.message)
        << c.name;
    EXPECT_EQ(StateOf(f), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
    // The folder holds no half-written temporary file either.
    for (const auto& entry : std::filesystem::directory_iterator(f.folder))
      EXPECT_EQ(entry.path().extension(), "") << c.name << ": " << entry.path();
  }
}

TEST(Closing, AChangedDocumentAsksFirst) {
  struct Case {
    const char* name;
    MsgResult answer;
    std::optional<std::string> saveAs;
    bool ends;
  };
  const Case cases[] = {
      {"Cancel: the window stays", MsgResult::kCancel, std::nullopt, false},
      {"Yes, Save As cancelled: the window stays", MsgResult::kYes, std::nullopt, false},
      {"Yes, saved: the program ends", MsgResult::kYes, "last.TWK", true},
      {"No: the program ends without saving", MsgResult::kNo, std::nullopt, true},
  };
  for (const auto& c : cases) {
    ProgramFixture f;
    StartChanged(f);
    const DocumentState before = StateOf(f);
    f.dialogs.AnswerNext(c.answer);
    f.dialogs.ChooseNext(c.saveAs ? std::optional(f.Dir() + *c.saveAs) : std::nullopt);
    f.Main().Exit1->UserClick();
    ASSERT_EQ(f.dialogs.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[0].text, "(無題) は更新されています。保存しますか?") << c.name;
    EXPECT_EQ(f.program->App().Terminated(), c.ends) << c.name;
    EXPECT_EQ(std::filesystem::exists(f.PositionFile()), c.ends)
        << c.name << ": the position is written only when the window closes";
    if (c.saveAs) {
      EXPECT_EQ(f.ReadFile(*c.saveAs), "110,\r\n\r\n1.71\r\n") << c.name;
    } else if (!c.ends) {
      EXPECT_EQ(StateOf(f), before) << c.name;
    }
  }
}

TEST(Closing, ASaveThatFailsKeepsTheWindowOpen) {
  ProgramFixture f;
  StartChanged(f);
  const std::string target = f.Dir() + "gone/doc.TWK";
  f.dialogs.AnswerNext(MsgResult::kYes);
  f.dialogs.ChooseNext(target);
  const auto action = f.Main().Close();
  EXPECT_EQ(action, toolkit::CloseAction::kNone);
  EXPECT_FALSE(f.program->App().Terminated());
  ASSERT_EQ(f.dialogs.Boxes().size(), 2u);
  EXPECT_EQ(f.dialogs.Boxes()[1].text, "ﾌｧｲﾙ " + target + " を作成できません");
  EXPECT_FALSE(std::filesystem::exists(f.PositionFile()));
  EXPECT_EQ(f.Main().SettingsChanged, 1);
}

TEST(DocumentName, IsThePartAfterTheLastSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/office.TWK", "office.TWK"},
      {"/a/b.c/d", "d"},
      {"/office", "office"},
      {"", "(無題)"},
  };
  ProgramFixture f;
  f.Start();
  f.ExpectDocumentNames(cases);
}

TEST(DocumentCommands, YesWithoutASuccessfulSaveStopsTheCommandThatAsked) {
  struct Case {
    const char* name;
    std::optional<std::string> saveAs;  // nothing: the Save As dialog is cancelled
  };
  const Case cases[] = {{"Save As cancelled", std::nullopt}, {"saving fails", "gone/doc.TWK"}};
  for (const auto& c : cases) {
    for (const bool open : {true, false}) {
      ProgramFixture f;
      StartChanged(f);
      f.WriteFile("other.TWK", "\r\n\r\n1.71\r\n");
      const DocumentState before = StateOf(f);
      f.dialogs.AnswerNext(MsgResult::kYes);
      f.dialogs.ChooseNext(c.saveAs ? std::optional(f.Dir() + *c.saveAs) : std::nullopt);
      // Were the command to go on, this is the file it would open.
      f.dialogs.ChooseNext(f.Dir() + "other.TWK");
      (open ? f.Main().Open1 : f.Main().New1)->UserClick();
      EXPECT_EQ(StateOf(f), before) << c.name << (open ? ", Open" : ", New");
    }
  }
}
