#include <gtest/gtest.h>

#include <atomic>

#include "comm/tcomm.h"
#include "comm_test_support.h"
#include "da128sim.h"

using namespace tarnwick;
using namespace tarnwick::comm;
using comm::testing::ScopedEnv;
using comm::testing::WaitUntil;

// Choosing another port while an answer is being collected closes the port
// and opens the new one at once; the old handler, still reading, must find
// its port closed rather than take the new port's answer. The old handler
// reads again only once the new port's answer is waiting, so every round
// puts it in the way of those bytes.
TEST(HandlerOpening, AHandlerOfAClosedOpeningNeverReadsTheNextOne) {
  sim::Da128SimOptions mute;
  mute.silentLines = {1};  // echoes, never answers: the handler keeps reading
  sim::Da128Sim first(mute);
  first.Start();
  sim::Da128Sim second;
  second.Start();
  ScopedEnv com1("TARNWICK_COM1", first.SlavePath());
  ScopedEnv com2("TARNWICK_COM2", second.SlavePath());
  for (int round = 0; round < 15; ++round) {
    TComm comm;
    std::atomic<int> opening{1};
    std::atomic<bool> reading{false};
    std::atomic<bool> answerWaiting{false};
    std::atomic<bool> oldHandlerDone{false};
    std::atomic<int> strayBytes{0};
    comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
      const int mine = opening.load();
      // The new opening's own handler leaves its answer in the port.
      if (mine != 1) return;
      for (bool last = false; !last;) {
        last = answerWaiting.load();
        try {
          char c;
          if (sender.Read(&c, 1) > 0) {
            if (opening.load() != mine) ++strayBytes;
            reading = true;
          }
        } catch (const ECommError&) {
          // Closed under us: try once more when the new answer is there.
          if (!last) WaitUntil([&] { return answerWaiting.load(); });
        }
      }
      oldHandlerDone = true;
    };
    comm.OnCommError = [](TComm&, std::exception_ptr) {};
    comm.SetPort(1);
    comm.Open();
    comm.WriteString("AT\r");
    ASSERT_TRUE(WaitUntil([&] { return reading.load(); })) << "round " << round;
    comm.Close();
    comm.SetPort(2);
    opening = 2;
    comm.Open();
    comm.WriteString("ATI2I3\r");
    // A handler that reads the new port empties it, so that counts too.
    EXPECT_TRUE(WaitUntil([&] { return comm.InQueueCount() > 0 || strayBytes > 0; }))
        << "round " << round;
    answerWaiting = true;
    EXPECT_TRUE(WaitUntil([&] { return oldHandlerDone.load(); })) << "round " << round;
    comm.Close();
    EXPECT_EQ(strayBytes.load(), 0) << "round " << round;
  }
}
