#pragma once

#include "toolkit/toolkit.h"

namespace tarnwick::transfer {

// The send dialog: shows the composed AT texts for a last edit and runs the
// transfer to the device.
class TFormSendDA128 : public toolkit::Form {
 public:
  explicit TFormSendDA128(toolkit::Application& app);
};

}  // namespace tarnwick::transfer
