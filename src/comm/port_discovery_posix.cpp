#include <libserialport.h>

#include "comm/port_discovery.h"

namespace tarnwick::comm {

namespace {

std::string Text(const char* value) {
  return value != nullptr ? value : "";
}

}  // namespace

std::vector<SerialPortInfo> SystemPortLister::ListPorts() {
  sp_port** list = nullptr;
  // A machine without serial ports is not an error, and neither is one where
  // the list cannot be had: the user may still type a path.
  if (sp_list_ports(&list) != SP_OK || list == nullptr) return {};
  std::vector<SerialPortInfo> ports;
  for (sp_port** p = list; *p != nullptr; ++p) {
    SerialPortInfo info;
    info.path = Text(sp_get_port_name(*p));
    if (info.path.empty()) continue;
    const sp_transport transport = sp_get_port_transport(*p);
    info.usb = transport == SP_TRANSPORT_USB;
    info.bluetooth = transport == SP_TRANSPORT_BLUETOOTH;
    if (info.usb) {
      info.manufacturer = Text(sp_get_port_usb_manufacturer(*p));
      info.product = Text(sp_get_port_usb_product(*p));
      info.serialNumber = Text(sp_get_port_usb_serial(*p));
      int vid = -1;
      int pid = -1;
      if (sp_get_port_usb_vid_pid(*p, &vid, &pid) == SP_OK) {
        info.vendorId = vid;
        info.productId = pid;
      }
    }
    info.stablePath = StableNameFor(info.path);
    ports.push_back(std::move(info));
  }
  sp_free_port_list(list);
  SortPorts(ports);
  return ports;
}

}  // namespace tarnwick::comm
