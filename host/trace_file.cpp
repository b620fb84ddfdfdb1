#include "host/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace a2 {

std::unique_ptr<TraceFile> TraceFile::Open(const std::string& path, std::string& error) {
    auto fail = [&](const char* reason) {
        error = reason;
        return nullptr;
    };
    // Standard output is shared with the program's own output: a copy of the
    // descriptor, so that closing the trace leaves it open.
    int fd = path == "-" ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                         : ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    // Without blocking, a FIFO nobody reads cannot hang the start: it is refused.
    if (fd < 0) return fail(errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno));
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    bool regular = S_ISREG(status.st_mode);
    if (!regular && !S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        ::close(fd);
        return fail("not a regular file, a device or a pipe");
    }
    // A device or a pipe (one with a reader) is written as a stream, waiting
    // for its reader as standard output would.
    if (!regular && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TraceFile>(new TraceFile(fd, regular));
}

namespace {

// A trace writes millions of lines a second: few, large writes.
constexpr size_t kBlockBytes = 1 << 20;

}  // namespace

void TraceFile::Begin() {
    if (regular_ && fd_ >= 0 && ::ftruncate(fd_, 0) != 0 && !failure_) failure_ = errno;
}

TraceFile::~TraceFile() {
    std::string ignored;
    Close(ignored);
}

void TraceFile::WriteLine(std::string_view line) {
    if (fd_ < 0 || failure_.load(std::memory_order_relaxed)) return;
    if (gathering_.capacity() < kBlockBytes) gathering_.reserve(kBlockBytes + 256);
    gathering_.append(line);
    gathering_.push_back('\n');
    if (gathering_.size() >= kBlockBytes) HandOver();
}

void TraceFile::HandOver() {
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread([this] { WriteBlocks(); });
        } catch (const std::system_error&) {
            // No thread to be had: the emulation writes its blocks itself.
            WriteOut(gathering_);
            gathering_.clear();
            return;
        }
    }
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !pending_; });
    writing_.swap(gathering_);
    pending_ = true;
    hold.unlock();
    changed_.notify_all();
    gathering_.clear();
}

void TraceFile::WriteBlocks() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return pending_ || closing_; });
        if (!pending_) return;
        hold.unlock();
        WriteOut(writing_);
        writing_.clear();
        hold.lock();
        pending_ = false;
        changed_.notify_all();
    }
}

void TraceFile::WriteOut(const std::string& block) {
    for (size_t done = 0; done < block.size() && !failure_.load(std::memory_order_relaxed);) {
        ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            failure_ = errno;
        }
    }
}

bool TraceFile::Close(std::string& error) {
    if (fd_ >= 0) {
        if (!gathering_.empty()) HandOver();
        if (writer_.joinable()) {
            {
                std::lock_guard<std::mutex> hold(lock_);
                closing_ = true;
            }
            changed_.notify_all();
            writer_.join();
        }
        // The last block, when there was no thread for it.
        WriteOut(gathering_);
        gathering_.clear();
        if (::close(fd_) != 0 && !failure_) failure_ = errno ? errno : EIO;
        fd_ = -1;
    }
    if (failure_) error = std::strerror(failure_);
    return !failure_;
}

}  // namespace a2
