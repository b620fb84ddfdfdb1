#include "host/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace a2 {

std::unique_ptr<TraceFile> TraceFile::Open(const std::string& path, std::string& error) {
    // Without blocking: a FIFO or a device must neither hang the start nor stall
    // the emulation, so only a regular file is taken.
    struct stat status;
    auto special = [&] { return !S_ISREG(status.st_mode); };
    if (::stat(path.c_str(), &status) == 0 && special()) {
        error = "not a regular file";
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &status) != 0 || special()) {  // replaced since the check
        ::close(fd);
        error = "not a regular file";
        return nullptr;
    }
    std::FILE* file = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<TraceFile>(new TraceFile(file));
}

TraceFile::~TraceFile() {
    std::string ignored;
    Close(ignored);
}

void TraceFile::WriteLine(std::string_view line) {
    if (!file_ || failed_) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

bool TraceFile::Close(std::string& error) {
    if (!file_) return !failed_;
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "a write failed";
    return !failed_;
}

}  // namespace a2
