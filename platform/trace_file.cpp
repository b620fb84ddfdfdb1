/*
 * Writes text lines to a file through C stdio; the first failed write sets failed_, later lines
 * are dropped, and Close reports the outcome.
 */
#include "platform/trace_file.h"

#include <cerrno>
#include <cstring>

namespace a2 {

std::unique_ptr<TraceFile> TraceFile::Open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = std::strerror(errno);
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
    // A repeated Close, such as the destructor's after an explicit one, gives the same verdict but
    // leaves error untouched.
    if (!file_) return !failed_;
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "a write failed";
    return !failed_;
}

}  // namespace a2
