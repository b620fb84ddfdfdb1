// The execution trace's lines in a file.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "core/trace_output.h"

namespace a2 {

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
    int RegularFileDescriptor() const { return regular_ && file_ ? ::fileno(file_) : -1; }
    ~TraceFile() override;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void WriteLine(std::string_view line) override;
    // Writes out what is buffered; false, with the reason in error, when a
    // write failed at any time.
    bool Close(std::string& error);

private:
    TraceFile(std::FILE* file, bool regular) : file_(file), regular_(regular) {}

    std::FILE* file_;
    bool regular_;
    int failure_ = 0;  // the errno of the first write that failed
};

}  // namespace a2
