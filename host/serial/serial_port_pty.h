// A serial line whose far end is a pseudo-terminal: any terminal program can
// open its path and talk to the emulated machine.
#pragma once
#include <memory>
#include <string>

#include "pc/serial_port_line.h"

namespace a2 {

// Null when no pseudo-terminal can be had; error then says why.
std::unique_ptr<SerialLine> OpenPseudoTerminalLine(std::string& path, std::string& error);

}  // namespace a2
