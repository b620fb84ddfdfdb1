/*
 * Opens disk images on the host, locks them, and rescues the content of one whose name no longer
 * leads to it. OpenImage tries for writing and falls back to reading; LockedByAnotherProgram works
 * on the descriptor that results. SaveWhenDisplaced notices the loss through Displaced and copies
 * through SaveContent from the descriptor, which still reaches the old content; the path kept in
 * Displacement carries the finding from call to call.
 */
#include "cards/image_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace a2 {

namespace {

int LastError() { return errno != 0 ? errno : EIO; }

}  // namespace

OpenedImage OpenImage(const std::filesystem::path& directory, const std::string& name) {
    namespace fs = std::filesystem;
    constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    OpenedImage image;
    std::error_code ignored;
    // Cleared so that LastError does not report an error from before this call; with none set it
    // gives EIO.
    errno = 0;
    if ((fs::status(directory / name, ignored).permissions() & kAnyWrite) != fs::perms::none)
        image.file = HostFile::OpenForReadingAndWriting(directory, name);
    image.writable = image.file.IsOpen();
    if (!image.writable) image.file = HostFile::OpenForReading(directory, name);
    if (!image.file.IsOpen() || fstat(image.file.Descriptor(), &image.status) != 0) {
        // Taken before Close, which could change errno.
        image.error = LastError();
        image.file.Close();
    }
    return image;
}

bool LockedByAnotherProgram(const HostFile& file) {
    int result;
    do {
        // Does not wait: a lock held elsewhere fails at once with EWOULDBLOCK, and only that
        // failure makes the result true.
        result = flock(file.Descriptor(), LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result != 0 && errno == EWOULDBLOCK;
}

bool Displaced(const HostFile& file) {
    struct stat named {}, open {};
    if (fstat(file.Descriptor(), &open) != 0) return false;
    // Device and inode together identify a file, so a new file under the old name counts as
    // displaced even with equal content.
    return stat(file.Path().c_str(), &named) != 0 || named.st_dev != open.st_dev || named.st_ino != open.st_ino;
}

namespace {

std::string SavedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return path + ".saved-" + stamp;
}

int SaveContent(HostFile& file, const std::string& savedPath) {
    int out;
    do {
        out = open(savedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (out < 0 && errno == EINTR);
    if (out < 0) return LastError();
    int error = file.Seek(0) ? 0 : LastError();
    static uint8_t block[65536];
    for (long count; error == 0 && (count = file.Read(block, sizeof block)) != 0;) {
        if (count < 0) {
            error = LastError();
            break;
        }
        for (long done = 0; done < count && error == 0;) {
            // A write may take only part: if 40,000 of 65,536 bytes go out, the next turn sends
            // the remaining 25,536.
            ssize_t n = write(out, block + done, static_cast<size_t>(count - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) error = LastError();
            else done += n;
        }
    }
    // Some write errors show up only at close; an earlier error is kept.
    if (close(out) != 0 && error == 0) error = LastError();
    return error;
}

}  // namespace

void SaveWhenDisplaced(HostFile& file, Displacement& displacement) {
    if (displacement.savedPath.empty()) {
        if (!Displaced(file)) return;
        displacement.savedPath = SavedName(file.Path());
        ++displacement.files;
        Tell(file.Path() + " was deleted or replaced while in use; its content is saved in " + displacement.savedPath);
    }
    if (int error = SaveContent(file, displacement.savedPath))
        Tell(displacement.savedPath + ": not saved: " + std::generic_category().message(error));
}

}  // namespace a2
