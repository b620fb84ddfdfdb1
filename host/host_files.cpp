/*
 * Wraps a host descriptor in an owner that can be moved, and carries the program's messages to
 * standard error. Opening gives back a HostFile either way; a failed one holds -1, and its reads,
 * writes and seeks then report failure. Tell sends a line to standard error first and then to the
 * one listener, which toldLock guards across threads.
 */
#include "core/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "host/told_lines.h"

namespace a2 {

namespace {

std::mutex toldLock;
// Guarded by toldLock. Never destroyed: a thread may still tell a line while
// exit() runs the destructors of the program's statics.
std::function<void(std::string_view)>& ToldListener() {
    static auto* listener = new std::function<void(std::string_view)>;
    return *listener;
}

}  // namespace

// An empty function takes the listener away. Tell calls the listener with toldLock held, so a
// listener must not call Tell or this function: the lock is not recursive.
void SetToldLineListener(std::function<void(std::string_view line)> listener) {
    std::lock_guard<std::mutex> hold(toldLock);
    ToldListener() = std::move(listener);
}

HostFile::~HostFile() { Close(); }

HostFile::HostFile(HostFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far is closed first, or it would leak; the check above keeps a
        // move onto itself from closing the file.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

// Only a regular file (after symlinks) is opened. The open itself never waits:
// a FIFO would block it until a writer came, a device would be read for ever.
static HostFile OpenWithFlags(const std::filesystem::path& directory, const std::string& name, int flags,
                              HostFile (*make)(int, std::string)) {
    std::string path = (directory / name).string();
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        // fstat may have succeeded, on a directory for example, so errno has no reason of its own
        // to give.
        errno = EINVAL;
    }
    if (fd >= 0) ::fcntl(fd, F_SETFL, flags);  // blocking again, for the reads and writes
    return make(fd, path);
}

// Tells only why an existing regular file will not open, such as for lack of permission. A missing
// file and one that opens both give an empty string.
std::string OpenFailure(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

HostFile HostFile::OpenForReading(const std::filesystem::path& directory, const std::string& name) {
    return OpenWithFlags(directory, name, O_RDONLY, [](int fd, std::string path) { return HostFile(fd, std::move(path)); });
}

HostFile HostFile::OpenForReadingAndWriting(const std::filesystem::path& directory, const std::string& name) {
    return OpenWithFlags(directory, name, O_RDWR, [](int fd, std::string path) { return HostFile(fd, std::move(path)); });
}

long HostFile::Read(void* destination, size_t count) {
    if (fd_ < 0) return -1;
    ssize_t n;
    do {
        n = ::read(fd_, destination, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

// Read may return less than asked, so it is called until count bytes are in or the file ends: 100
// bytes wanted from a file of 60 give 60. An error gives -1, even after some bytes have arrived.
long HostFile::ReadFully(void* destination, size_t count) {
    size_t total = 0;
    auto* bytes = static_cast<uint8_t*>(destination);
    while (total < count) {
        long n = Read(bytes + total, count - total);
        if (n < 0) return -1;
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

// Returns count or -1, never a short count; after a failure part of the bytes may already be in
// the file.
long HostFile::Write(const void* source, size_t count) {
    if (fd_ < 0) return -1;
    size_t total = 0;
    auto* bytes = static_cast<const uint8_t*>(source);
    while (total < count) {
        ssize_t n = ::write(fd_, bytes + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        total += static_cast<size_t>(n);
    }
    return static_cast<long>(total);
}

bool HostFile::Seek(uint64_t offset) {
    if (fd_ < 0) return false;
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int64_t HostFile::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool HostFile::Truncate(uint64_t size) {
    int result;
    do {
        result = fd_ < 0 ? -1 : ::ftruncate(fd_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

void HostFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Lets Close be called again, and by the destructor, without closing a number that another
        // file may have been given since.
        fd_ = -1;
    }
}

void WriteStandardError(const void* bytes, size_t count) {
    auto* p = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        count -= static_cast<size_t>(n);
    }
}

std::string MessageLine(std::string_view line) {
    std::string text = "apple2: ";
    return text.append(line).append("\n");
}

void Tell(std::string_view line) {
    const std::string text = MessageLine(line);
    WriteStandardError(text.data(), text.size());
    // Taken only after standard error is written, so a slow listener does not hold back another
    // thread's line there. The listener gets the line without prefix and line end.
    std::lock_guard<std::mutex> hold(toldLock);
    if (const auto& listener = ToldListener()) listener(line);
}

}  // namespace a2
