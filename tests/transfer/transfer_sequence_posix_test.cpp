// Whole transfers against the stand-in: the lines it receives, the result box,
// the field colours and where the user ends up.
#include <map>
#include <set>

#include "transfer_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;
using transfer::kDataPortClear2Line;
using transfer::kDataPortClear3Line;
using transfer::kDataPortInitLine;
using Lines = std::vector<std::string>;

namespace {

// The lines of a transfer in the stand-in's record, built from the fields.
struct Expected {
  std::string data;
  std::string analog;
  // Each name pushes at most one line. A name that matches none of the tests pushes nothing, so a
  // misspelt name only shortens the expected list.
  Lines Of(std::initializer_list<const char*> names) const {
    Lines lines;
    for (std::string name : names) {
      // Sent drops the trailing CR, because the device's record holds lines without it.
      if (name == "init") lines.push_back(TransferFixture::Sent(kDataPortInitLine));
      if (name == "clear2") lines.push_back(TransferFixture::Sent(kDataPortClear2Line));
      if (name == "clear3") lines.push_back(TransferFixture::Sent(kDataPortClear3Line));
      // The device receives each field prefixed with "AT", so an empty data field is recorded as
      // just "AT".
      if (name == "data") lines.push_back("AT" + data);
      if (name == "analog") lines.push_back("AT" + analog);
      // When the analog initialisation box is checked, "@A1" goes between AT and the analog field.
      if (name == "analog@A1") lines.push_back("AT@A1" + analog);
    }
    return lines;
  }
};

// Where a finished transfer leaves the windows.
void ExpectFinished(TransferFixture& f, bool digitalFailed, bool analogFailed,
                    const std::string& name) {
  SCOPED_TRACE(name);
  // back() is used because the result box must be the last box shown, after any error box raised
  // during the transfer.
  EXPECT_EQ(f.dialogs.Boxes().back().text, ResultBox(digitalFailed, analogFailed));
  EXPECT_EQ(f.dialogs.Boxes().back().caption, "設定結果");
  EXPECT_EQ(f.dialogs.Boxes().back().icon, toolkit::MsgIcon::kInformation);
  EXPECT_FALSE(f.Send().Comm().Opened());
  // SendStage rests at kFinishStage once a transfer has ended, whatever its outcome.
  EXPECT_EQ(f.Send().State().SendStage, transfer::kFinishStage);
  EXPECT_FALSE(f.Wait().Visible());
  // Each field shows red for the side that failed and black for the side that succeeded.
  EXPECT_EQ(f.Send().DEditSendData->FontColor(),
            digitalFailed ? toolkit::Color::kRed : toolkit::Color::kBlack);
  EXPECT_EQ(f.Send().AEditSendData->FontColor(),
            analogFailed ? toolkit::Color::kRed : toolkit::Color::kBlack);
  const bool success = !digitalFailed && !analogFailed;
  EXPECT_EQ(f.Send().Visible(), !success) << "a failure leaves the send dialog open";
  EXPECT_TRUE(f.Send().Enabled());
  // On success the dialog closes and the main window comes back. On failure the main window stays
  // disabled, so the user can send again or cancel.
  EXPECT_EQ(f.Main().Enabled(), success);
}

}  // namespace

TEST(TransferSequence, TheCheckBoxesChooseTheLinesThatGoOut) {
  struct Case {
    const char* name;
    bool dataInit;
    bool analogInit;
    std::initializer_list<const char*> lines;
  };
  // The data-side lines (init, clear2, clear3) go out only with the data box checked. The analog
  // box only chooses between the analog line with @A1 and without it. The data line always
  // precedes the analog line.
  const Case cases[] = {
      {"both on", true, true, {"init", "clear2", "clear3", "data", "analog@A1"}},
      {"both off", false, false, {"data", "analog"}},
      {"data only", true, false, {"init", "clear2", "clear3", "data", "analog"}},
      {"analog only", false, true, {"data", "analog@A1"}},
  };
  for (const Case& c : cases) {
    TransferFixture f;
    // Choosing this flow control makes the data field non-empty, which the assertion after opening
    // relies on.
    ASSERT_TRUE(f.Main().Data().SetFlowControl->UserSelect(1));
    f.OpenSendDialog();
    ASSERT_NE(f.Send().DEditSendData->Text(), "");
    f.SetBoxes(c.dataInit, c.analogInit);
    // The expected texts are composed after the dialog is open and the boxes are set, so they
    // match what the fields hold when Send is clicked.
    const Expected expected{f.DataField(), f.AnalogField()};
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    EXPECT_EQ(f.TransferLines(), expected.Of(c.lines)) << c.name;
    ExpectFinished(f, false, false, c.name);
  }
}

TEST(TransferSequence, FactorySettingsWithBothBoxesOn) {
  TransferFixture f;
  f.OpenSendDialog();
  EXPECT_EQ(f.Send().DEditSendData->Text(), "");
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  const Lines lines = f.TransferLines();
  ASSERT_EQ(lines.size(), 5u);
  // 85 characters including the CR, so the device records 84.
  EXPECT_EQ(std::string(kDataPortInitLine).size(), 85u);
  EXPECT_EQ(lines[0], TransferFixture::Sent(kDataPortInitLine));
  EXPECT_EQ(lines[3], "AT") << "the empty data text still goes out as a line";
  EXPECT_EQ(lines[4], "AT@A1" + f.Send().AEditSendData->Text());
  ExpectFinished(f, false, false, "factory");
}

TEST(TransferSequence, AnErrorAnswerAtEachStage) {
  struct Case {
    const char* name;
    bool dataInit;
    bool analogInit;
    std::set<int> errorLines;  // counted from the first line of the transfer
    std::initializer_list<const char*> lines;
    bool digitalFailed;
    bool analogFailed;
    const char* lastStageText;
  };
  using transfer::kStageAnalog;
  using transfer::kStageAnalogInitAfterDataError;
  using transfer::kStageAnalogWithInit;
  // Without the data box, the first line is the data line and the second is the analog line. With
  // it, the lines are init, clear2, clear3, data and then analog.
  const Case cases[] = {
      // The analog line goes out at stage 2, and the stage-2 rows carry on
      // with the data-port clears as given.
      {.name = "initialisation refused",
       .dataInit = true,
       .analogInit = true,
       .errorLines = {1},
       .lines = {"init", "analog@A1", "clear3", "data", "analog@A1"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalogWithInit},
      {.name = "initialisation refused, analog without initialisation",
       .dataInit = true,
       .analogInit = false,
       .errorLines = {1},
       .lines = {"init", "analog", "clear3", "data", "analog"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalog},
      {.name = "second clear refused",
       .dataInit = true,
       .analogInit = true,
       .errorLines = {2},
       .lines = {"init", "clear2", "analog@A1"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalogWithInit},
      {.name = "third clear refused",
       .dataInit = true,
       .analogInit = false,
       .errorLines = {3},
       .lines = {"init", "clear2", "clear3", "analog"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalog},
      {.name = "data refused after the clears",
       .dataInit = true,
       .analogInit = true,
       .errorLines = {4},
       .lines = {"init", "clear2", "clear3", "data", "analog@A1"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalogInitAfterDataError},
      {.name = "analog refused after the clears",
       .dataInit = true,
       .analogInit = true,
       .errorLines = {5},
       .lines = {"init", "clear2", "clear3", "data", "analog@A1"},
       .digitalFailed = false,
       .analogFailed = true,
       .lastStageText = kStageAnalogWithInit},
      {.name = "data refused, no clears",
       .dataInit = false,
       .analogInit = false,
       .errorLines = {1},
       .lines = {"data", "analog"},
       .digitalFailed = true,
       .analogFailed = false,
       .lastStageText = kStageAnalog},
      {.name = "analog refused, no clears",
       .dataInit = false,
       .analogInit = true,
       .errorLines = {2},
       .lines = {"data", "analog@A1"},
       .digitalFailed = false,
       .analogFailed = true,
       .lastStageText = kStageAnalogWithInit},
      {.name = "initialisation and the analog line refused",
       .dataInit = true,
       .analogInit = true,
       .errorLines = {1, 2},
       .lines = {"init", "analog@A1"},
       .digitalFailed = true,
       .analogFailed = true,
       .lastStageText = kStageAnalogWithInit},
  };
  for (const Case& c : cases) {
    sim::Da128SimOptions options;
    for (int line : c.errorLines)
      options.errorLines.insert(TransferLine(line));
    TransferFixture f(options);
    f.OpenSendDialog();
    f.SetBoxes(c.dataInit, c.analogInit);
    const Expected expected{f.DataField(), f.AnalogField()};
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    EXPECT_EQ(f.TransferLines(), expected.Of(c.lines)) << c.name;
    // The wait dialog's label keeps the text of the last stage after the transfer ends.
    EXPECT_EQ(f.Wait().LabelNowSetting->Caption(), c.lastStageText) << c.name;
    ExpectFinished(f, c.digitalFailed, c.analogFailed, c.name);
  }
}

TEST(TransferSequence, AFailedSideCanBeSentAgainOrCancelled) {
  sim::Da128SimOptions options;
  options.errorLines = {TransferLine(1), TransferLine(5)};
  TransferFixture f(options);
  f.OpenSendDialog();
  f.SetBoxes(false, false);
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  ExpectFinished(f, true, false, "first try");
  // The second try succeeds: the red goes and the main window comes back.
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  // Clicking Send turns the failed field black at once, before any answer comes.
  EXPECT_EQ(f.Send().DEditSendData->FontColor(), toolkit::Color::kBlack);
  ASSERT_TRUE(f.PumpUntilResult());
  ExpectFinished(f, false, false, "second try");

  // The check boxes kept their state; another failure, then Cancel.
  f.OpenSendDialog();
  EXPECT_FALSE(f.Send().DataPortAllClear->Checked());
  EXPECT_FALSE(f.Send().AnalogPortAllClear->Checked());
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  ExpectFinished(f, true, false, "third try");
  // ButtonCalcel closes the dialog after a failure and gives the main window back.
  ASSERT_TRUE(f.Send().ButtonCalcel->UserClick());
  EXPECT_FALSE(f.Send().Visible());
  EXPECT_TRUE(f.Main().Enabled());
  EXPECT_EQ(f.Send().DEditSendData->FontColor(), toolkit::Color::kBlack);
  // Three tries of two lines each.
  EXPECT_EQ(f.TransferLines().size(), 6u);
}

TEST(TransferSequence, EditedFieldsAreSentAsEdited) {
  TransferFixture f;
  f.OpenSendDialog();
  f.SetBoxes(false, true);
  ASSERT_TRUE(f.Send().DEditSendData->UserType("&D0X3"));
  // A CR or LF typed or pasted is dropped: it would split the line.
  ASSERT_TRUE(f.Send().AEditSendData->UserType("@B1\r\n@K2\t"));
  // The trailing tab is gone too, not just the CR and LF.
  EXPECT_EQ(f.Send().AEditSendData->Text(), "@B1@K2");
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  // The analog box is on, so @A1 precedes the typed analog text.
  EXPECT_EQ(f.TransferLines(), (Lines{"AT&D0X3", "AT@A1@B1@K2"}));
}

TEST(TransferSequence, HalfWidthKatakanaGoesOutInCp932) {
  TransferFixture f;
  f.OpenSendDialog();
  f.SetBoxes(false, false);
  ASSERT_TRUE(f.Send().AEditSendData->UserType("@Kｱｲ"));
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  // The half-width katakana ｱ and ｲ are single bytes in CP932, 0xB1 and 0xB2.
  EXPECT_EQ(f.TransferLines().back(), "AT@K\xB1\xB2");
}

TEST(TransferSequence, ACharacterCp932CannotHoldIsRefusedBeforeAnythingIsSent) {
  TransferFixture f;
  f.OpenSendDialog();
  // € has no CP932 code, so encoding the data field fails while the lines are being prepared.
  ASSERT_TRUE(f.Send().DEditSendData->UserType("&D0€"));
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_FALSE(f.dialogs.Boxes().empty());
  EXPECT_NE(f.LastBox().find("€"), std::string::npos) << f.LastBox();
  EXPECT_NE(f.LastBox().find("データ通信"), std::string::npos) << "names the field";
  EXPECT_FALSE(f.Send().Comm().Opened());
  EXPECT_FALSE(f.Send().SendWaitMainRunning()) << "no progress dialog comes up";
  EXPECT_TRUE(f.Send().Enabled());
  // Nothing reaches the device, not even the lines that could be encoded, because the refusal
  // comes before the port opens.
  EXPECT_TRUE(f.TransferLines().empty());
}

TEST(TransferSequence, AnswersInPiecesWithNoiseStillEndEachStage) {
  struct Case {
    const char* name;
    sim::Da128SimOptions options;
    bool digitalFailed;
  };
  // Sized first and assigned by index, so that each case's options can be set after its name.
  std::vector<Case> cases(5);
  cases[0] = {"answers two bytes at a time", {}, false};
  // The device sends each answer two bytes at a time, 5 ms apart.
  cases[0].options.splitBytes = 2;
  cases[0].options.pauseMs = 5;
  cases[1] = {"noise before every answer", {}, false};
  cases[1].options.noise = "\x01garbage OK ER\x7f";
  cases[2] = {"a NUL in the noise hides nothing", {}, false};
  // The length 3 is given so the string keeps its embedded NUL rather than ending at it.
  cases[2].options.noise = std::string("x\0y", 3);
  cases[3] = {"OK in mid-line does not end the answer", {}, true};
  cases[3].options.noise = "TOKEN OK\r";
  cases[3].options.errorLines = {4};
  cases[4] = {"an answer longer than the buffer", {}, false};
  // 5000 bytes of noise before each answer. The answer must still be found after it.
  cases[4].options.noise = std::string(5000, '=');
  for (const Case& c : cases) {
    TransferFixture f(c.options, PortShown::kAssumed);
    f.OpenSendDialog();
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    // The time-out is a minute: only the answers themselves end the stages.
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    // Both boxes start checked, so five lines go out: init, clear2, clear3, data, analog.
    EXPECT_EQ(f.TransferLines().size(), 5u) << c.name;
    ExpectFinished(f, c.digitalFailed, false, c.name);
  }
}

TEST(TransferSequence, ALineWithoutAnswerCountsAsAnErrorAfterTheTimeOut) {
  struct Case {
    const char* name;
    int silentLine;
    bool digitalFailed;
    bool analogFailed;
  };
  const Case cases[] = {
      {"initialisation unanswered", 1, true, false},
      {"data line unanswered", 4, true, false},
      {"analog line unanswered", 5, false, true},
  };
  for (const Case& c : cases) {
    sim::Da128SimOptions options;
    options.silentLines = {TransferLine(c.silentLine)};
    TransferFixture f(options);
    // 500 ms keeps the time-out short. The fixture's one-minute default would make each case slow.
    f.Send().lineTimeout = 500ms;
    f.OpenSendDialog();
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    ExpectFinished(f, c.digitalFailed, c.analogFailed, c.name);
  }
}

TEST(TransferSequence, AnAnswerIsCreditedOnlyToTheLineItWasSentFor) {
  struct Case {
    const char* name;
    sim::Da128SimOptions options;
    bool inits;
    std::initializer_list<const char*> lines;
    bool digitalFailed;
    bool analogFailed;
  };
  // Maps transfer-line numbers to device lines through TransferLine, for the busy delays, the
  // doubled answers and the refusals.
  const auto device = [](std::map<int, int> busy, std::set<int> twice, int pauseMs,
                         std::set<int> errors) {
    sim::Da128SimOptions options;
    for (const auto& [line, ms] : busy)
      options.busyLines[TransferLine(line)] = ms;
    for (int line : twice)
      options.twiceLines.insert(TransferLine(line));
    for (int line : errors)
      options.errorLines.insert(TransferLine(line));
    options.pauseMs = pauseMs;
    return options;
  };
  const Case cases[] = {
      // The late OK to the data line must not pass for the analog line's.
      {.name = "data line answered late, analog refused",
       .options = device({{1, 1800}}, {}, 0, {2}),
       .inits = false,
       .lines = {"data", "analog"},
       .digitalFailed = true,
       .analogFailed = true},
      // A failed initialisation sends the analog line early and goes on;
      // with every answer shifted by one, the data line's OK would serve
      // the refused last line.
      {.name = "first line answered late, both inits",
       .options = device({{1, 1800}}, {}, 0, {5}),
       .inits = true,
       .lines = {"init", "analog@A1", "clear3", "data", "analog@A1"},
       .digitalFailed = true,
       .analogFailed = true},
      {.name = "data line answered twice at once",
       .options = device({}, {1}, 0, {2}),
       .inits = false,
       .lines = {"data", "analog"},
       .digitalFailed = false,
       .analogFailed = true},
      {.name = "data line answered twice, apart",
       .options = device({}, {1}, 300, {2}),
       .inits = false,
       .lines = {"data", "analog"},
       .digitalFailed = false,
       .analogFailed = true},
      {.name = "data line answered after 30 s",
       .options = device({{1, 30000}}, {}, 0, {}),
       .inits = false,
       .lines = {"data"},
       .digitalFailed = true,
       .analogFailed = true},
  };
  for (const Case& c : cases) {
    TransferFixture f(c.options);
    f.Send().lineTimeout = 1s;
    f.OpenSendDialog();
    f.SetBoxes(c.inits, c.inits);
    const Expected expected{f.DataField(), f.AnalogField()};
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    EXPECT_EQ(f.TransferLines(), expected.Of(c.lines)) << c.name;
    ExpectFinished(f, c.digitalFailed, c.analogFailed, c.name);
    // A late or doubled answer must not bring a second result box.
    EXPECT_EQ(f.BoxCount("設定結果"), 1u) << c.name;
  }
}

TEST(TransferSequence, AfterTheDeviceWentAwayTheResultKeepsWhatItHadConfirmed) {
  struct Case {
    const char* name;
    bool inits;
    bool digitalFailed;
  };
  const Case cases[] = {
      {"gone at the second clear, nothing confirmed", true, true},
      {"gone at the analog line, the data line confirmed", false, false},
  };
  for (const Case& c : cases) {
    sim::Da128SimOptions options;
    options.hangupLine = TransferLine(2);
    TransferFixture f(options);
    f.Send().lineTimeout = 30s;
    f.OpenSendDialog();
    f.SetBoxes(c.inits, c.inits);
    const size_t before = f.dialogs.Boxes().size();
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    // Two boxes come up: the input/output error first, then the result.
    ASSERT_EQ(f.dialogs.Boxes().size(), before + 2) << c.name;
    EXPECT_EQ(f.dialogs.Boxes()[before].text,
              std::string("入出力エラー ErrorCode = 5\n\n") + comm::kDeviceGoneText)
        << c.name;
    // The error box is captioned with the application title, not with "設定結果".
    EXPECT_EQ(f.dialogs.Boxes()[before].caption, f.program->App().Title()) << c.name;
    EXPECT_EQ(f.dialogs.Boxes().back().text, ResultBox(c.digitalFailed, true)) << c.name;
    EXPECT_FALSE(f.Send().Comm().Opened()) << c.name;
    EXPECT_FALSE(f.Send().Sending()) << c.name;
    EXPECT_FALSE(f.Wait().Visible()) << c.name;
    // Both cases fail the analog side, so the send dialog stays open and enabled.
    EXPECT_TRUE(f.Send().Visible() && f.Send().Enabled()) << c.name;
    EXPECT_EQ(f.Send().AEditSendData->FontColor(), toolkit::Color::kRed) << c.name;
  }
}

TEST(TransferSequence, ALineThatNeverGoesQuietEndsTheTransferAndSaysWhy) {
  struct Case {
    const char* name;
    int timeOutLine;  // 0: none; else the line whose answer comes too late
    std::string expected;
  };
  const std::string dataTimedOut = "デジタル関係 : 設定に失敗しました";
  const std::string dataSet = "デジタル関係 : 設定に成功しました";
  const std::string analogNotSent =
      std::string("アナログ関係 : 設定に失敗しました\r\n") + comm::kNeverQuietText;
  const std::vector<Case> cases = {
      // The device's own time-out failed the data side; the analog side
      // failed because its line never went out.
      {"after a time-out", 1, dataTimedOut + "\r\n\r\n" + analogNotSent + "\r\n"},
      // Without an echo the guard after the data line's OK waits for quiet.
      {"after an answer without echo", 0, dataSet + "\r\n\r\n" + analogNotSent + "\r\n"},
  };
  for (const Case& c : cases) {
    sim::Da128SimOptions options;
    // After the first line's answer the device keeps talking: a byte every
    // 100 ms for 5.6 s, longer than the next line waits.
    sim::ReplyScript chatter;
    // With no time-out line, the answer comes first and the chatter follows it. Otherwise the
    // answer comes only after 56 × 100 ms = 5.6 s, well past the 1 s line time-out.
    if (c.timeOutLine == 0) chatter.push_back(sim::ReplyStep::Answer());
    for (int i = 0; i < 56; ++i) {
      chatter.push_back(sim::ReplyStep::Wait(100));
      chatter.push_back(sim::ReplyStep::Send("x"));
    }
    if (c.timeOutLine != 0) chatter.push_back(sim::ReplyStep::Answer());
    options.echo = false;
    // Under kAssumed no probe runs, so script 1 answers the first transfer line, the data line,
    // with both boxes off.
    options.scripts[1] = chatter;
    TransferFixture f(options, PortShown::kAssumed);
    f.Send().lineTimeout = 1s;
    f.OpenSendDialog();
    f.SetBoxes(false, false);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult()) << c.name;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 5s) << c.name << ": the quiet was waited for";
    // Between 5 s and 7 s: the program waits for the line to go quiet, gives up after about 5 s,
    // and the 5.6 s chatter does not run to its end.
    EXPECT_LT(took, 7000ms) << c.name << ": and given up on after 5 s";
    EXPECT_EQ(f.LastBox(), c.expected) << c.name;
    // A line written meanwhile would be read once the chatter is over.
    EXPECT_FALSE(f.WaitForTransferLines(2, 2s)) << c.name << ": the next line was not written";
    EXPECT_FALSE(f.Send().Comm().Opened()) << c.name;
    // The analog side is shown failed in both cases, because its line was never written.
    EXPECT_EQ(f.Send().AEditSendData->FontColor(), toolkit::Color::kRed) << c.name;
  }
}
