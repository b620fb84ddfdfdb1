// termios2 sets any rate the divisor gives, not only the standard ones.
#include "host/serial/serial_port_device.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "host/serial/serial_port_fd.h"

namespace a2 {

namespace {

// The rate at divisor 1; divisor 12 gives 115,200 / 12 = 9,600 baud.
constexpr double kUartClockBaud = 115200.0;

struct StandardSpeed {
    unsigned baud;
    unsigned code;
};

constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},     {75, B75},     {110, B110},   {134, B134},     {150, B150},     {200, B200},
    {300, B300},   {600, B600},   {1200, B1200}, {1800, B1800},   {2400, B2400},   {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

// Standard rates within 1% keep their names (115,200 / 1,048 is 110 baud);
// any other rate is set exactly.
void SetSpeed(termios2& t, unsigned divisor) {
    double baud = kUartClockBaud / divisor;
    t.c_cflag &= ~CBAUD;
    for (const StandardSpeed& speed : kStandardSpeeds) {
        // Divisor 1,048 gives 109.9, within 1.1 of 110, so B110 is used. Divisor 5 gives 23,040,
        // near no entry, and goes on to BOTHER, which makes the kernel take the rate from c_ispeed
        // and c_ospeed.
        if (std::fabs(baud - speed.baud) <= speed.baud * 0.01) {
            t.c_cflag |= speed.code;
            t.c_ispeed = t.c_ospeed = speed.baud;
            return;
        }
    }
    t.c_cflag |= BOTHER;
    t.c_ispeed = t.c_ospeed = static_cast<unsigned>(std::lround(baud));
}

// Raw bytes, no flow control and no hang-up handling: the emulated program
// sees the modem lines itself.
void MakeRaw(termios2& t) {
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL keeps a dropped carrier from hanging up the line; CREAD lets the receiver run.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    // With VMIN and VTIME both 0 a read returns at once with what is there, perhaps nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// Owns the descriptor and closes it when destroyed, hence no copies. Each setting is an ioctl on
// the device, and one that fails is passed over without a report.
class DeviceLine final : public SerialLine {
public:
    DeviceLine(int fd, unsigned initialDivisor) : fd_(fd), initialDivisor_(initialDivisor) {}
    ~DeviceLine() override { ::close(fd_); }
    DeviceLine(const DeviceLine&) = delete;
    DeviceLine& operator=(const DeviceLine&) = delete;

    size_t Receive(uint8_t* buffer, size_t capacity) override { return ReadAvailable(fd_, buffer, capacity); }
    bool Transmit(uint8_t byte) override { return WriteByte(fd_, byte); }

    void SetFormat(const LineFormat& format) override {
        termios2 t;
        if (::ioctl(fd_, TCGETS2, &t) != 0) return;
        SetSpeed(t, format.divisor);
        // Only the framing bits are replaced; speed, CREAD and CLOCAL in the same word stay as
        // they were. The old bits must go first: CS7 ORed into a CS8 left there would still be
        // CS8.
        t.c_cflag = (t.c_cflag & ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR)) | FramingFlags(format);
        ::ioctl(fd_, TCSETS2, &t);
    }

    void SetBreak(bool on) override { ::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK); }

    void SetModemOutputs(bool dtr, bool rts) override {
        int lines = 0;
        // The current lines are read first, as TIOCMSET sets them all at once and the other
        // outputs must keep their state.
        if (::ioctl(fd_, TIOCMGET, &lines) != 0) return;
        lines &= ~(TIOCM_DTR | TIOCM_RTS);
        if (dtr) lines |= TIOCM_DTR;
        if (rts) lines |= TIOCM_RTS;
        ::ioctl(fd_, TIOCMSET, &lines);
    }

    // A device without modem lines reads as connected.
    ModemInputs ReadModemInputs() override {
        int lines = 0;
        if (::ioctl(fd_, TIOCMGET, &lines) != 0) return {};
        return {(lines & TIOCM_CTS) != 0, (lines & TIOCM_DSR) != 0, (lines & TIOCM_RI) != 0, (lines & TIOCM_CD) != 0};
    }

    unsigned InitialDivisor() const override { return initialDivisor_; }

private:
    int fd_;
    unsigned initialDivisor_;
};

std::string Failure(const std::string& path) { return "cannot open serial device " + path + ": " + std::strerror(errno); }

}  // namespace

// dataBits must be 5 to 8, as it indexes the table. Seven bits, even parity and one stop bit give
// CS7 | PARENB; CMSPAR turns odd into mark and even into space parity.
uint32_t FramingFlags(const LineFormat& format) {
    static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
    tcflag_t flags = kSizes[format.dataBits - 5];
    if (format.stopBits == 2) flags |= CSTOPB;
    switch (format.parity) {
        case Parity::None: break;
        case Parity::Odd: flags |= PARENB | PARODD; break;
        case Parity::Even: flags |= PARENB; break;
        case Parity::Mark: flags |= PARENB | CMSPAR | PARODD; break;
        case Parity::Space: flags |= PARENB | CMSPAR; break;
    }
    return flags;
}

std::unique_ptr<SerialLine> OpenDeviceLine(const std::string& path, std::string& error) {
    // O_NONBLOCK keeps the open from waiting for a carrier, and stays on so that later reads and
    // writes do not wait either.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Failure(path);
        return nullptr;
    }
    termios2 t;
    // Fails on whatever is not a terminal. The message is made before the close, which could
    // change errno.
    if (::ioctl(fd, TCGETS2, &t) != 0) {
        error = Failure(path);
        ::close(fd);
        return nullptr;
    }
    // The divisor the host has set up stands until the program sets another.
    unsigned divisor = t.c_ospeed ? static_cast<unsigned>(std::lround(kUartClockBaud / t.c_ospeed)) : 12;
    // Held to the 16 bits of a UART divisor: 921,600 baud rounds 0.125 to 0 and is raised to 1.
    if (divisor < 1) divisor = 1;
    if (divisor > 0xFFFF) divisor = 0xFFFF;
    MakeRaw(t);
    ::ioctl(fd, TCSETS2, &t);
    return std::make_unique<DeviceLine>(fd, divisor);
}

}  // namespace a2
