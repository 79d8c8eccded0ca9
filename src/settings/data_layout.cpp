// The controls of the five data pages, placed and captioned, with their
// initial enabled states and colours. Their values come from the catalogue
// rows, so applying the factory defaults at start-up changes nothing and
// marks nothing.
#include "settings/data_pages.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using namespace layout;

namespace {

// Two-item radio groups pass this height, because MakeRadio computes one only when given 0, which
// for two items would be 22 + 2 × 17 = 56.
constexpr int kRadioHeight = 58;

// Ten numbered check boxes, each with its edit beside it, inside a group box
// whose hint speaks for them all.
void NumberRows(GroupBox& group, const std::string& boxName, const std::string& boxCaption,
                const std::string& editName, bool imeOff, std::array<CheckBox*, 10>& boxes,
                std::array<Edit*, 10>& edits) {
  // Rows step 25 from 18, so the tenth row sits at 18 + 9 × 25 = 243 and its edit ends at 263,
  // inside both calling groups (272 and 270 high).
  for (int n = 0; n < 10; ++n) {
    const std::string digit = std::to_string(n);
    const int top = 18 + n * 25;
    // Names and captions get the row's digit appended, so "DLineNumber" gives "DLineNumber0" to
    // "DLineNumber9"; the box sits one pixel lower, to match its 18 height against the 20-high
    // edit.
    boxes[n] = &MakeCheck(group, boxName + digit, boxCaption + digit, "", 12, top + 1, 90);
    // Each edit takes up to 51 characters, has an empty hint of its own and starts disabled, as
    // MakeNumberEdit leaves it.
    edits[n] = &MakeNumberEdit(group, editName + digit, 51, imeOff, "", 104, top, 400);
  }
}

}  // namespace

// Two columns, at left 8 and at left 276, each 250 wide; labelled lists step 50, a 14-high label
// at top with its 20-high list from top + 16.
void DataPages::BuildPage1(TabSheet& page) {
  EchoBack = &MakeCheck(page, "EchoBack", "ｴｺｰﾊﾞｯｸ有り", "E", 8, 8, 250);
  // PrintReturnCodeClick, chained onto this box, enables the type radio group and the mode list
  // with its label only while the box is checked.
  PrintReturnCode = &MakeCheck(page, "PrintReturnCode", "応答ｺｰﾄﾞの表示", "Q", 8, 30, 250);
  SetReturnCodeType =
      &MakeRadio(page, "SetReturnCodeType", "応答ｺｰﾄﾞ形式", {"数字形式", "単語形式 (工場出荷時)"},
                 "V", 8, 52, 250, kRadioHeight);
  // The kit's LabelledList also records the caption, so CaptionOf finds the list by its label's
  // text.
  SetReturnCodeMode = &kit_.LabelledList(
      page, LabelSetReturnCodeMode, "SetReturnCodeMode", "応答ｺｰﾄﾞﾓｰﾄﾞの設定",
      {"基本応答ｺｰﾄﾞ  (工場出荷時)", "拡張応答ｺｰﾄﾞ1", "拡張応答ｺｰﾄﾞ2", "拡張応答ｺｰﾄﾞ3"}, "X", 8,
      120, 250);
  SetDTRSignalOff = &kit_.LabelledList(
      page, LabelSetDTRSignalOff, "SetDTRSignalOff", "DTR信号ｵﾌによるDA128制御の設定",
      {"何もしない", "ｴｽｹｰﾌﾟﾓｰﾄﾞへ移る", "回線を切断 (工場出荷時)", "回線を切断、Sﾚｼﾞｽﾀを初期化"},
      "&D", 8, 170, 250);
  SetCommunicationMode =
      &kit_.LabelledList(page, LabelSetCommunicationMode, "SetCommunicationMode", "通信ﾓｰﾄﾞの設定",
                         {"V.110 (工場出荷時)", "V.110/DTR", "HDLC(PPP, ARA)", "HDLC(PPP, ARA)/DTR",
                          "V.110/HDLC(PPP, ARA)/PIAFS 自動切替", "HDLC(無手順) (1.20以降)",
                          "HDLC(無手順)/DTR (1.20以降)"},
                         "&Q", 8, 220, 250);
  SetFlowControl =
      &kit_.LabelledList(page, LabelSetFlowControl, "SetFlowControl", "ﾌﾛｰ制御方式の設定",
                         {"なし (工場出荷時)", "XON/XOFF", "RTS/CTS"}, "\\Q", 8, 270, 250);

  // The right column's radio groups are 58 high and step 66 (8, 74, 140, 206), leaving 8 pixels
  // between them.
  SetBreakSignal =
      &MakeRadio(page, "SetBreakSignal", "ﾌﾞﾚｰｸ信号の設定",
                 {"何もしない", "回線を切断 (工場出荷時)"}, "Y", 276, 8, 250, kRadioHeight);
  SetDCDSignal =
      &MakeRadio(page, "SetDCDSignal", "DCD信号制御の設定", {"常にｵﾝ", "回線接続中ｵﾝ (工場出荷時)"},
                 "&C", 276, 74, 250, kRadioHeight);
  SetShowSpeed =
      &MakeRadio(page, "SetShowSpeed", "表示速度の設定", {"DTE通信速度", "回線速度 (工場出荷時)"},
                 "&E", 276, 140, 250, kRadioHeight);
  SetDSRSignal = &MakeRadio(page, "SetDSRSignal", "DSR信号制御の設定",
                            {"DCD信号と同じ動作をする", "常にｵﾝ (工場出荷時)"}, "&S", 276, 206, 250,
                            kRadioHeight);
}

void DataPages::BuildPage2(TabSheet& page) {
  SetReceiveMaxLineSpeed = &kit_.LabelledList(
      page, LabelSetReceiveMaxLineSpeed, "SetReceiveMaxLineSpeed", "着信時の最高回線速度の設定",
      {"着信しない", "9600bps", "19200bps", "38400bps", "56000bps", "64000bps",
       "128000bps (工場出荷時)", "32000bps (2.20 以降)"},
      "%B", 8, 8, 250);
  SetSendLineSpeed =
      &kit_.LabelledList(page, LabelSetSendLineSpeed, "SetSendLineSpeed", "発信時の回線速度の設定",
                         {"DTE通信速度 (工場出荷時)", "9600bps", "19200bps", "38400bps", "56000bps",
                          "64000bps", "128000bps", "32000bps (2.20 以降)"},
                         "$S", 276, 8, 250);

  DDialinNumber =
      &MakeCheck(page, "DDialinNumber", "ﾀﾞｲﾔﾙｲﾝ番号の登録 (ﾃﾞｰﾀ通信)", "$C", 8, 52, 250);
  // The dial-in number and sub-address edits hold up to 31 and 19 characters with the IME off,
  // share their check boxes' hints and start disabled.
  SetDDialinNumber = &MakeNumberEdit(page, "SetDDialinNumber", 31, true, "$C", 8, 72, 250);
  DSubAddress = &MakeCheck(page, "DSubAddress", "ｻﾌﾞｱﾄﾞﾚｽの登録 (ﾃﾞｰﾀ通信)", "$E", 276, 52, 250);
  SetDSubAddress = &MakeNumberEdit(page, "SetDSubAddress", 19, true, "$E", 276, 72, 250);

  GroupDLineNumber = &MakeGroup(page, "GroupDLineNumber", "発信時短縮番号 (回線番号) の登録", "&Z",
                                8, 104, 518, 272);
  NumberRows(*GroupDLineNumber, "DLineNumber", "登録番号", "SetDLineNumber", true, DLineNumber,
             SetDLineNumber);
}

// The timer's check box, edit, up-down and label share one hint; all but the check box start
// disabled, and NonCommTimerClick enables them together.
void DataPages::BuildPage3(TabSheet& page) {
  const std::string timerHint = "\\T";
  NonCommTimer = &MakeCheck(page, "NonCommTimer", "無通信監視ﾀｲﾏｰの設定", timerHint, 8, 8, 250);
  // Three characters are enough for kTimerMax = 255; the edit ends at 24 + 40 = 64, where the
  // up-down begins.
  SetNonCommTimer = &MakeNumberEdit(page, "SetNonCommTimer", 3, true, timerHint, 24, 30, 40);
  // No builder makes up-downs, so this one is set up by hand; its range is also what
  // SetTimerPosition clamps the position to.
  NonCommTimerUD = &page.Add<UpDown>("NonCommTimerUD");
  NonCommTimerUD->SetBounds(64, 30, 16, 20);
  NonCommTimerUD->SetRange(kTimerMin, kTimerMax);
  NonCommTimerUD->SetHint(timerHint);
  NonCommTimerUD->SetEnabled(false);
  LabelNonCommTimer = &MakeLabel(page, "LabelNonCommTimer", "* 10秒 (1～255)", 86, 33, 150);
  LabelNonCommTimer->SetHint(timerHint);
  LabelNonCommTimer->SetEnabled(false);

  SetDSendMyNumber = &kit_.LabelledList(
      page, LabelSetDSendMyNumber, "SetDSendMyNumber", "発信者番号通知の設定",
      {"通知しない  (186 で契約者回線番号通知)", "契約者回線番号を通知する (工場出荷時)",
       "ﾀﾞｲﾔﾙｲﾝ番号を通知する", "回線事業者との契約による (2.30 以降)",
       "通知しない  (186 でﾀﾞｲﾔﾙｲﾝ番号通知 2.30以降)"},
      "!B", 276, 8, 250);
  DGrovalReceived =
      &MakeCheck(page, "DGrovalReceived", "ｸﾞﾛｰﾊﾞﾙ着信をする (ﾃﾞｰﾀ通信)", "!E", 8, 62, 250);
  SetCommunicationFormat = &kit_.LabelledList(
      page, LabelSetCommunicationFormat, "SetCommunicationFormat", "通信ﾌｫｰﾏｯﾄの設定",
      {"8ﾋﾞｯﾄﾊﾟﾘﾃｨなし  (工場出荷時)", "7ﾋﾞｯﾄ奇数ﾊﾟﾘﾃｨ", "7ﾋﾞｯﾄ偶数ﾊﾟﾘﾃｨ"}, "!F", 276, 56, 250);

  AllSignalReceived =
      &MakeCheck(page, "AllSignalReceived", "すべての接続相手に着信する", "!C", 8, 96, 250);
  // Starts disabled with a grey caption; AllSignalReceivedClick, appended to the box above, makes
  // it usable only while that box is clear.
  GroupDiscernmentReceive =
      &MakeGroup(page, "GroupDiscernmentReceive", "識別着信番号", "!D", 8, 118, 518, 270);
  // Every connection is answered, so the numbers to tell callers apart wait.
  SetGroupUsable(*GroupDiscernmentReceive, false);
  // These rows leave the IME as it is (imeOff false), while the page 2 rows turn it off.
  NumberRows(*GroupDiscernmentReceive, "DiscernmentReceive", "識別着信", "SetDiscernmentReceive",
             false, DiscernmentReceive, SetDiscernmentReceive);
}

// Except for the AutoMP list, the controls sit in GroupSetBOD, which has no hint, placed relative
// to the group at left 12.
void DataPages::BuildPage4(TabSheet& page) {
  SetAutoMP = &kit_.LabelledList(
      page, LabelSetAutoMP, "SetAutoMP", "AutoMP機能の設定 (2.00以降)",
      {"使用しない (工場出荷時)", "「発信時の回線速度の設定」が64000bpsに設定されたときに使用する",
       "「発信時の回線速度の設定」が128000bpsに設定されたときに使用する"},
      "!H", 8, 8, 518);

  GroupSetBOD = &MakeGroup(page, "GroupSetBOD", "BOD機能の設定 (2.00以降)", "", 8, 56, 518, 232);
  // The radio group ends at 20 + 58 = 78; the three lists follow at 88, 134 and 180, the last
  // ending at 216, inside the 232-high group.
  SetBODFirstBChannel =
      &MakeRadio(*GroupSetBOD, "SetBODFirstBChannel", "BODでの最初の接続Bﾁｬﾝﾈﾙ数 (2.00以降)",
                 {"2ﾁｬﾝﾈﾙ (工場出荷時)", "1ﾁｬﾝﾈﾙ"}, "!I", 12, 20, 300, kRadioHeight);
  SetBChannelForBOD = &kit_.LabelledList(
      *GroupSetBOD, LabelSetBChannelForBOD, "SetBChannelForBOD",
      "BOD機能で通信中のBﾁｬﾝﾈﾙの追加及び削除 (2.00以降)",
      {"追加、削除をしない (BOD使用不可) (工場出荷時)", "追加だけ行う (BOD使用可)",
       "削除だけ行う (BOD使用可)", "追加、削除とも行う (BOD使用可)"},
      "!J", 12, 88, 494);
  SetBODBChannelAdd = &kit_.LabelledList(
      *GroupSetBOD, LabelSetBODBChannelAdd, "SetBODBChannelAdd",
      "BOD機能でBﾁｬﾝﾈﾙを追加する条件 (2.00以降)",
      {"送信方向と受信方向の回線使用率のどちらかがしきい値以上 (工場出荷時)",
       "送信方向の回線使用率がしきい値以上", "受信方向の回線使用率がしきい値以上"},
      "!K", 12, 134, 494);
  SetBODBChannelDelete = &kit_.LabelledList(
      *GroupSetBOD, LabelSetBODBChannelDelete, "SetBODBChannelDelete",
      "BOD機能でBﾁｬﾝﾈﾙを削除する条件 (2.00以降)",
      {"送信と受信の両方向の回線利用率がしきい値未満 (工場出荷時)",
       "送信方向の回線利用率がしきい値未満", "受信方向の回線利用率がしきい値未満"},
      "!L", 12, 180, 494);
}

void DataPages::BuildPage5(TabSheet& page) {
  GroupSetBACP =
      &MakeGroup(page, "GroupSetBACP", "BACP機能の設定 (2.00以降)", "!Q", 8, 8, 518, 196);
  AutoBACP = &MakeCheck(*GroupSetBACP, "AutoBACP", "AutoBACP機能を使用しない (2.00以降)", "!P", 12,
                        20, 300);
  // SetReceiveBAPReauest is a GroupBox holding the three answer lists, placed relative to the BACP
  // group.
  SetReceiveBAPReauest = &MakeGroup(*GroupSetBACP, "SetReceiveBAPReauest",
                                    "受信したBAPﾘｸｴｽﾄの対処方法 (2.00以降)", "", 12, 46, 494, 138);
  // Each list gets its own copy of these two items, since MakeList takes its Items by value.
  const Items answers = {"自動応答 (工場出荷時)", "拒否"};
  // The label sits beside its list here, and the box's hint speaks for both.
  const auto request = [&](Label*& label, const std::string& name, const std::string& caption,
                           int top) {
    // The label sits 3 pixels lower, so its 14-high text lines up with the 20-high list at left
    // 160.
    label = &MakeLabel(*SetReceiveBAPReauest, "Label" + name, caption, 16, top + 3, 140);
    ComboBox& list = MakeList(*SetReceiveBAPReauest, name, answers, "", 160, top, 200);
    // Recorded so CaptionOf finds the list by its caption, as LabelledList would; the list's own
    // hint is empty.
    kit_.Name(list, caption);
    return &list;
  };
  // The lists step 38 from 24, so the last ends at 120, inside the 138-high group.
  SetBAPBChannelAdd = request(LabelSetBAPBChannelAdd, "SetBAPBChannelAdd", "Bﾁｬﾝﾈﾙ追加要求", 24);
  SetBAPCallBack = request(LabelSetBAPCallBack, "SetBAPCallBack", "ｺｰﾙﾊﾞｯｸ要求", 62);
  SetBAPBChannelDelete =
      request(LabelSetBAPBChannelDelete, "SetBAPBChannelDelete", "Bﾁｬﾝﾈﾙ削除要求", 100);

  // This list sits below the BACP group, which ends at 8 + 196 = 204.
  SetDResourceBOD =
      &kit_.LabelledList(page, LabelSetDResourceBOD, "SetDResourceBOD",
                         "Resource BOD機能によるｱﾅﾛｸﾞ機器の一時的優先使用の設定 (2.10以降)",
                         {"Bﾁｬﾝﾈﾙを割り当てない (Resource BOD機能不使用)",
                          "発信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                          "着信の時のみ、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                          "発着信ががあった時、Bﾁｬﾝﾈﾙを割り当てる (Resource BOD機能使用)",
                          "ｱﾅﾛｸﾞ通信の設定に従う (工場出荷時)"},
                         "!S", 8, 220, 518);
}

}  // namespace tarnwick::settings
