// The execution trace's lines in a file.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/trace_output.h"

namespace a2 {

// Lines are gathered in a large block; a full block is written by a thread of
// its own while the emulation fills the next, so that the system's writes do
// not stand in the emulation's way.
class TraceFile : public TraceOutput {
public:
    // A regular file, a character device, a pipe or FIFO with a reader, or "-"
    // for standard output; nullptr, with the reason in error, for anything
    // else or when it cannot be opened. Never waits, and writes nothing: a
    // regular file keeps what it holds until Begin.
    static std::unique_ptr<TraceFile> Open(const std::string& path, std::string& error);
    // Once start-up has succeeded: a regular file is emptied for the lines.
    void Begin();
    // The descriptor of a regular file, -1 for a stream.
    int RegularFileDescriptor() const { return regular_ ? fd_ : -1; }
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // One thread at a time (the emulation's).
    void WriteLine(std::string_view line) override;
    // Writes out what is gathered; false, with the reason in error, when a
    // write failed at any time.
    bool Close(std::string& error);

private:
    TraceFile(int fd, bool regular) : fd_(fd), regular_(regular) {}
    // Gives the gathered lines to the writer, once it has written the block before.
    void HandOver();
    void WriteBlocks();
    void WriteOut(const std::string& block);

    int fd_;
    bool regular_;
    std::atomic<int> failure_{0};  // the errno of the first write that failed
    std::string gathering_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::string writing_;  // guarded by lock_ while pending_ is false
    bool pending_ = false;  // guarded by lock_
    bool closing_ = false;  // guarded by lock_
    std::thread writer_;
};

}  // namespace a2
