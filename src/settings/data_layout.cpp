// The controls of the five data pages, built holding their factory values and
// their initial enabled states and colours, so that applying the factory
// defaults at start-up changes nothing and marks nothing.
#include "settings/data_pages.h"

namespace tarnwick::settings {

using namespace toolkit;

namespace {

using Items = std::vector<std::string>;

// A drop-down list with its caption above it; the label carries the list's hint.
ComboBox& LabelledList(Control& parent, Label*& label, const std::string& name,
                       const std::string& caption, Items items, const std::string& hint, int left,
                       int top, int width) {
  label = &parent.Add<Label>("Label" + name, caption);
  label->SetBounds(left, top, width, 14);
  label->SetHint(hint);
  ComboBox& list = parent.Add<ComboBox>(name, std::move(items));
  list.SetBounds(left, top + 16, width, 20);
  list.SetHint(hint);
  return list;
}

RadioGroup& Radio(Control& parent, const std::string& name, const std::string& caption, Items items,
                  int index, const std::string& hint, int left, int top, int width) {
  RadioGroup& group = parent.Add<RadioGroup>(name, caption, std::move(items));
  group.SetBounds(left, top, width, 58);
  group.SetItemIndex(index);
  group.SetHint(hint);
  return group;
}

CheckBox& Check(Control& parent, const std::string& name, const std::string& caption, bool checked,
                const std::string& hint, int left, int top, int width) {
  CheckBox& box = parent.Add<CheckBox>(name, caption);
  box.SetBounds(left, top, width, 18);
  box.SetChecked(checked);
  box.SetHint(hint);
  return box;
}

// A number edit that waits for its check box: disabled and grey until then.
Edit& NumberEdit(Control& parent, const std::string& name, int maxLength, bool imeOff,
                 const std::string& hint, int left, int top, int width) {
  Edit& edit = parent.Add<Edit>(name);
  edit.SetBounds(left, top, width, 20);
  edit.SetMaxLength(maxLength);
  edit.SetImeOff(imeOff);
  edit.SetRefuse(Refuse::kControlCharsAndCommas);
  edit.SetHint(hint);
  edit.SetEnabled(false);
  edit.SetColor(Color::kMenu);
  return edit;
}

// Ten numbered check boxes, each with its edit beside it, inside a group box.
void NumberRows(GroupBox& group, const std::string& boxName, const std::string& boxCaption,
                const std::string& editName, bool imeOff, std::array<CheckBox*, 10>& boxes,
                std::array<Edit*, 10>& edits) {
  for (int n = 0; n < 10; ++n) {
    const std::string digit = std::to_string(n);
    const int top = 18 + n * 25;
    boxes[n] = &Check(group, boxName + digit, boxCaption + digit, false, "", 12, top + 1, 90);
    edits[n] = &NumberEdit(group, editName + digit, 51, imeOff, "", 104, top, 400);
  }
}

}  // namespace

void DataPages::BuildPage1(TabSheet& page) {
  EchoBack = &Check(page, "EchoBack", "ｴｺｰﾊﾞｯｸ有り", true, "E", 8, 8, 250);
  PrintReturnCode = &Check(page, "PrintReturnCode", "応答ｺｰﾄﾞの表示", true, "Q", 8, 30, 250);
  SetReturnCodeType = &Radio(page, "SetReturnCodeType", "応答ｺｰﾄﾞ形式",
                             {"数字形式", "単語形式 (工場出荷時)"}, 1, "V", 8, 52, 250);
  SetReturnCodeMode = &LabelledList(
      page, LabelSetReturnCodeMode, "SetReturnCodeMode", "応答ｺｰﾄﾞﾓｰﾄﾞの設定",
      {"基本応答ｺｰﾄﾞ  (工場出荷時)", "拡張応答ｺｰﾄﾞ1", "拡張応答ｺｰﾄﾞ2", "拡張応答ｺｰﾄﾞ3"}, "X", 8,
      120, 250);
  SetReturnCodeMode->SetItemIndex(0);
  SetDTRSignalOff = &LabelledList(
      page, LabelSetDTRSignalOff, "SetDTRSignalOff", "DTR信号ｵﾌによるDA128制御の設定",
      {"何もしない", "ｴｽｹｰﾌﾟﾓｰﾄﾞへ移る", "回線を切断 (工場出荷時)", "回線を切断、Sﾚｼﾞｽﾀを初期化"},
      "&D", 8, 170, 250);
  SetDTRSignalOff->SetItemIndex(2);
  SetCommunicationMode =
      &LabelledList(page, LabelSetCommunicationMode, "SetCommunicationMode", "通信ﾓｰﾄﾞの設定",
                    {"V.110 (工場出荷時)", "V.110/DTR", "HDLC(PPP, ARA)", "HDLC(PPP, ARA)/DTR",
                     "V.110/HDLC(PPP, ARA)/PIAFS 自動切替", "HDLC(無手順) (1.20以降)",
                     "HDLC(無手順)/DTR (1.20以降)"},
                    "&Q", 8, 220, 250);
  SetCommunicationMode->SetItemIndex(0);
  SetFlowControl = &LabelledList(page, LabelSetFlowControl, "SetFlowControl", "ﾌﾛｰ制御方式の設定",
                                 {"なし (工場出荷時)", "XON/XOFF", "RTS/CTS"}, "\\Q", 8, 270, 250);
  SetFlowControl->SetItemIndex(0);

  SetBreakSignal = &Radio(page, "SetBreakSignal", "ﾌﾞﾚｰｸ信号の設定",
                          {"何もしない", "回線を切断 (工場出荷時)"}, 1, "Y", 276, 8, 250);
  SetDCDSignal = &Radio(page, "SetDCDSignal", "DCD信号制御の設定",
                        {"常にｵﾝ", "回線接続中ｵﾝ (工場出荷時)"}, 1, "&C", 276, 74, 250);
  SetShowSpeed = &Radio(page, "SetShowSpeed", "表示速度の設定",
                        {"DTE通信速度", "回線速度 (工場出荷時)"}, 1, "&E", 276, 140, 250);
  SetDSRSignal = &Radio(page, "SetDSRSignal", "DSR信号制御の設定",
                        {"DCD信号と同じ動作をする", "常にｵﾝ (工場出荷時)"}, 1, "&S", 276, 206, 250);
}

void DataPages::BuildPage2(TabSheet& page) {
  SetReceiveMaxLineSpeed = &LabelledList(
      page, LabelSetReceiveMaxLineSpeed, "SetReceiveMaxLineSpeed", "着信時の最高回線速度の設定",
      {"着信しない", "9600bps", "19200bps", "38400bps", "56000bps", "64000bps",
       "128000bps (工場出荷時)", "32000bps (2.20 以降)"},
      "%B", 8, 8, 250);
  SetReceiveMaxLineSpeed->SetItemIndex(6);
  SetSendLineSpeed =
      &LabelledList(page, LabelSetSendLineSpeed, "SetSendLineSpeed", "発信時の回線速度の設定",
                    {"DTE通信速度 (工場出荷時)", "9600bps", "19200bps", "38400bps", "56000bps",
                     "64000bps", "128000bps", "32000bps (2.20 以降)"},
                    "$S", 276, 8, 250);
  SetSendLineSpeed->SetItemIndex(0);

  DDialinNumber =
      &Check(page, "DDialinNumber", "ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)", false, "$C", 8, 52, 250);
  SetDDialinNumber = &NumberEdit(page, "SetDDialinNumber", 31, true, "$C", 8, 72, 250);
  DSubAddress = &Check(page, "DSubAddress", "ｻﾌﾞｱﾄﾞﾚｽの登録 (ﾃﾞｰﾀ通信)", false, "$E", 276, 52, 250);
  SetDSubAddress = &NumberEdit(page, "SetDSubAddress", 19, true, "$E", 276, 72, 250);

  GroupDLineNumber = &page.Add<GroupBox>("GroupDLineNumber", "発信時短縮番号 (回線番号) の登録");
  GroupDLineNumber->SetBounds(8, 104, 518, 272);
  GroupDLineNumber->SetHint("&Z");
  NumberRows(*GroupDLineNumber, "DLineNumber", "登録番号", "SetDLineNumber", true, DLineNumber,
             SetDLineNumber);
}

void DataPages::BuildPage3(TabSheet& page) {
  NonCommTimer = &Check(page, "NonCommTimer", "無通信監視ﾀｲﾏｰの設定", false, "\\T", 8, 8, 250);
  SetNonCommTimer = &NumberEdit(page, "SetNonCommTimer", 3, true, "\\T", 24, 30, 40);
  SetNonCommTimer->SetText("1");
  NonCommTimerUD = &page.Add<UpDown>("NonCommTimerUD");
  NonCommTimerUD->SetBounds(64, 30, 16, 20);
  NonCommTimerUD->SetRange(1, 255);
  NonCommTimerUD->SetPosition(1);
  NonCommTimerUD->SetHint("\\T");
  NonCommTimerUD->SetEnabled(false);
  LabelNonCommTimer = &page.Add<Label>("LabelNonCommTimer", "* 10秒 (1～255)");
  LabelNonCommTimer->SetBounds(86, 33, 150, 14);
  LabelNonCommTimer->SetHint("\\T");
  LabelNonCommTimer->SetEnabled(false);

  SetDSendMyNumber = &LabelledList(
      page, LabelSetDSendMyNumber, "SetDSendMyNumber", "発信者番号通知の設定",
      {"通知しない  (186 で契約者回線番号通知)", "契約者回線番号を通知する (工場出荷時)",
       "ﾀﾞｲﾔﾙｲﾝ番号を通知する", "回線事業者との契約による (2.30 以降)",
       "通知しない  (186 でﾀﾞｲﾔﾙｲﾝ番号通知 2.30以降)"},
      "!B", 276, 8, 250);
  SetDSendMyNumber->SetItemIndex(1);
  DGrovalReceived =
      &Check(page, "DGrovalReceived", "ｸﾞﾛｰﾊﾞﾙ着信をする (ﾃﾞｰﾀ通信)", true, "!E", 8, 62, 250);
  SetCommunicationFormat = &LabelledList(
      page, LabelSetCommunicationFormat, "SetCommunicationFormat", "通信ﾌｫｰﾏｯﾄの設定",
      {"8ﾋﾞｯﾄﾊﾟﾘﾃｨなし  (工場出荷時)", "7ﾋﾞｯﾄ奇数ﾊﾟﾘﾃｨ", "7ﾋﾞｯﾄ偶数ﾊﾟﾘﾃｨ"}, "!F", 276, 56, 250);
  SetCommunicationFormat->SetItemIndex(0);

  AllSignalReceived =
      &Check(page, "AllSignalReceived", "すべての接続相手に着信する", true, "!C", 8, 96, 250);
  GroupDiscernmentReceive = &page.Add<GroupBox>("GroupDiscernmentReceive", "識別着信番号");
  GroupDiscernmentReceive->SetBounds(8, 118, 518, 270);
  GroupDiscernmentReceive->SetHint("!D");
  // Every connection is answered, so the numbers to tell callers apart wait.
  GroupDiscernmentReceive->SetEnabled(false);
  GroupDiscernmentReceive->SetFontColor(Color::kGray);
  NumberRows(*GroupDiscernmentReceive, "DiscernmentReceive", "識別着信", "SetDiscernmentReceive",
             false, DiscernmentReceive, SetDiscernmentReceive);
}

void DataPages::BuildPage4(TabSheet& page) {
  SetAutoMP = &LabelledList(
      page, LabelSetAutoMP, "SetAutoMP", "AutoMP機能の設定 (2.00以降)",
      {"使用しない (工場出荷時)", "「発信時の回線速度の設定」が64000bpsに設定されたときに使用する",
       "「発信時の回線速度の設定」が128000bpsに設定されたときに使用する"},
      "!H", 8, 8, 518);
  SetAutoMP->SetItemIndex(0);

  GroupSetBOD = &page.Add<GroupBox>("GroupSetBOD", "BOD機能の設定 (2.00以降)");
  GroupSetBOD->SetBounds(8, 56, 518, 232);
  SetBODFirstBChannel =
      &Radio(*GroupSetBOD, "SetBODFirstBChannel", "BODでの最初の接続Bﾁｬﾝﾈﾙ数 (2.00以降)",
             {"2ﾁｬﾝﾈﾙ (工場出荷時)", "1ﾁｬﾝﾈﾙ"}, 0, "!I", 12, 20, 300);
  SetBChannelForBOD =
      &LabelledList(*GroupSetBOD, LabelSetBChannelForBOD, "SetBChannelForBOD",
                    "BOD機能で通信中のBﾁｬﾝﾈﾙの追加及び削除 (2.00以降)",
                    {"追加、削除をしない (BOD使用不可) (工場出荷時)", "追加だけ行う (BOD使用可)",
                     "削除だけ行う (BOD使用可)", "追加、削除とも行う (BOD使用可)"},
                    "!J", 12, 88, 494);
  SetBChannelForBOD->SetItemIndex(0);
  SetBODBChannelAdd =
      &LabelledList(*GroupSetBOD, LabelSetBODBChannelAdd, "SetBODBChannelAdd",
                    "BOD機能でBﾁｬﾝﾈﾙを追加する条件 (2.00以降)",
                    {"送信方向と受信方向の回線使用率のどちらかがしきい値以上 (工場出荷時)",
                     "送信方向の回線使用率がしきい値以上", "受信方向の回線使用率がしきい値以上"},
                    "!K", 12, 134, 494);
  SetBODBChannelAdd->SetItemIndex(0);
  SetBODBChannelDelete =
      &LabelledList(*GroupSetBOD, LabelSetBODBChannelDelete, "SetBODBChannelDelete",
                    "BOD機能でBﾁｬﾝﾈﾙを削除する条件 (2.00以降)",
                    {"送信と受信の両方向の回線利用率がしきい値未満 (工場出荷時)",
                     "送信方向の回線利用率がしきい値未満", "受信方向の回線利用率がしきい値未満"},
                    "!L", 12, 180, 494);
  SetBODBChannelDelete->SetItemIndex(0);
}

void DataPages::BuildPage5(TabSheet& page) {
  GroupSetBACP = &page.Add<GroupBox>("GroupSetBACP", "BACP機能の設定 (2.00以降)");
  GroupSetBACP->SetBounds(8, 8, 518, 196);
  GroupSetBACP->SetHint("!Q");
  AutoBACP = &Check(*GroupSetBACP, "AutoBACP", "AutoBACP機能を使用しない (2.00以降)", true, "!P",
                    12, 20, 300);
  SetReceiveBAPReauest =
      &GroupSetBACP->Add<GroupBox>("SetReceiveBAPReauest", "受信したBAPﾘｸｴｽﾄの対処方法 (2.00以降)");
  SetReceiveBAPReauest->SetBounds(12, 46, 494, 138);
  const Items answers = {"自動応答 (工場出荷時)", "拒否"};
  const auto request = [&](Label*& label, const std::string& name, const std::string& caption,
                           int top) {
    label = &SetReceiveBAPReauest->Add<Label>("Label" + name, caption);
    label->SetBounds(16, top + 3, 140, 14);
    ComboBox& list = SetReceiveBAPReauest->Add<ComboBox>(name, answers);
    list.SetBounds(160, top, 200, 20);
    list.SetItemIndex(0);
    return &list;
  };
  SetBAPBChannelAdd = request(LabelSetBAPBChannelAdd, "SetBAPBChannelAdd", "Bﾁｬﾝﾈﾙ追加要求", 24);
  SetBAPCallBack = request(LabelSetBAPCallBack, "SetBAPCallBack", "ｺｰﾙﾊﾞｯｸ要求", 62);
  SetBAPBChannelDelete =
      request(LabelSetBAPBChannelDelete, "SetBAPBChannelDelete", "Bﾁｬﾝﾈﾙ削除要求", 100);

  SetDResourceBOD =
      &LabelledList(page, LabelSetDResourceBOD, "SetDResourceBOD",
                    "Resource BOD機能によるｱﾅﾛｸﾞ機器の一時的優先使用の設定 (2.10以降)",
                    {"Bﾁｬﾝﾈﾙを割り当てない (Resource BOD機能不使用)",
                     "発信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                     "着信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                     "発着信ががあった時、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                     "ｱﾅﾛｸﾞ通信の設定に従う (工場出荷時)"},
                    "!S", 8, 220, 518);
  SetDResourceBOD->SetItemIndex(4);
}

}  // namespace tarnwick::settings
