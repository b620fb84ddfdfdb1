// The files that options name (--load, --labels, --script): regular files only,
// opened without blocking (a FIFO or a device is refused, never waited on) and
// read with a size limit; and standard input for a script, whose reading gives
// way to a quit signal and to the run's time-out.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace a2 {

// A script or a label file is text of at most this many bytes.
constexpr size_t kOptionTextLimit = size_t{1} << 20;

enum class OptionFileResult {
    Read,
    Unreadable,   // missing, not a regular file, or a read failed
    TooLong,      // bytes holds the first limit bytes
    Interrupted,  // a quit signal came first
    TimedOut,     // the deadline came first
};

// path is taken from the current directory.
OptionFileResult ReadOptionFile(const std::string& path, size_t limit, std::string& bytes);

// Reads standard input to its end; stops when interruptFd becomes readable or
// at the deadline.
OptionFileResult ReadStandardInput(size_t limit, int interruptFd,
                                   std::optional<std::chrono::steady_clock::time_point> deadline,
                                   std::string& bytes);

}  // namespace a2
