#include "comm/port_assignment.h"

namespace tarnwick::comm {

// The device namespace prefix reaches COM10 and above too, which the bare
// name does not.
std::string DefaultPortPath(int port) {
  return "\\\\.\\COM" + std::to_string(port);
}

}  // namespace tarnwick::comm
