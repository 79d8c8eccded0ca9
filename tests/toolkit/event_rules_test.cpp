#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/toolkit.h"

using namespace tarnwick::toolkit;

namespace {

// A form with one control of each kind inside a group box, counting handler runs.
struct Fixture {
  ScriptedDialogs dialogs;
  ManualDispatcher dispatcher;
  Application app{dialogs, dispatcher};
  Form form{app, "Form"};
  GroupBox& group = form.Add<GroupBox>("Group", "group");
  CheckBox& check = group.Add<CheckBox>("Check", "check");
  RadioGroup& radio = group.Add<RadioGroup>("Radio", "radio", std::vector<std::string>{"a", "b"});
  ComboBox& combo = group.Add<ComboBox>("Combo", std::vector<std::string>{"x", "y"});
  Edit& edit = group.Add<Edit>("Edit");
  UpDown& updown = group.Add<UpDown>("UD");
  Button& button = group.Add<Button>("Button", "OK");
  std::vector<std::string> calls;

  Fixture() {
    check.OnClick = [this] { calls.push_back("check"); };
    radio.OnClick = [this] { calls.push_back("radio"); };
    combo.OnChange = [this] { calls.push_back("combo"); };
    edit.OnChange = [this] { calls.push_back("edit"); };
    edit.OnExit = [this] { calls.push_back("exit"); };
    updown.OnChanging = [this](bool&) {
      calls.push_back("changing@" + std::to_string(updown.Position()));
    };
    updown.OnClick = [this](UpDownButton) {
      calls.push_back("click@" + std::to_string(updown.Position()));
    };
    button.OnClick = [this] { calls.push_back("button"); };
    radio.SetItemIndex(0);
    edit.SetText("old");
    updown.SetRange(1, 3);
    updown.SetPosition(1);
    calls.clear();
  }
};

struct Case {
  const char* name;
  std::function<void(Fixture&)> act;
  std::vector<std::string> expectedCalls;
};

}  // namespace

TEST(EventRules, CodeChangesAndUserInput) {
  const std::vector<Case> cases = {
      {"check box set from code to a new value",
       [](Fixture& f) { f.check.SetChecked(true); },
       {"check"}},
      {"check box set from code to its value", [](Fixture& f) { f.check.SetChecked(false); }, {}},
      {"check box clicked", [](Fixture& f) { f.check.UserClick(); }, {"check"}},
      {"radio group set from code to another item",
       [](Fixture& f) { f.radio.SetItemIndex(1); },
       {"radio"}},
      {"radio group set from code to its item", [](Fixture& f) { f.radio.SetItemIndex(0); }, {}},
      {"radio group: user picks another item",
       [](Fixture& f) { f.radio.UserSelect(1); },
       {"radio"}},
      {"radio group: user picks the chosen item", [](Fixture& f) { f.radio.UserSelect(0); }, {}},
      {"drop-down list set from code runs nothing",
       [](Fixture& f) { f.combo.SetItemIndex(1); },
       {}},
      {"drop-down list: user choice", [](Fixture& f) { f.combo.UserSelect(1); }, {"combo"}},
      {"drop-down list: user chooses the same item again",
       [](Fixture& f) {
         f.combo.SetItemIndex(1);
         f.combo.UserSelect(1);
       },
       {"combo"}},
      {"edit set from code to a new text", [](Fixture& f) { f.edit.SetText("new"); }, {"edit"}},
      {"edit set from code to its text", [](Fixture& f) { f.edit.SetText("old"); }, {}},
      {"edit typed into", [](Fixture& f) { f.edit.UserType("olde"); }, {"edit"}},
      {"edit left", [](Fixture& f) { f.edit.UserLeave(); }, {"exit"}},
      {"up-down set from code runs nothing", [](Fixture& f) { f.updown.SetPosition(2); }, {}},
      {"up-down arrow: changing, then move, then click",
       [](Fixture& f) { f.updown.UserArrowUp(); },
       {"changing@1", "click@2"}},
      {"up-down arrow stops at its maximum",
       [](Fixture& f) {
         f.updown.SetPosition(3);
         f.updown.UserArrowUp();
       },
       {"changing@3", "click@3"}},
      {"button clicked", [](Fixture& f) { f.button.UserClick(); }, {"button"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    c.act(f);
    EXPECT_EQ(f.calls, c.expectedCalls) << c.name;
  }
}

TEST(EventRules, DisabledControlGroupOrFormRefusesUserInput) {
  const std::vector<std::pair<const char*, std::function<void(Fixture&)>>> disablers = {
      {"control",
       [](Fixture& f) {
         for (auto& child : f.group.Children())
           child->SetEnabled(false);
       }},
      {"group", [](Fixture& f) { f.group.SetEnabled(false); }},
      {"form", [](Fixture& f) { f.form.SetEnabled(false); }},
  };
  for (const auto& [what, disable] : disablers) {
    Fixture f;
    disable(f);
    EXPECT_FALSE(f.check.UserClick()) << what;
    EXPECT_FALSE(f.radio.UserSelect(1)) << what;
    EXPECT_FALSE(f.combo.UserSelect(1)) << what;
    EXPECT_FALSE(f.edit.UserType("typed")) << what;
    EXPECT_FALSE(f.edit.UserLeave()) << what;
    EXPECT_FALSE(f.updown.UserArrowUp()) << what;
    EXPECT_FALSE(f.button.UserClick()) << what;
    EXPECT_TRUE(f.calls.empty()) << what;
    EXPECT_FALSE(f.check.Checked()) << what;
    EXPECT_EQ(f.edit.Text(), "old") << what;
    // Code still works on a disabled control.
    f.check.SetChecked(true);
    EXPECT_EQ(f.calls, std::vector<std::string>{"check"}) << what;
  }
  Fixture f;
  f.group.SetEnabled(false);
  EXPECT_TRUE(f.check.Enabled()) << "children keep their own flag";
}

TEST(EventRules, MaxLengthBoundsTypingOnly) {
  Fixture f;
  f.edit.SetMaxLength(3);
  f.edit.SetText("a longer text from a file");
  EXPECT_EQ(f.edit.Text(), "a longer text from a file");
  f.edit.UserType("a longer text from a fil");
  EXPECT_EQ(f.edit.Text(), "a longer text from a fil") << "shortening a long text is allowed";
  f.edit.SetText("");
  f.edit.UserType("ｱｲｳｴ");
  EXPECT_EQ(f.edit.Text(), "ｱｲｳ") << "characters, not bytes";
  f.edit.SetRefuse(Refuse::kControlChars);
  f.edit.SetText("");
  f.edit.UserType("A\rT");
  EXPECT_EQ(f.edit.Text(), "AT");
}

TEST(EventRules, ExceptionEscapingAHandlerShowsTheErrorBox) {
  Fixture f;
  f.app.SetTitle("(無題) - Tarnwick");
  f.button.OnClick = [] { throw EConvertError("x"); };
  f.button.UserClick();
  ASSERT_EQ(f.dialogs.Boxes().size(), 1u);
  EXPECT_EQ(f.dialogs.Boxes()[0].text, "'x' は整数ではありません");
  EXPECT_EQ(f.dialogs.Boxes()[0].caption, "(無題) - Tarnwick");
  EXPECT_EQ(f.dialogs.Boxes()[0].buttons, MsgButtons::kOk);
}

TEST(EventRules, DisabledFormIgnoresCloseRequests) {
  Fixture f;
  Form dialog{f.app, "Dialog"};
  dialog.Show();
  dialog.SetEnabled(false);
  EXPECT_EQ(dialog.Close(), CloseAction::kNone);
  EXPECT_TRUE(dialog.Visible());
  dialog.SetEnabled(true);
  EXPECT_EQ(dialog.Close(), CloseAction::kHide);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(f.form.Close(), CloseAction::kFree);
  EXPECT_TRUE(f.app.Terminated());
}
