#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace a2 {

namespace {

// A name of its own in the target's directory, so that the rename stays on one
// file system and no other writer can take it.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        temporary = target;
        temporary.replace_filename("." + target.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(counter++) + ".tmp");
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    auto fail = [&](const char* reason) {
        error = path.string() + ": " + reason;
        return false;
    };
    // The file a symlink names, through a chain of them, whether it is there
    // yet or not: a dangling link gets its target made.
    std::error_code ignored;
    fs::path target = path;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, ignored); ++hops) {
        fs::path next = fs::read_symlink(target, ignored);
        if (next.empty()) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return fail("not a regular file");

    fs::path temporary;
    int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0) return fail(std::strerror(errno));
    bool written = WriteAll(fd, bytes) && (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && ::fsync(fd) == 0;
    int number = errno;
    if (::close(fd) != 0 && written) written = false, number = errno;
    if (written && ::rename(temporary.c_str(), target.c_str()) != 0) written = false, number = errno;
    if (written) return true;
    ::unlink(temporary.c_str());
    return fail(std::strerror(number));
}

}  // namespace a2
