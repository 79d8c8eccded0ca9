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
using settings::SettingPart;

namespace {

// The four kinds of control that hold a setting value. Any other control is walked only for its
// children.
bool HoldsAValue(const toolkit::Control& c) {
  return dynamic_cast<const toolkit::CheckBox*>(&c) ||
         dynamic_cast<const toolkit::RadioGroup*>(&c) ||
         dynamic_cast<const toolkit::ComboBox*>(&c) || dynamic_cast<const toolkit::Edit*>(&c);
}

// Groups the parts of all rows by control name. A control named by two parts gets two entries; one
// named by none gets no key.
std::map<std::string, std::vector<const SettingPart*>> PartsByName(
    const std::vector<CatalogueRow>& rows) {
  std::map<std::string, std::vector<const SettingPart*>> parts;
  for (const auto& row : rows) {
    for (const auto& part : row.parts)
      parts[part.control->Name()].push_back(&part);
  }
  return parts;
}

// Walks the control tree depth first from c. It counts each value-holding control in seen and
// expects exactly one part with a non-empty caption for it.
void ExpectEachValueShownOnce(const toolkit::Control& c,
                              std::map<std::string, std::vector<const SettingPart*>>& parts,
                              int& seen) {
  if (HoldsAValue(c)) {
    ++seen;
    // operator[] adds an empty entry for a control no part names, so the size check fails and the
    // map gains that key.
    const auto& shown = parts[c.Name()];
    // ASSERT returns only from this call, so the children of a failing control are not walked.
    ASSERT_EQ(shown.size(), 1u) << c.Name() << " is shown by " << shown.size() << " parts";
    EXPECT_FALSE(shown[0]->caption.empty()) << c.Name();
  }
  for (const auto& child : c.Children())
    ExpectEachValueShownOnce(*child, parts, seen);
}

// Names, in row and part order, every part whose control's value text differs from its factory
// text.
std::vector<std::string> PartsAwayFromFactory(const std::vector<CatalogueRow>& rows) {
  std::vector<std::string> away;
  for (const auto& row : rows) {
    for (const auto& part : row.parts) {
      if (part.control->ValueText() != part.factoryText) away.push_back(part.control->Name());
    }
  }
  return away;
}

}  // namespace

TEST(SettingParts, EveryControlHoldingAValueIsShownByExactlyOneRow) {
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
    auto parts = PartsByName(half.rows);
    int seen = 0;
    ExpectEachValueShownOnce(half.form, parts, seen);
    // Every walked value-holding control has one key. Any further key comes from a part naming a
    // control that holds no value or is not on this form.
    EXPECT_EQ(parts.size(), static_cast<size_t>(seen))
        << half.half << ": a row shows a control that holds no value";
  }
}

TEST(SettingParts, CaptionsSayWhichPortRowOrListTheControlBelongsTo) {
  DataPagesFixture data;
  AnalogPagesFixture analog;
  const auto data_parts = PartsByName(data.data.Rows());
  const auto analog_parts = PartsByName(analog.analog.Rows());
  const struct {
    const std::map<std::string, std::vector<const SettingPart*>>& parts;
    const char* control;
    const char* caption;
  } cases[] = {
      {data_parts, "SetFlowControl", "ﾌﾛｰ制御方式の設定"},
      {data_parts, "SetDDialinNumber", "ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)"},
      {data_parts, "SetDLineNumber4", "登録番号4"},
      {data_parts, "SetNonCommTimer", "無通信監視ﾀｲﾏｰの設定"},
      {data_parts, "SetBAPCallBack", "ｺｰﾙﾊﾞｯｸ要求"},
      {analog_parts, "SetPortHW2", "ﾎﾟｰﾄ接続機器の設定 (ｱﾅﾛｸﾞﾎﾟｰﾄ２)"},
      {analog_parts, "SetDialSendTime1",
       "ﾀﾞｲﾔﾙ終了から発信までの待ち時間の設定 (工場出荷時 5秒) (ｱﾅﾛｸﾞﾎﾟｰﾄ１)"},
      {analog_parts, "SetASubAddress2_1", "ﾀﾞｲﾔﾙｲﾝ番号2の登録 ﾎﾟｰﾄ1のｻﾌﾞｱﾄﾞﾚｽ"},
      {analog_parts, "ASubAddress0_2", "ｸﾞﾛｰﾊﾞﾙ着信のｻﾌﾞｱﾄﾞﾚｽ ﾎﾟｰﾄ2のｻﾌﾞｱﾄﾞﾚｽ"},
      {analog_parts, "BusyReceived1_2", "話中着信をしない (ﾎﾟｰﾄ2)"},
      {analog_parts, "SetForwardNumber1", "ﾀﾞｲﾔﾙｲﾝ番号1"},
      {analog_parts, "SetDiscernmentSubAdr7_1", "登録サブアドレス 7 (ﾎﾟｰﾄ1)"},
      {analog_parts, "SetDiscernmentAction3_2", "登録番号 3 アナログポート 2"},
  };
  for (const auto& c : cases) {
    const auto found = c.parts.find(c.control);
    ASSERT_NE(found, c.parts.end()) << c.control;
    // Only the first part is read; that it is the only one is checked by the test above.
    EXPECT_EQ(found->second.front()->caption, c.caption) << c.control;
  }
}

TEST(SettingParts, FactoryTextsAreWhatTheFactoryDefaultsBringBack) {
  AnalogPagesFixture analog;
  // More than 100 parts must end off factory, so the reset below is checked across most of the
  // analog rows.
  ChangeEveryAnalogSetting(analog.analog);
  EXPECT_GT(PartsAwayFromFactory(analog.analog.Rows()).size(), 100u);
  analog.analog.LoadFactoryDefaults();
  EXPECT_EQ(PartsAwayFromFactory(analog.analog.Rows()), std::vector<std::string>{});

  DataPagesFixture data;
  data.data.EchoBack->UserClick();
  data.data.SetFlowControl->UserSelect(2);
  // The check box and the timer edit both count, because the arrow moves the edit from 1 to 2. The
  // expected names follow the rows' order.
  data.data.NonCommTimer->UserClick();
  data.data.NonCommTimerUD->UserArrowUp();
  data.data.SetBAPCallBack->UserSelect(1);
  EXPECT_EQ(PartsAwayFromFactory(data.data.Rows()),
            (std::vector<std::string>{"EchoBack", "SetFlowControl", "NonCommTimer",
                                      "SetNonCommTimer", "SetBAPCallBack"}));
  data.data.LoadFactoryDefaults();
  EXPECT_EQ(PartsAwayFromFactory(data.data.Rows()), std::vector<std::string>{});
}
