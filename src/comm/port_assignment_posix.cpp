#include "comm/port_assignment.h"

namespace tarnwick::comm {

std::string DefaultPortPath(int port) {
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace tarnwick::comm
