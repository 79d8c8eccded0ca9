#pragma once

#include "toolkit/toolkit.h"

namespace tarnwick::transfer {

// The progress dialog that stands over the main window while a transfer runs.
class TFormSendWait : public toolkit::Form {
 public:
  explicit TFormSendWait(toolkit::Application& app);
};

}  // namespace tarnwick::transfer
