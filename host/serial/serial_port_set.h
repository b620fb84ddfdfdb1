// The host serial ports COM1-COM4, each a software 8250-compatible UART in
// front of a pseudo-terminal, a host serial device or nothing at all.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "core/serial_ports.h"
#include "pc/serial_port_uart.h"

namespace a2 {

class SerialPortSet : public SerialPorts {
public:
    // Each entry "pty", "none" or a device path. Opening stops at the first port
    // that cannot be opened; Error() then says why.
    explicit SerialPortSet(const std::array<std::string, 4>& choices);

    const std::string& Error() const { return error_; }
    // The failure was a pseudo-terminal the host could not give, not a device
    // the user named.
    bool PseudoTerminalFailed() const { return ptyFailed_; }
    // The UART of COM1-COM4 (index 0-3); null when the port is absent.
    SerialUart* Port(int index) const;
    SerialUart* Claim(int index) override;
    // The path of the pseudo-terminal behind a port; empty for other ports.
    const std::string& PseudoTerminalPath(int index) const { return ptyPaths_[index]; }
    // One line "COMn: path" for each pseudo-terminal a card uses, for the user
    // to attach to.
    std::string PseudoTerminalList() const;

private:
    std::array<std::unique_ptr<SerialUart>, 4> ports_;
    std::array<std::string, 4> ptyPaths_;
    std::array<bool, 4> claimed_{};
    std::string error_;
    bool ptyFailed_ = false;
};

}  // namespace a2
