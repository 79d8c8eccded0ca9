// The time-outs the windows ask for when nobody has set their own: every
// other test shortens or lengthens them, so only here do the defaults count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/program.h"
#include "comm/comm_test_support.h"
#include "da128sim.h"

using namespace tarnwick;
using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The window thread's queue as the tests pump it, noting each delay asked
// for: a line's time-out is a delayed post to the window thread.
class DelayRecorder : public toolkit::Dispatcher {
 public:
  // Post and Invoke go straight to the manual queue and record nothing. Only a delayed post counts
  // as a time-out asked for.
  void Post(std::function<void()> fn) override { queue_.Post(std::move(fn)); }
  void Invoke(std::function<void()> fn) override { queue_.Invoke(std::move(fn)); }
  // The delay is recorded under the mutex before the callback is queued. Take, which holds the
  // same lock, then always sees it complete.
  void PostDelayed(milliseconds delay, std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      delays_.push_back(delay);
    }
    queue_.PostDelayed(delay, std::move(fn));
  }
  // Pumps the queue until `done` holds or 20 s pass. It returns false when time runs out first.
  bool RunUntil(const std::function<bool()>& done) { return queue_.RunUntil(done, 20s); }
  // The delays asked for since the last call.
  std::vector<milliseconds> Take() {
    std::lock_guard lock(mutex_);
    // std::exchange returns the recorded delays and leaves the list empty, so each Take sees only
    // the delays since the last one.
    return std::exchange(delays_, {});
  }

 private:
  toolkit::ManualDispatcher queue_;
  std::mutex mutex_;
  std::vector<milliseconds> delays_;
};

struct DefaultsFixture {
  sim::Da128Sim device;
  std::unique_ptr<comm::testing::ScopedEnv> com1;
  comm::testing::TempDir folder;
  toolkit::ScriptedDialogs dialogs;
  DelayRecorder dispatcher;
  std::unique_ptr<app::Program> program;

  // The device starts before its slave path goes into TARNWICK_COM1. That variable is set before
  // the Program is constructed.
  DefaultsFixture() {
    device.Start();
    com1 = std::make_unique<comm::testing::ScopedEnv>("TARNWICK_COM1", device.SlavePath());
    // With the trailing slash, dir + "TARNWK.INI" names a file inside the temporary folder. The
    // same folder serves all three places.
    const std::string dir = folder.Path().string() + "/";
    program = std::make_unique<app::Program>(dialogs, dispatcher,
                                             app::ProgramPlaces{dir, dir + "TARNWK.INI", dir},
                                             std::vector<std::string>{});
  }
  // Pumps until the send dialog's worker stops, so the program is not destroyed under it. The
  // program then goes before the device it talks to.
  ~DefaultsFixture() {
    dispatcher.RunUntil([&] { return !program->SendForm().SendWaitMainRunning(); });
    program.reset();
    device.Stop();
  }
  app::TFormSetDA128& Main() { return program->MainForm(); }
  // The box count is taken first, so a box already showing cannot end the wait. It returns false
  // if no new box comes within 20 s.
  bool PumpUntilBox() {
    const size_t before = dialogs.Boxes().size();
    return dispatcher.RunUntil([&] { return dialogs.Boxes().size() > before; });
  }
};

}  // namespace

TEST(DefaultTimeOuts, TheMainWindowWaitsFiveSecondsForEachExchange) {
  DefaultsFixture f;
  f.Main().ComboBoxComm->UserSelect(0);
  ASSERT_TRUE(f.dispatcher.RunUntil([&] { return f.Main().ComboBoxComm->ItemIndex() == 0; }));
  // Identification is the only exchange so far, so exactly one 5000 ms delay is expected.
  EXPECT_EQ(f.dispatcher.Take(), std::vector<milliseconds>{5000ms}) << "the identification";
  // Each self-test is one exchange with one box and one 5000 ms delay. The device should have
  // received the probe and then one line per test, in this order.
  for (toolkit::MenuItem* test :
       {f.Main().LEDTest1, f.Main().RAMTest1, f.Main().FarmwareTest1, f.Main().STPointTest1}) {
    ASSERT_TRUE(test->UserClick());
    ASSERT_TRUE(f.PumpUntilBox()) << test->Name();
    EXPECT_EQ(f.dialogs.Boxes().back().caption, "情報");
    EXPECT_EQ(f.dispatcher.Take(), std::vector<milliseconds>{5000ms}) << test->Name();
  }
  EXPECT_EQ(f.device.ReceivedLines(),
            (std::vector<std::string>{"ATI2I3", "AT&T0", "AT&T1", "AT&T2", "AT&T3"}));
}

TEST(DefaultTimeOuts, TheTransferWaitsTenSecondsForEachLine) {
  DefaultsFixture f;
  f.Main().ComboBoxComm->UserSelect(0);
  ASSERT_TRUE(f.dispatcher.RunUntil([&] { return f.Main().ComboBoxComm->ItemIndex() == 0; }));
  // Discards the identification's delay so that only the transfer's delays remain.
  f.dispatcher.Take();
  ASSERT_TRUE(f.Main().SpeedButtonSetDA128->UserClick());
  ASSERT_TRUE(f.program->SendForm().ButtonSend->UserClick());
  ASSERT_TRUE(f.PumpUntilBox());
  EXPECT_EQ(f.dialogs.Boxes().back().caption, "設定結果");
  // ReceivedLines includes the identification probe. For example, 3 received lines mean 2 transfer
  // lines, and the expected delays are {10000ms, 10000ms}.
  const size_t lines = f.device.ReceivedLines().size() - 1;  // less the probe
  ASSERT_GE(lines, 2u);
  EXPECT_EQ(f.dispatcher.Take(), std::vector<milliseconds>(lines, 10000ms));
}
