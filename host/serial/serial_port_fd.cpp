#include "host/serial/serial_port_fd.h"

#include <unistd.h>

#include <cerrno>

namespace a2 {

size_t ReadAvailable(int fd, uint8_t* buffer, size_t capacity) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, capacity);
        if (n > 0) return static_cast<size_t>(n);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

// A line that has gone away (a device unplugged) swallows the byte, as a wire
// with nothing at its end does, so that the program is not held up for ever.
bool WriteByte(int fd, uint8_t byte) {
    for (;;) {
        ssize_t n = ::write(fd, &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return !(n == 0 || errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

}  // namespace a2
