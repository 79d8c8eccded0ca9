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
  sim::Da128SimOptions mute;
  // Echoes, never answers: the handler keeps reading, and all the first port
  // ever sends is the echo "AT\r", round after round.
  for (int line = 1; line <= 15; ++line)
    mute.silentLines.insert(line);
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
    // What the first opening's handler read: a byte other than those of the
    // echo "AT\r" came from the next opening, whose answer to "ATI2I3" has
    // others from its third byte on. (Which opening was current when a byte
    // came cannot tell: a byte read just before the close may be looked at
    // just after it; and an echo of an earlier round may still arrive.)
    std::mutex readMutex;
    std::string oldRead;
    const auto strayRead = [&] {
      std::lock_guard lock(readMutex);
      return oldRead.find_first_not_of("AT\r") != std::string::npos;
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
    EXPECT_FALSE(strayRead()) << "round " << round
                              << ": the first opening's handler read the next one's bytes";
  }
}
