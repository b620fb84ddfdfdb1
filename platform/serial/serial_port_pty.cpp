#include "platform/serial/serial_port_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial/serial_port_fd.h"

namespace a2 {

namespace {

// A pseudo-terminal has no wire: line settings have nothing to act on, its
// modem inputs always read active, and a break reaches the far end as the NUL
// byte a terminal reads for one.
class PseudoTerminalLine final : public SerialLine {
public:
    PseudoTerminalLine(int master, int slave) : master_(master), slave_(slave) {}
    ~PseudoTerminalLine() override {
        ::close(slave_);
        ::close(master_);
    }
    PseudoTerminalLine(const PseudoTerminalLine&) = delete;
    PseudoTerminalLine& operator=(const PseudoTerminalLine&) = delete;

    size_t Receive(uint8_t* buffer, size_t capacity) override { return ReadAvailable(master_, buffer, capacity); }
    bool Transmit(uint8_t byte) override { return WriteByte(master_, byte); }
    void SetFormat(const LineFormat&) override {}
    void SetBreak(bool on) override {
        if (on) WriteByte(master_, 0);
    }
    void SetModemOutputs(bool, bool) override {}
    ModemInputs ReadModemInputs() override { return {}; }
    unsigned InitialDivisor() const override { return 12; }

private:
    int master_;
    int slave_;
};

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<SerialLine> OpenPseudoTerminalLine(std::string& path, std::string& error) {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        error = Failure("cannot open a pseudo-terminal");
        return nullptr;
    }
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0 ||
        ::fcntl(master, F_SETFL, O_NONBLOCK) != 0) {
        error = Failure("cannot set up a pseudo-terminal");
        ::close(master);
        return nullptr;
    }
    // Holding the slave open keeps the terminal alive and raw between the
    // terminal programs that come and go: without it the last one to close
    // would hang it up and put echo and line editing back.
    int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave < 0 || ::tcgetattr(slave, &raw) != 0) {
        error = Failure("cannot open the pseudo-terminal's slave");
        if (slave >= 0) ::close(slave);
        ::close(master);
        return nullptr;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    path = name;
    return std::make_unique<PseudoTerminalLine>(master, slave);
}

}  // namespace a2
