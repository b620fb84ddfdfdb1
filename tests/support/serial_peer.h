// The far end of a pseudo-terminal serial port, as a terminal program holds it.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

namespace a2::test {

class SerialPeer {
public:
    explicit SerialPeer(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {}
    ~SerialPeer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Writes everything, waiting for room as long as it takes.
    void Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<size_t>(n));
            } else if (n < 0 && errno != EAGAIN) {
                return;  // hung up
            } else {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            }
        }
    }

    // Reads until count bytes came or nothing more came within quiet.
    std::string Receive(size_t count, std::chrono::milliseconds quiet = std::chrono::milliseconds(1000)) {
        std::string bytes;
        char buffer[4096];
        while (bytes.size() < count) {
            ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n > 0) {
                bytes.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno != EAGAIN) break;  // the emulator has gone: hung up
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
        }
        return bytes;
    }

    // Whatever waits to be read now.
    std::string Drain() { return Receive(static_cast<size_t>(-1), std::chrono::milliseconds(50)); }

private:
    int fd_;
};

}  // namespace a2::test
