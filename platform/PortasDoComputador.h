#pragma once
// The serial and parallel ports this computer has, for the settings' list of ports: a name the
// list offers is a port the clerk can use, never a guess.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct PortasDoComputador {
  // By the names a port is typed with, in order: "COM1", then adapters the system names its own
  // way, in full ("/dev/ttyUSB0").
  std::vector<std::string> seriais;
  std::vector<std::string> paralelas;  // "LPT1"
};

// Linux looks under `raiz` (the machine's own "/" unless a test gives a tree of its own) at
// /sys/class/tty, /sys/class/printer and /dev; Windows reads the hardware map of the registry
// and ignores `raiz`.
PortasDoComputador PortasSeriaisEParalelas(const std::filesystem::path& raiz = "/");

}  // namespace platform
