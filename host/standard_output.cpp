#include "host/standard_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <system_error>

namespace a2 {

namespace {

// A pipe, terminal or other device reopened through /proc gets an open file
// description of its own, which can be made non-blocking without changing the
// one the shell and other processes share. A regular file never blocks; -1
// when the descriptor is kept.
int OpenNonBlocking(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) return -1;
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

StandardOutput::StandardOutput(int fd) {
    int own = OpenNonBlocking(fd);
    ownFd_ = own >= 0;
    fd_ = ownFd_ ? own : fd;
    chunkLimit_ = ownFd_ ? size_t{1} << 16 : PIPE_BUF;
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        if (ownFd_) ::close(fd_);
        throw std::system_error(errno, std::generic_category(), "cannot set up standard output");
    }
    try {
        writer_ = std::thread([this] { Run(); });
    } catch (...) {
        ::close(wake_);
        if (ownFd_) ::close(fd_);
        throw;
    }
}

StandardOutput::~StandardOutput() {
    Finish();
    ::close(wake_);
    if (ownFd_) ::close(fd_);
}

void StandardOutput::Write(const void* bytes, size_t count) {
    std::lock_guard lock(mutex_);
    if (broken_ || finishing_ || queue_.size() + count > kQueueLimit) return;
    bool wasEmpty = queue_.empty();
    queue_.append(static_cast<const char*>(bytes), count);
    if (wasEmpty) Wake();
}

void StandardOutput::Finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    Wake();
    if (writer_.joinable()) writer_.join();
}

void StandardOutput::Wake() {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

// False when the reader is gone (or the descriptor failed for good).
bool StandardOutput::WriteSome(const std::string& chunk, size_t& done) {
    size_t count = std::min(chunk.size() - done, chunkLimit_);
    ssize_t n = ::write(fd_, chunk.data() + done, count);
    if (n > 0) done += static_cast<size_t>(n);
    return n >= 0 || errno == EAGAIN || errno == EINTR;
}

void StandardOutput::Run() {
    std::string chunk;  // taken from the queue, being written
    size_t done = 0;
    for (;;) {
        bool finishing;
        {
            std::lock_guard lock(mutex_);
            if (done == chunk.size()) {
                chunk.clear();
                done = 0;
                chunk.swap(queue_);
            }
            finishing = finishing_;
        }
        if (chunk.empty() && finishing) return;
        pollfd fds[2] = {{wake_, POLLIN, 0}, {fd_, static_cast<short>(chunk.empty() ? 0 : POLLOUT), 0}};
        int ready = ::poll(fds, 2, finishing ? static_cast<int>(kStallLimit.count()) : -1);
        if (ready == 0) return;  // the reader took nothing for the stall limit: the rest is dropped
        if (fds[0].revents & POLLIN) {
            uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(wake_, &count, sizeof count);
        }
        if ((fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) && !WriteSome(chunk, done)) {
            std::lock_guard lock(mutex_);
            broken_ = true;
            queue_.clear();
            return;
        }
    }
}

}  // namespace a2
