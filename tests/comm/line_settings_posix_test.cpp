/*
 * Checks that TComm's line settings reach the terminal attributes of the simulated line, whether
 * they are set before Open or changed while the port is open, and that a setting the line cannot
 * take throws without closing the port. Each case pairs a configure step on a fresh TComm with a
 * check of the termios and speed that ClientSettings reads back.
 */
#include "comm/tcomm.h"

#include <termios.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tcomm_fixture.h"

namespace tarnwick::comm {
namespace {

using namespace testing;
using namespace std::chrono_literals;

TEST_F(TCommOnSim, LineSettingsApplyAtOpenAndAtOnceWhileOpen) {
  StartSim();
  struct Case {
    const char* name;
    std::function<void(TComm&)> configure;
    std::function<void(const termios&, int speed)> check;
  };
  // Each case changes only what it names, so every other field keeps the defaults that the first
  // case pins down.
  const Case cases[] = {
      {"defaults: 9600 bit/s under RTS/CTS", [](TComm&) {},
       [](const termios& t, int speed) {
         EXPECT_EQ(speed, 9600);
         EXPECT_TRUE(t.c_cflag & CRTSCTS);
         EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
         EXPECT_FALSE(t.c_cflag & CSTOPB);
       }},
      {"standard rate", [](TComm& c) { c.SetBaudRate(38400); },
       [](const termios& t, int speed) {
         EXPECT_EQ(speed, 38400);
         EXPECT_EQ(cfgetospeed(&t), B38400);
       }},
      {"user-defined rate",
       [](TComm& c) {
         // The user-defined rate counts only once SetBaudRate(-1) selects it, so the check expects
         // 57600.
         c.SetBaudRateUserDefined(57600);
         c.SetBaudRate(-1);
       },
       [](const termios&, int speed) { EXPECT_EQ(speed, 57600); }},
      {"rate without a constant", [](TComm& c) { c.SetBaudRate(14400); },
       [](const termios&, int speed) { EXPECT_EQ(speed, 14400); }},
      {"no flow control", [](TComm& c) { c.SetFlowControls({}); },
       [](const termios& t, int) {
         EXPECT_FALSE(t.c_cflag & CRTSCTS);
         EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
       }},
      {"XON/XOFF", [](TComm& c) { c.SetFlowControls({cfcXonXoff}); },
       [](const termios& t, int) {
         EXPECT_FALSE(t.c_cflag & CRTSCTS);
         EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
         EXPECT_EQ(t.c_cc[VSTART], 0x11);
         EXPECT_EQ(t.c_cc[VSTOP], 0x13);
       }},
      {"two stop bits", [](TComm& c) { c.SetStopBits(csb2); },
       [](const termios& t, int) { EXPECT_TRUE(t.c_cflag & CSTOPB); }},
  };
  // When false, the settings are stored and applied by Open; when true, the port is already open,
  // so the setter must apply them at once.
  for (const bool whileOpen : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (whileOpen ? ", set while open" : ", set before Open"));
      TComm comm;
      if (whileOpen) comm.Open();
      c.configure(comm);
      if (!whileOpen) comm.Open();
      int speed = 0;
      // ClientSettings fills speed through its pointer, and the raw-mode checks below run for
      // every case in both passes.
      const termios t = ClientSettings(&speed);
      c.check(t, speed);
      // Always raw: nothing translated, nothing echoed, no signals.
      EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
      EXPECT_FALSE(t.c_oflag & OPOST);
      // CLOCAL and CREAD must both be set whatever the case changed.
      EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
      comm.Close();
    }
  }
}

TEST_F(TCommOnSim, SettingTheLineCannotTakeFailsButLeavesThePortWorking) {
  StartSim();
  Receiver receiver;
  TComm& comm = receiver.Comm();
  comm.Open();
  // termios has only the sizes CS5 to CS8, so four data bits throws, yet the port must stay open
  // and still get its answer to the AT line.
  EXPECT_THROW(comm.SetByteSize(cbs4), ECommReadWriteError);
  EXPECT_TRUE(comm.Opened());
  comm.WriteString("AT\r");
  EXPECT_TRUE(receiver.WaitForText("AT\r\r\nOK\r\n"));
}

}  // namespace
}  // namespace tarnwick::comm
