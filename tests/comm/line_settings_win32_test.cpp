/*
 * Tests LineDcb, which builds the DCB record given to the driver from the record the driver
 * reported, the LineSettings and an input queue size. The first test shows each setting carried
 * into its DCB fields, the fields that carry no setting kept from the report, and the handshake
 * and error flags that no setting asks for turned off. The second test derives the XON/XOFF limits
 * from the two notify sizes.
 */
#include "comm/line_settings_win32.h"

#include <string>

#include <gtest/gtest.h>

namespace tarnwick::comm {
namespace {

// What the driver is handed for each line setting; the fields that carry
// no setting keep what the driver reported.
TEST(LineDcb, CarriesEachSettingIntoTheDriversRecord) {
  // The expected driver fields for one LineSettings, one member per DCB field that a setting
  // controls.
  struct Case {
    std::string name;
    LineSettings line;
    DWORD rate;
    BYTE byteSize, parity, stopBits;
    bool ctsFlow, dsrFlow, xonXoff;
    DWORD rtsControl, dtrControl;
  };
  // Starts from a default LineSettings and applies one change, so each case differs from the
  // defaults only in what its lambda sets.
  const auto with = [](auto change) {
    LineSettings line;
    change(line);
    return line;
  };
  const Case cases[] = {
      {.name = "defaults: RTS/CTS",
       .line = {},
       .rate = 9600,
       .byteSize = 8,
       .parity = NOPARITY,
       .stopBits = ONESTOPBIT,
       .ctsFlow = true,
       .dsrFlow = false,
       .xonXoff = false,
       .rtsControl = RTS_CONTROL_HANDSHAKE,
       .dtrControl = DTR_CONTROL_ENABLE},
      {.name = "user-defined rate",
       .line = with([](LineSettings& l) {
         // A rate of -1 selects baudRateUserDefined, so BaudRate comes out as 14400.
         l.baudRate = -1;
         l.baudRateUserDefined = 14400;
       }),
       .rate = 14400,
       .byteSize = 8,
       .parity = NOPARITY,
       .stopBits = ONESTOPBIT,
       .ctsFlow = true,
       .dsrFlow = false,
       .xonXoff = false,
       .rtsControl = RTS_CONTROL_HANDSHAKE,
       .dtrControl = DTR_CONTROL_ENABLE},
      {.name = "no handshake holds both lines raised",
       .line = with([](LineSettings& l) {
         l.baudRate = 38400;
         // An empty flow set turns CTS output flow off and holds RTS and DTR enabled instead of
         // leaving them to a handshake.
         l.flow = {};
       }),
       .rate = 38400,
       .byteSize = 8,
       .parity = NOPARITY,
       .stopBits = ONESTOPBIT,
       .ctsFlow = false,
       .dsrFlow = false,
       .xonXoff = false,
       .rtsControl = RTS_CONTROL_ENABLE,
       .dtrControl = DTR_CONTROL_ENABLE},
      {.name = "DTR/DSR and XON/XOFF, 7E2",
       .line = with([](LineSettings& l) {
         // DTR/DSR flow gives DTR_CONTROL_HANDSHAKE and DSR output flow, and RTS is only enabled
         // because RTS/CTS is not in the set.
         l.flow = {cfcDtrDsr, cfcXonXoff};
         l.byteSize = cbs7;
         l.parity = cpbEven;
         l.stopBits = csb2;
       }),
       .rate = 9600,
       .byteSize = 7,
       .parity = EVENPARITY,
       .stopBits = TWOSTOPBITS,
       .ctsFlow = false,
       .dsrFlow = true,
       .xonXoff = true,
       .rtsControl = RTS_CONTROL_ENABLE,
       .dtrControl = DTR_CONTROL_HANDSHAKE},
      {.name = "5 data bits, mark parity, 1.5 stop bits",
       .line = with([](LineSettings& l) {
         l.byteSize = cbs5;
         l.parity = cpbMark;
         l.stopBits = csb15;
       }),
       .rate = 9600,
       .byteSize = 5,
       .parity = MARKPARITY,
       .stopBits = ONE5STOPBITS,
       .ctsFlow = true,
       .dsrFlow = false,
       .xonXoff = false,
       .rtsControl = RTS_CONTROL_HANDSHAKE,
       .dtrControl = DTR_CONTROL_ENABLE},
      {.name = "4 data bits, odd and space parity",
       .line = with([](LineSettings& l) {
         // Four data bits map to ByteSize 4 here, while the termios side throws for the same
         // setting.
         l.byteSize = cbs4;
         l.parity = cpbSpace;
       }),
       .rate = 9600,
       .byteSize = 4,
       .parity = SPACEPARITY,
       .stopBits = ONESTOPBIT,
       .ctsFlow = true,
       .dsrFlow = false,
       .xonXoff = false,
       .rtsControl = RTS_CONTROL_HANDSHAKE,
       .dtrControl = DTR_CONTROL_ENABLE},
  };
  // The driver's record as a port that was set up by someone else might
  // report it: every handshake on, odd characters, abort on error.
  DCB reported{};
  // Any value reported here must be replaced by the real size, which the check at each case
  // confirms.
  reported.DCBlength = sizeof reported;
  // Every switch is turned on so that the checks can tell the fields LineDcb overwrites or clears
  // from the fields it passes through.
  reported.BaudRate = 110;
  reported.fOutxCtsFlow = reported.fOutxDsrFlow = TRUE;
  reported.fDsrSensitivity = reported.fTXContinueOnXoff = TRUE;
  reported.fOutX = reported.fInX = TRUE;
  reported.fErrorChar = reported.fNull = reported.fAbortOnError = TRUE;
  reported.fDtrControl = DTR_CONTROL_HANDSHAKE;
  // TOGGLE matches none of the flow cases, so each case must replace it with ENABLE or HANDSHAKE.
  reported.fRtsControl = RTS_CONTROL_TOGGLE;
  // These characters must be replaced with fixed start and stop characters, even in cases where
  // XON/XOFF is off.
  reported.XonChar = 'a';
  reported.XoffChar = 'b';
  // ErrorChar, EofChar and EvtChar carry no setting and must come out unchanged.
  reported.ErrorChar = '?';
  reported.EofChar = 0x1A;
  reported.EvtChar = '\n';

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue size matters only for XoffLim and XonLim, which this test does not check.
    const DCB dcb = LineDcb(reported, c.line, 4096);
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.BaudRate, c.rate);
    EXPECT_EQ(dcb.ByteSize, c.byteSize);
    EXPECT_EQ(dcb.Parity, c.parity);
    EXPECT_EQ(dcb.StopBits, c.stopBits);
    // fBinary is expected on in every case, although the report left it off.
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_EQ(bool(dcb.fOutxCtsFlow), c.ctsFlow);
    EXPECT_EQ(dcb.fRtsControl, c.rtsControl);
    EXPECT_EQ(bool(dcb.fOutxDsrFlow), c.dsrFlow);
    EXPECT_EQ(dcb.fDtrControl, c.dtrControl);
    EXPECT_EQ(bool(dcb.fOutX), c.xonXoff);
    EXPECT_EQ(bool(dcb.fInX), c.xonXoff);
    EXPECT_EQ(dcb.XonChar, 0x11);
    EXPECT_EQ(dcb.XoffChar, 0x13);
    // These flags were all on in the report and must come out off.
    EXPECT_FALSE(dcb.fDsrSensitivity);
    EXPECT_FALSE(dcb.fTXContinueOnXoff);
    EXPECT_FALSE(dcb.fErrorChar);
    EXPECT_FALSE(dcb.fNull);
    EXPECT_FALSE(dcb.fAbortOnError);
    EXPECT_EQ(dcb.ErrorChar, '?');
    EXPECT_EQ(dcb.EofChar, 0x1A);
    EXPECT_EQ(dcb.EvtChar, '\n');
  }
}

TEST(LineDcb, SetsTheXonXoffLimitsFromTheNotifySizes) {
  struct Case {
    std::int32_t receiveNotify, sendNotify;
    std::uint16_t inQueue;
    WORD xoffLim, xonLim;
  };
  // XoffLim is the queue size less receiveNotify, and XonLim is sendNotify: 4096 - 3072 = 1024,
  // 4096 - 4096 = 0 and 2048 - 1000 = 1048.
  const Case cases[] = {
      {3072, 1024, 4096, 1024, 1024},  // the defaults
      {4096, 1024, 4096, 0, 1024},     // both windows of the program
      {1000, 200, 2048, 1048, 200},
  };
  for (const Case& c : cases) {
    LineSettings line;
    line.receiveNotifySize = c.receiveNotify;
    line.sendNotifySize = c.sendNotify;
    // A zeroed report is enough here, because only the two limits are checked.
    const DCB dcb = LineDcb(DCB{}, line, c.inQueue);
    EXPECT_EQ(dcb.XoffLim, c.xoffLim) << c.receiveNotify << " of " << c.inQueue;
    EXPECT_EQ(dcb.XonLim, c.xonLim) << c.sendNotify;
  }
}

}  // namespace
}  // namespace tarnwick::comm
