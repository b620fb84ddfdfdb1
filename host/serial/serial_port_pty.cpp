#include "host/serial/serial_port_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/serial/serial_port_fd.h"

namespace a2 {

namespace {

// A pseudo-terminal has no wire: line settings have nothing to act on, and a
// break reaches the far end as the NUL byte a terminal reads for one. Whether
// a terminal program holds the far end open stands for the cable: DCD and DSR
// are active only then, and what the Apple sends meanwhile is dropped, as a
// line with nothing at its end does, so no program can be held up by it.
class PseudoTerminalLine final : public SerialLine {
public:
    explicit PseudoTerminalLine(int master) : master_(master) {}
    ~PseudoTerminalLine() override { ::close(master_); }
    PseudoTerminalLine(const PseudoTerminalLine&) = delete;
    PseudoTerminalLine& operator=(const PseudoTerminalLine&) = delete;

    size_t Receive(uint8_t* buffer, size_t capacity) override { return ReadAvailable(master_, buffer, capacity); }
    bool Transmit(uint8_t byte) override { return !TerminalAttached() || WriteByte(master_, byte); }
    void SetFormat(const LineFormat&) override {}
    void SetBreak(bool on) override {
        if (on && TerminalAttached()) WriteByte(master_, 0);
    }
    void SetModemOutputs(bool, bool) override {}
    ModemInputs ReadModemInputs() override {
        bool attached = TerminalAttached();
        return {.cts = true, .dsr = attached, .ri = false, .dcd = attached};
    }
    unsigned InitialDivisor() const override { return 12; }

private:
    // The master reads as hung up while no descriptor of the slave is open.
    bool TerminalAttached() const {
        pollfd p{master_, POLLIN, 0};
        return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
    }

    int master_;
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
    // The slave is opened once to make it raw; the settings stay with the
    // pseudo-terminal for every terminal program that opens it later. Closed
    // again, it leaves the master hung up until one does.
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
    ::close(slave);
    path = name;
    return std::make_unique<PseudoTerminalLine>(master);
}

}  // namespace a2
