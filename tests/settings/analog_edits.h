#pragma once

#include <string>

#include "settings/analog_pages.h"

namespace tarnwick::testing {

// Moves every analog setting a settings file carries away from its factory
// value, through the controls as a user would. Routes 0 and 1 ring their
// ports, routes 2 and 3 forward their calls, so both kinds are in use.
inline void ChangeEveryAnalogSetting(settings::AnalogPages& a) {
  const auto d = [](int n) { return std::to_string(n); };
  a.SetPortHW[0]->UserSelect(4);
  a.SetPortHW[1]->UserSelect(1);
  a.SetDialSendTime[0]->UserType("12");
  a.SetDialSendTime[0]->UserLeave();
  a.DialSendTimeUD[1]->UserArrowDown();
  a.SetFunctionButton[0]->UserSelect(0);
  a.SetFunctionButton[1]->UserSelect(8);
  a.SetLocalCall[0]->UserSelect(0);
  a.SetLocalCall[1]->UserSelect(2);
  a.SetNumberNotice[0]->UserSelect(2);
  a.SetSendMyNumber[0]->UserSelect(4);  // leaves the notice disabled, still composed
  a.SetSendMyNumber[1]->UserSelect(5);
  a.SetNumberNotice[1]->UserSelect(1);

  a.MultiAnswer->UserClick();
  for (int route = 0; route < 4; ++route) {
    a.ADialinNumber[route]->UserClick();
    // Number 2 stays empty: an empty text is a setting too.
    if (route != 2) a.SetADialinNumber[route]->UserType("03-555-000" + d(route));
    for (int port = 0; port < 2; ++port) {
      a.ASubAddress[route][port]->UserClick();
      if (route != 1 || port != 0)
        a.SetASubAddress[route][port]->UserType(d(route) + d(port + 1) + "*#");
    }
  }

  a.SetAReceivePort[0]->UserSelect(4);
  a.SetAReceivePort[1]->UserSelect(5);
  a.SetAReceivePort[2]->UserSelect(6);
  a.SetAReceivePort[3]->UserSelect(6);
  for (int route = 0; route < 2; ++route) {
    for (int port = 0; port < 2; ++port) {
      a.SetOutsideCall[route][port]->UserSelect(1 + (route + port) % 2);
      a.BusyReceived[route][port]->UserClick();
    }
  }

  a.InsideCall->UserClick();
  a.FPCallWaiting->UserClick();
  a.FPThreeTalk->UserClick();
  a.FPReceiveForward->UserClick();
  a.SetForwardNumber[2]->UserType("0120-22");
  a.SetForwardNumber[3]->UserType("0120-33");
  a.SetAResourceBOD->UserSelect(2);
  a.AllAnalogSaved->UserClick();

  for (int entry = 0; entry < 10; ++entry) {
    a.DiscernmentTelNum[entry]->UserClick();
    if (entry != 6) a.SetDiscernmentTelNum[entry]->UserType("06-" + d(entry));
    for (int port = 0; port < 2; ++port) {
      a.DiscernmentSubAdr[entry][port]->UserClick();
      if (entry != 3) a.SetDiscernmentSubAdr[entry][port]->UserType(d(entry) + d(port + 1));
      a.SetDiscernmentAction[entry][port]->UserSelect((entry + port) % 2 == 0 ? 0 : 3 - port);
    }
  }
}

}  // namespace tarnwick::testing
