#pragma once

#include "toolkit/toolkit.h"

namespace tarnwick::app {

// The version the version dialog shows: the build's own (CMake's project
// version), so the dialog and the package cannot disagree.
inline constexpr char kVersionText[] = "Ver." TARNWICK_VERSION;

// The version dialog. While it is up the main window is disabled, which makes
// it behave as a modal box without running a loop of its own.
class TFormDA128Version : public toolkit::Form {
 public:
  TFormDA128Version(toolkit::Application& app, toolkit::Form& mainForm);

  void VersionButtonClick();

  toolkit::Image* ImageDA128;
  toolkit::Label* DA128NameLabel;
  toolkit::Label* VersionLabel;
  toolkit::Label* NoticeLabel;
  toolkit::Button* VersionButton;

 private:
  toolkit::Form& mainForm_;
};

}  // namespace tarnwick::app
