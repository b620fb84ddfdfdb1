#include "host/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    bool ready = regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    std::FILE* file = ready ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // A trace writes millions of lines a second: few, large writes.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
    return std::unique_ptr<TraceFile>(new TraceFile(file, regular));
}

void TraceFile::Begin() {
    if (regular_ && file_ && ::ftruncate(::fileno(file_), 0) != 0 && !failure_) failure_ = errno;
}

TraceFile::~TraceFile() {
    std::string ignored;
    Close(ignored);
}

void TraceFile::WriteLine(std::string_view line) {
    if (!file_ || failure_) return;
    // Only the emulation thread writes: the stream's lock is not needed.
    if (::fwrite_unlocked(line.data(), 1, line.size(), file_) != line.size() || ::fputc_unlocked('\n', file_) == EOF)
        failure_ = errno ? errno : EIO;
}

bool TraceFile::Close(std::string& error) {
    if (file_) {
        if (std::fflush(file_) != 0 && !failure_) failure_ = errno ? errno : EIO;
        if (std::fclose(file_) != 0 && !failure_) failure_ = errno ? errno : EIO;
        file_ = nullptr;
    }
    if (failure_) error = std::strerror(failure_);
    return !failure_;
}

}  // namespace a2
