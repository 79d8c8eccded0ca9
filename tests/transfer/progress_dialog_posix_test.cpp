// The progress dialog and its worker, cancelling, a port that cannot be
// opened, a device that goes away or never answers.
#include "transfer_fixture.h"

using namespace tarnwick;
using namespace tarnwick::testing;

namespace {

// All three must hold at once: the wait dialog visible, the send dialog disabled, and
// SendWaitMainRunning false.
bool ProgressUp(TransferFixture& f) {
  return f.Wait().Visible() && !f.Send().Enabled() && !f.Send().SendWaitMainRunning();
}

}  // namespace

TEST(ProgressDialog, ComesUpCentredOnTheMainWindowWhereverTheSendDialogIs) {
  sim::Da128SimOptions options;
  // The device never answers the first transfer line, so the progress dialog stays up long enough
  // to be measured.
  options.silentLines = {TransferLine(1)};
  TransferFixture f(options);
  f.OpenSendDialog();
  // Moving the send dialog far away shows that the placement follows the main window, not the send
  // dialog.
  f.Send().SetLeft(3);
  f.Send().SetTop(900);
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.Pump([&] { return ProgressUp(f); }));
  auto& main = f.Main();
  // Integer centring. With main Left 100 and Width 600 and a wait Width of 200, the result is 100
  // + 300 - 100 = 300.
  EXPECT_EQ(f.Wait().Left(), main.Left() + main.Width() / 2 - f.Wait().Width() / 2);
  EXPECT_EQ(f.Wait().Top(), main.Top() + main.Height() / 2 - f.Wait().Height() / 2);
  EXPECT_EQ(f.Wait().LabelNowSetting->Caption(), transfer::kStageDataInit1);
  EXPECT_FALSE(f.Main().Enabled());
  // UserClick returns false on a disabled control. Closing the send dialog is refused as well:
  // kNone, and it stays visible.
  EXPECT_FALSE(f.Send().ButtonCalcel->UserClick()) << "the disabled send dialog takes no input";
  EXPECT_EQ(f.Send().Close(), toolkit::CloseAction::kNone);
  EXPECT_TRUE(f.Send().Visible());
}

TEST(ProgressDialog, CancelGivesTheSendDialogBackAndTheTransferGoesOn) {
  sim::Da128SimOptions options;
  // One byte at a time, 40 ms apart, gives time to click Cancel while the transfer still runs.
  options.splitBytes = 1;  // each answer takes a while
  options.pauseMs = 40;
  TransferFixture f(options);
  f.OpenSendDialog();
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.Pump([&] { return ProgressUp(f); }));
  ASSERT_TRUE(f.Wait().ButtonSendWaitCancel->UserClick());
  EXPECT_FALSE(f.Wait().Visible());
  EXPECT_TRUE(f.Send().Enabled());
  EXPECT_TRUE(f.Send().Comm().Opened()) << "the cancel does not touch the transfer";
  // The check boxes were read at "送信": unticking one now changes nothing.
  ASSERT_TRUE(f.Send().DataPortAllClear->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  // Five lines is the count that NeverStaysUpAfterTheFinish gets with both initialisations on. The
  // box unticked after sending made no difference.
  EXPECT_EQ(f.TransferLines().size(), 5u);
  EXPECT_EQ(f.LastBox(), kSucceededBox);
  EXPECT_FALSE(f.Send().Visible());
  EXPECT_TRUE(f.Main().Enabled());
}

TEST(ProgressDialog, EscapeOrCloseActsAsItsCancel) {
  sim::Da128SimOptions options;
  options.silentLines = {TransferLine(1)};
  TransferFixture f(options);
  f.OpenSendDialog();
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.Pump([&] { return ProgressUp(f); }));
  // Closing acts like Cancel: it hides the dialog. The main window stays disabled while the send
  // dialog is up.
  EXPECT_EQ(f.Wait().Close(), toolkit::CloseAction::kHide);
  EXPECT_FALSE(f.Wait().Visible());
  EXPECT_TRUE(f.Send().Enabled());
  EXPECT_FALSE(f.Main().Enabled());
  // The device still says nothing: Cancel gives up and returns.
  ASSERT_TRUE(f.Send().ButtonCalcel->UserClick());
  // Cancel on the send dialog gives up the waiting line. It closes the port and enables the main
  // window again.
  EXPECT_FALSE(f.Send().Comm().Opened());
  EXPECT_FALSE(f.Send().Visible());
  EXPECT_TRUE(f.Main().Enabled());
}

TEST(ProgressDialog, NeverStaysUpAfterTheFinish) {
  // Without initialisations a send is two lines; with both it is five.
  for (bool inits : {false, true}) {  // two lines, or five
    TransferFixture f;
    f.OpenSendDialog();
    f.SetBoxes(inits, inits);
    ASSERT_TRUE(f.Send().ButtonSend->UserClick());
    ASSERT_TRUE(f.PumpUntilResult());
    // The result box can appear before the worker ends, so the pump continues until it stops.
    ASSERT_TRUE(f.Pump([&] { return !f.Send().SendWaitMainRunning(); }));
    EXPECT_FALSE(f.Wait().Visible());
    EXPECT_FALSE(f.Send().Visible());
    EXPECT_TRUE(f.Send().Enabled());
    EXPECT_TRUE(f.Main().Enabled());
  }
}

TEST(ProgressDialog, APortThatCannotBeOpenedBringsNothingUpAndLeavesTheSendDialogUsable) {
  TransferFixture f;
  f.OpenSendDialog();
  // The variable points at a missing device for as long as `missing` lives. Resetting it ends the
  // override.
  auto missing = std::make_unique<comm::testing::ScopedEnv>("TARNWICK_COM1", "/nonexistent/tty");
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  // The open-error text, a blank line, then the path and the system's reason.
  EXPECT_EQ(f.LastBox(), std::string(comm::kCommOpenErrorText) +
                             "\n\n/nonexistent/tty: No such file or directory");
  EXPECT_EQ(f.dialogs.Boxes().back().caption, f.program->App().Title());
  EXPECT_TRUE(f.Send().Enabled()) << "the box came up over a dialog that is still usable";
  EXPECT_FALSE(f.Send().SendWaitMainRunning()) << "no worker was started";
  EXPECT_FALSE(f.Wait().Visible());
  EXPECT_TRUE(f.Send().Enabled());
  EXPECT_FALSE(f.Send().Sending());
  // The port is back: the same dialog sends.
  missing.reset();
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  EXPECT_EQ(f.LastBox(), tarnwick::testing::kSucceededBox);
  EXPECT_TRUE(f.Main().Enabled());
}

TEST(ProgressDialog, ADeviceThatNeverAnswersCanBeLeftAndSentToAgain) {
  sim::Da128SimOptions options;
  options.silentLines = {TransferLine(1)};
  TransferFixture f(options);
  f.OpenSendDialog();
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.Pump([&] { return ProgressUp(f); }));
  ASSERT_TRUE(f.WaitForTransferLines(1));
  // Nothing more goes out while the line waits for its answer.
  EXPECT_FALSE(f.dispatcher.RunUntil([&] { return f.TransferLines().size() > 1; }, 1s));
  ASSERT_TRUE(f.Wait().ButtonSendWaitCancel->UserClick());
  // Cancel only hides the progress dialog. The worker's stage is left at 1.
  EXPECT_EQ(f.Send().State().SendStage, 1) << "the stage is left as it was";
  // "送信" again closes the waiting port and starts over from the first line.
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  const auto lines = f.TransferLines();
  // The abandoned first line is followed by the five lines of the fresh run, so the first two
  // lines are equal.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], lines[1]) << "the initialisation line, twice";
  EXPECT_EQ(f.LastBox(), kSucceededBox);
  EXPECT_EQ(f.BoxCount("設定結果"), 1u) << "the abandoned sequence reports nothing";
}

TEST(ProgressDialog, TheSendDialogsEscapeIsItsCancel) {
  TransferFixture f;
  f.OpenSendDialog();
  EXPECT_FALSE(f.Main().Enabled());
  EXPECT_EQ(f.Send().Close(), toolkit::CloseAction::kHide);
  EXPECT_FALSE(f.Send().Visible());
  EXPECT_TRUE(f.Main().Enabled());
  EXPECT_FALSE(f.Send().Comm().Opened());
}

TEST(ProgressDialog, ADeviceUnpluggedMidTransferIsReportedOnceAndNothingHangs) {
  sim::Da128SimOptions options;
  // The device hangs up at the second transfer line.
  options.hangupLine = TransferLine(2);
  TransferFixture f(options);
  f.OpenSendDialog();
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  const size_t before = f.dialogs.Boxes().size();
  ASSERT_TRUE(f.PumpUntilResult());
  // Anything else that was on its way has time to arrive.
  f.dispatcher.RunUntil([] { return false; }, 1500ms);
  ASSERT_EQ(f.dialogs.Boxes().size(), before + 2) << "the error once, then the result";
  // rfind with position 0 equal to 0 means the text starts with this prefix.
  EXPECT_EQ(f.dialogs.Boxes()[before].text.rfind("入出力エラー", 0), 0u);
  EXPECT_FALSE(f.Send().Comm().Opened());
  EXPECT_FALSE(f.Wait().Visible());
  EXPECT_TRUE(f.Send().Visible());
  EXPECT_TRUE(f.Send().Enabled());

  // The device is back on a new terminal: another try goes through.
  ASSERT_TRUE(f.device.WaitForHangups(1, 20s));
  comm::testing::ScopedEnv back("TARNWICK_COM1", f.device.SlavePath());
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilResult());
  EXPECT_EQ(f.LastBox(), kSucceededBox);
  EXPECT_TRUE(f.Main().Enabled());
}

TEST(ProgressDialog, ADeviceGoneBetweenIdentificationAndSendIsToldAndHoldsNothing) {
  TransferFixture f;
  f.OpenSendDialog();
  // The device stops after identification has succeeded and the send dialog is open.
  f.device.Stop();  // its terminal and the link to it are gone
  ASSERT_TRUE(f.Send().ButtonSend->UserClick());
  // Only the prefix is compared, because the system's reason after it varies.
  EXPECT_EQ(f.LastBox().rfind(std::string(comm::kCommOpenErrorText) + "\n\n", 0), 0u)
      << f.LastBox();
  EXPECT_FALSE(f.Send().Comm().Opened());
  EXPECT_FALSE(f.Send().Sending()) << "no line waits for an answer";
  EXPECT_EQ(f.BoxCount("設定結果"), 0u) << "nothing was sent, so nothing is reported as set";
}
