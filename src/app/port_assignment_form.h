#pragma once

#include <array>
#include <string>
#include <vector>

#include "comm/port_assignment.h"
#include "comm/port_discovery.h"
#include "toolkit/toolkit.h"

namespace tarnwick::app {

// シリアルポートの割り当て: which device each of COM1 to COM4 stands for,
// chosen from the serial ports on the machine or typed as a path. OK keeps the
// choice in ports.conf, where the next opening of a port finds it. Like the
// version dialog it disables the main window while it is up.
class TFormPortAssignment : public toolkit::Form {
 public:
  // portSelector is the main window's port drop-down, whose items name their
  // devices in their tooltips.
  TFormPortAssignment(toolkit::Application& app, toolkit::Form& mainForm,
                      toolkit::ComboBox& portSelector, comm::PortLister& lister);

  // Where the ports are looked for from now on (tests hand in a fixed list).
  void SetPortLister(comm::PortLister& lister) { lister_ = &lister; }

  // The menu's command: fills the rows, centres the dialog on the main window
  // and shows it.
  void Open();
  // Lists the ports and shows each row's assignment. Raises EFOpenError when
  // ports.conf is there but cannot be read.
  void LoadPorts();
  // Gives each item of the port selector the device it stands for and what
  // that device is.
  void RefreshPortHints();

  void OkButtonClick();
  void CancelButtonClick();

  toolkit::Label* GuideLabel;
  std::array<toolkit::Label*, comm::kPortCount> PortLabel;
  std::array<toolkit::EditableComboBox*, comm::kPortCount> PortPathBox;
  std::array<toolkit::Label*, comm::kPortCount> PortInfoLabel;
  // Why a port cannot be opened and what to do about it.
  toolkit::Label* AccessLabel;
  toolkit::Button* OkButton;
  toolkit::Button* CancelButton;

 private:
  // The path row i stands for: what its box holds, or the default when empty.
  std::string ChosenPath(int i) const;
  void ShowPortStates();
  void Finish();

  toolkit::Form& mainForm_;
  toolkit::ComboBox& portSelector_;
  comm::PortLister* lister_;
  std::vector<comm::SerialPortInfo> ports_;
};

}  // namespace tarnwick::app
