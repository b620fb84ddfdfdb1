// Standard output as the emulated program's console. Writers only queue their
// bytes; a thread of its own writes them out without ever blocking, so a reader
// that stalls holds up neither the machine nor the end of the run, and one that
// goes away (EPIPE) costs only the bytes it would have read.
#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "core/console_sink.h"

namespace a2 {

class StandardOutput final : public ConsoleSink {
public:
    // Bytes queued beyond this while the reader lags are dropped.
    static constexpr size_t kQueueLimit = size_t{1} << 20;
    // At the end, the queue is given up once the reader has taken nothing for this long.
    static constexpr std::chrono::milliseconds kStallLimit{500};

    // Throws std::system_error when the writing thread cannot be started.
    explicit StandardOutput(int fd);
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Any thread.
    void Write(const void* bytes, size_t count) override;
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    // Writes out what is queued, within the stall limit, and stops the thread.
    void Finish();

private:
    void Run();
    void Wake();
    bool WriteSome(const std::string& chunk, size_t& done);

    int fd_;          // where the bytes go: a descriptor of its own that never blocks, where one can be had
    bool ownFd_;
    size_t chunkLimit_;  // PIPE_BUF on a shared descriptor, so that a write a poll allowed never blocks
    int wake_;        // an eventfd: bytes queued, or the end
    std::mutex mutex_;
    std::string queue_;      // guarded by mutex_
    bool finishing_ = false;  // guarded by mutex_
    bool broken_ = false;     // guarded by mutex_: the reader is gone
    std::thread writer_;
};

}  // namespace a2
