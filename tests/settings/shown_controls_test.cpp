// The catalogue rows name every control that holds a setting, with the caption
// the user finds it by and its factory value: the window's titles and
// tarnwick-cli show rely on them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analog_edits.h"
#include "analog_pages_fixture.h"
#include "data_pages_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using settings::CatalogueRow;
using settings::ShownControl;

namespace {

// Only check boxes, radio groups, drop-down lists and edits hold a value. Other controls are
// walked through for their children only.
bool HoldsAValue(const toolkit::Control& c) {
  return dynamic_cast<const toolkit::CheckBox*>(&c) ||
         dynamic_cast<const toolkit::RadioGroup*>(&c) ||
         dynamic_cast<const toolkit::ComboBox*>(&c) || dynamic_cast<const toolkit::Edit*>(&c);
}

// Collects each row's shown controls under the control's name. A name shown by two rows has two
// entries; an unshown one has no key.
std::map<std::string, std::vector<const ShownControl*>> ShownByName(
    const std::vector<CatalogueRow>& rows) {
  std::map<std::string, std::vector<const ShownControl*>> controls;
  for (const auto& row : rows) {
    for (const auto& shown : row.shown)
      controls[shown.control->Name()].push_back(&shown);
  }
  return controls;
}

// Recurses through c and its children, counting each value-holding control in seen. For each one
// it expects exactly one shown entry, with a caption.
void ExpectEachValueShownOnce(const toolkit::Control& c,
                              std::map<std::string, std::vector<const ShownControl*>>& controls,
                              int& seen) {
  if (HoldsAValue(c)) {
    ++seen;
    // operator[] inserts an empty vector for an unshown control. The size assertion then fails,
    // and the map gains a key.
    const auto& shown = controls[c.Name()];
    // A failed ASSERT leaves only this call, so the failing control's children go unchecked.
    ASSERT_EQ(shown.size(), 1u) << c.Name() << " is shown by " << shown.size() << " rows";
    EXPECT_FALSE(shown[0]->caption.empty()) << c.Name();
  }
  for (const auto& child : c.Children())
    ExpectEachValueShownOnce(*child, controls, seen);
}

// Lists, in row order, the names of shown controls whose value text is not their factory text. It
// is empty when all are back at factory.
std::vector<std::string> AwayFromFactory(const std::vector<CatalogueRow>& rows) {
  std::vector<std::string> away;
  for (const auto& row : rows) {
    for (const auto& shown : row.shown) {
      if (shown.control->ValueText() != shown.factoryText) away.push_back(shown.control->Name());
    }
  }
  return away;
}

}  // namespace

TEST(ShownControls, EveryControlHoldingAValueIsShownByExactlyOneRow) {
  DataPagesFixture data;
  AnalogPagesFixture analog;
  const struct {
    const char* half;
    const toolkit::Control& form;
    const std::vector<CatalogueRow>& rows;
  } halves[] = {
      {"data", data.form, data.data.Rows()},
      {"analog", analog.form, analog.analog.Rows()},
  };
  for (const auto& half : halves) {
    auto controls = ShownByName(half.rows);
    int seen = 0;
    ExpectEachValueShownOnce(half.form, controls, seen);
    // Keys and walked controls match one to one only when no row shows a control that holds no
    // value or lies outside this form.
    EXPECT_EQ(controls.size(), static_cast<size_t>(seen))
        << half.half << ": a row shows a control that holds no value";
  }
}

TEST(ShownControls, CaptionsSayWhichPortRowOrListTheControlBelongsTo) {
  DataPagesFixture data;
  AnalogPagesFixture analog;
  const auto dataShown = ShownByName(data.data.Rows());
  const auto analogShown = ShownByName(analog.analog.Rows());
  const struct {
    const std::map<std::string, std::vector<const ShownControl*>>& controls;
    const char* control;
    const char* caption;
  } cases[] = {
      {dataShown, "SetFlowControl", "ﾌﾛｰ制御方式の設定"},
      {dataShown, "SetDDialinNumber", "ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)"},
      {dataShown, "SetDLineNumber4", "登録番号4"},
      {dataShown, "SetNonCommTimer", "無通信監視ﾀｲﾏｰの設定"},
      {dataShown, "SetBAPCallBack", "ｺｰﾙﾊﾞｯｸ要求"},
      {analogShown, "SetPortHW2", "ﾎﾟｰﾄ接続機器の設定 (ｱﾅﾛｸﾞﾎﾟｰﾄ２)"},
      {analogShown, "SetDialSendTime1",
       "ﾀﾞｲﾔﾙ終了から発信までの待ち時間の設定 (工場出荷時 5秒) (ｱﾅﾛｸﾞﾎﾟｰﾄ１)"},
      {analogShown, "SetASubAddress2_1", "ﾀﾞｲﾔﾙｲﾝ番号2の登録 ﾎﾟｰﾄ1のｻﾌﾞｱﾄﾞﾚｽ"},
      {analogShown, "ASubAddress0_2", "ｸﾞﾛｰﾊﾞﾙ着信のｻﾌﾞｱﾄﾞﾚｽ ﾎﾟｰﾄ2のｻﾌﾞｱﾄﾞﾚｽ"},
      {analogShown, "BusyReceived1_2", "話中着信をしない (ﾎﾟｰﾄ2)"},
      {analogShown, "SetForwardNumber1", "ﾀﾞｲﾔﾙｲﾝ番号1"},
      {analogShown, "SetDiscernmentSubAdr7_1", "登録サブアドレス 7 (ﾎﾟｰﾄ1)"},
      {analogShown, "SetDiscernmentAction3_2", "登録番号 3 アナログポート 2"},
  };
  for (const auto& c : cases) {
    const auto found = c.controls.find(c.control);
    ASSERT_NE(found, c.controls.end()) << c.control;
    // The first entry stands for the control, since the test above requires exactly one.
    EXPECT_EQ(found->second.front()->caption, c.caption) << c.control;
  }
}

TEST(ShownControls, FactoryTextsAreWhatTheFactoryDefaultsBringBack) {
  AnalogPagesFixture analog;
  // More than 100 controls must end away from factory, so the reset that follows is tested across
  // most of the analog rows.
  ChangeEveryAnalogSetting(analog.analog);
  EXPECT_GT(AwayFromFactory(analog.analog.Rows()).size(), 100u);
  analog.analog.LoadFactoryDefaults();
  EXPECT_EQ(AwayFromFactory(analog.analog.Rows()), std::vector<std::string>{});

  DataPagesFixture data;
  data.data.EchoBack->UserClick();
  data.data.SetFlowControl->UserSelect(2);
  // Checking NonCommTimer enables its edit, so the arrow can move it from 1 to 2. The box and the
  // edit then both appear, in the rows' order.
  data.data.NonCommTimer->UserClick();
  data.data.NonCommTimerUD->UserArrowUp();
  data.data.SetBAPCallBack->UserSelect(1);
  EXPECT_EQ(AwayFromFactory(data.data.Rows()),
            (std::vector<std::string>{"EchoBack", "SetFlowControl", "NonCommTimer",
                                      "SetNonCommTimer", "SetBAPCallBack"}));
  data.data.LoadFactoryDefaults();
  EXPECT_EQ(AwayFromFactory(data.data.Rows()), std::vector<std::string>{});
}
