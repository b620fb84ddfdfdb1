/*
 * Reads option text under a size limit, from a regular file in one go or from standard input piece
 * by piece. Text that is too long is cut to the limit. Standard input is waited for in poll, so
 * that a second descriptor or a deadline can end the wait.
 */
#include "host/option_files.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/host_files.h"

namespace a2 {

OptionFileResult ReadOptionFile(const std::string& path, size_t limit, std::string& bytes) {
    HostFile file = HostFile::OpenForReading(".", path);
    // One byte more than the limit tells a file that is too long.
    bytes.resize(limit + 1);
    long n = file.IsOpen() ? file.ReadFully(bytes.data(), bytes.size()) : -1;
    if (n < 0) {
        bytes.clear();
        return OptionFileResult::Unreadable;
    }
    // With a limit of 5, a file of 5 bytes gives n = 5 and Read; a longer one gives n = 6, is cut
    // to 5 and counts as TooLong.
    bytes.resize(std::min(static_cast<size_t>(n), limit));
    return static_cast<size_t>(n) > limit ? OptionFileResult::TooLong : OptionFileResult::Read;
}

OptionFileResult ReadStandardInput(size_t limit, int interruptFd,
                                   std::optional<std::chrono::steady_clock::time_point> deadline,
                                   std::string& bytes) {
    using namespace std::chrono;
    bytes.clear();
    char buffer[65536];
    for (;;) {
        int wait = -1;
        if (deadline) {
            // The cast drops fractions, so 1 ms is added: with 0.4 ms left poll waits 1 ms instead
            // of spinning at 0, and the time-out comes only once the deadline has passed.
            auto left = duration_cast<milliseconds>(*deadline - steady_clock::now() + milliseconds(1));
            if (left <= milliseconds(0)) return OptionFileResult::TimedOut;
            wait = static_cast<int>(std::min<milliseconds::rep>(left.count(), 1 << 30));
        }
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptFd, POLLIN, 0}};
        int ready = ::poll(fds, 2, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return OptionFileResult::Unreadable;
        // Looked at before standard input, so a quit wins even while input keeps coming.
        if (fds[1].revents & POLLIN) return OptionFileResult::Interrupted;
        if (ready == 0) continue;  // the deadline is checked above
        ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return OptionFileResult::Unreadable;
        if (n == 0) return OptionFileResult::Read;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            bytes.resize(limit);
            return OptionFileResult::TooLong;
        }
    }
}

}  // namespace a2
