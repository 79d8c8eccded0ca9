#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "comm/tcomm.h"
#include "comm_test_support.h"
#include "da128sim.h"

using namespace tarnwick;
using namespace tarnwick::comm;
using comm::testing::ScopedEnv;
using namespace std::chrono_literals;

// Choosing another port while an answer is being collected closes the port
// and opens the new one at once; the old handler, still reading, must find
// its port closed rather than take the new port's answer.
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
    std::atomic<int> strayBytes{0};
    comm.OnCommReceive = [&](TComm& sender, std::uint16_t) {
      const int mine = opening.load();
      try {
        for (;;) {
          char c;
          if (sender.Read(&c, 1) > 0 && opening.load() != mine) ++strayBytes;
        }
      } catch (const ECommError&) {
      }
    };
    comm.OnCommError = [](TComm&, std::exception_ptr) {};
    comm.SetPort(1);
    comm.Open();
    comm.WriteString("AT\r");
    std::this_thread::sleep_for(30ms);  // the echo has started the handler
    comm.Close();
    comm.SetPort(2);
    opening = 2;
    comm.Open();
    comm.WriteString("ATI2I3\r");
    std::this_thread::sleep_for(150ms);
    comm.Close();
    EXPECT_EQ(strayBytes.load(), 0) << "round " << round;
  }
}
