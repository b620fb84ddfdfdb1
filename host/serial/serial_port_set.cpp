/*
 * Opens the line chosen for each port, puts a UART in front of it and hands the UART out on
 * request. The set owns the UARTs, so a pointer from Port or Claim is good only while the set
 * lives.
 */
#include "host/serial/serial_port_set.h"

#include "host/serial/serial_port_device.h"
#include "host/serial/serial_port_pty.h"

namespace a2 {

SerialPortSet::SerialPortSet(const std::array<std::string, 4>& choices) {
    // A non-empty error_ ends the loop, so ptyFailed_ keeps the value of the port that failed.
    for (size_t i = 0; i < ports_.size() && error_.empty(); ++i) {
        const std::string& choice = choices[i];
        if (choice == "none") continue;
        std::unique_ptr<SerialLine> line =
            choice == "pty" ? OpenPseudoTerminalLine(ptyPaths_[i], error_) : OpenDeviceLine(choice, error_);
        ptyFailed_ = !line && choice == "pty";
        if (line) ports_[i] = std::make_unique<SerialUart>(std::move(line));
    }
}

SerialUart* SerialPortSet::Port(int index) const {
    return index >= 0 && index < static_cast<int>(ports_.size()) ? ports_[index].get() : nullptr;
}

SerialUart* SerialPortSet::Claim(int index) {
    SerialUart* uart = Port(index);
    if (uart) claimed_[index] = true;
    return uart;
}

std::string SerialPortSet::PseudoTerminalList() const {
    std::string list;
    for (size_t i = 0; i < ptyPaths_.size(); ++i) {
        // A claimed second port gives a line such as "COM2: /dev/pts/3".
        if (claimed_[i] && !ptyPaths_[i].empty()) list += "COM" + std::to_string(i + 1) + ": " + ptyPaths_[i] + "\n";
    }
    return list;
}

}  // namespace a2
