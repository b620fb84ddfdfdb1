// A serial line on a host serial device such as /dev/ttyUSB0: the line
// settings, break and DTR/RTS reach the device, DCD, DSR, CTS and RI come from it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "pc/serial_port_line.h"

namespace a2 {

// Null when the device cannot be opened as a terminal; error then says why.
std::unique_ptr<SerialLine> OpenDeviceLine(const std::string& path, std::string& error);

// The termios control bits for the format's word length, stop bits and parity.
uint32_t FramingFlags(const LineFormat& format);

}  // namespace a2
