#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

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
  const std::string kFirstPortSends = "AT\r\r\nOK\r\n";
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
    // What the first opening's handler read. Its port sends the echo of
    // "AT\r" and, after the first round, the answer "OK": anything that does
    // not follow those bytes came from the next opening. (Which opening was
    // current when a byte came cannot tell: a byte read just before the close
    // may be looked at just after it.)
    std::mutex readMutex;
    std::string oldRead;
    const auto strayRead = [&] {
      std::lock_guard lock(readMutex);
      return kFirstPortSends.substr(0, oldRead.size()) != oldRead;
    };
    comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
      // The new opening's own handler leaves its answer in the port.
      if (opening.load() != 1) return;
      for (bool last = false; !last;) {
        last = answerWaiting.load();
        try {
          char c;
          if (sender.Read(&c, 1) > 0) {
            {
              std::lock_guard lock(readMutex);
              oldRead += c;
            }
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
    EXPECT_TRUE(WaitUntil([&] { return comm.InQueueCount() > 0 || strayRead(); }))
        << "round " << round;
    answerWaiting = true;
    EXPECT_TRUE(WaitUntil([&] { return oldHandlerDone.load(); })) << "round " << round;
    comm.Close();
    std::lock_guard lock(readMutex);
    EXPECT_EQ(kFirstPortSends.substr(0, oldRead.size()), oldRead)
        << "round " << round << ": the first opening's handler read the next one's bytes";
  }
}
