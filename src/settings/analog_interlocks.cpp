// The rules that enable and disable the receive-routing and discernment
// controls of analog pages 4 to 11. Each handler recomputes its whole family
// from the current values, so the result does not depend on the order of the
// clicks. The composer writes many of these settings only while their
// controls are enabled, so these rules also decide what reaches the device.
#include "settings/analog_pages.h"
#include "settings/page_builders.h"

namespace tarnwick::settings {

using namespace toolkit;
using layout::SetGroupUsable;
using layout::SetUsable;

namespace {

// Items of the receiving-port choices the rules look at.
constexpr int kNoPort = 0;
constexpr int kPort1 = 1;
constexpr int kPort2 = 2;
constexpr int kForwardElsewhere = 6;

}  // namespace

void AnalogPages::UpdateForwardNumbers() {
  for (int route = 0; route < kRoutes; ++route) {
    // Global receiving needs no dial-in number of its own.
    const bool on = FPReceiveForward->Checked() &&
                    SetAReceivePort[route]->ItemIndex() == kForwardElsewhere &&
                    (route == 0 || ADialinNumber[route]->Checked());
    LabelForwardNumber[route]->SetEnabled(on);
    SetUsable(*SetForwardNumber[route], on);
  }
}

void AnalogPages::UpdateOutsideCalls() {
  for (int route = 0; route < kRoutes; ++route) {
    const int index = SetAReceivePort[route]->ItemIndex();
    const bool ringing = index != kNoPort && index != kForwardElsewhere;
    const PerPort<bool> on = {ringing && index != kPort2, ringing && index != kPort1};
    for (int port = 0; port < kPorts; ++port) {
      SetOutsideCall[route][port]->SetEnabled(on[port]);
      BusyReceived[route][port]->SetEnabled(on[port]);
    }
  }
}

// Each dial-in number's edit follows its own check box (its row sees to
// that); what hangs on the number is switched here.
void AnalogPages::ADialinNumberClick() {
  UpdateForwardNumbers();
  for (int route = 1; route < kRoutes; ++route) {
    const bool on = ADialinNumber[route]->Checked();
    // The sub-address edits keep their state: a checked sub-address stays
    // usable and is still sent.
    for (int port = 0; port < kPorts; ++port)
      ASubAddress[route][port]->SetEnabled(on);
    SetAReceivePort[route]->SetEnabled(on);
    SetGroupUsable(*GroupOutsideCall[route], on);
  }
}

void AnalogPages::AGrovalReceivedClick() {
  const bool on = AGrovalReceived->Checked();
  SetAReceivePort[0]->SetEnabled(on);
  for (int port = 0; port < kPorts; ++port)
    ASubAddress[0][port]->SetEnabled(on);
  SetGroupUsable(*GroupOutsideCall[0], on);
}

void AnalogPages::FlexPhoneChange() {
  UpdateForwardNumbers();
  kit_.Host().MarkSettingsChanged();
}

}  // namespace tarnwick::settings
