// Host file services: files are opened by bare name in the machine's directory
// (the current directory of the program), read, written, sought and closed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace a2 {

class HostFile {
public:
    HostFile() = default;
    ~HostFile();
    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;

    // Only a regular file (after symlinks) opens; a FIFO, device or directory
    // is refused at once, as a missing file is.
    static HostFile OpenForReading(const std::filesystem::path& directory, const std::string& name);
    static HostFile OpenForReadingAndWriting(const std::filesystem::path& directory, const std::string& name);

    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read (fewer at the end of the file), or -1 on an error.
    long Read(void* destination, size_t count);
    // Reads until count bytes arrived, the file ended or an error; -1 on an error.
    long ReadFully(void* destination, size_t count);
    // Bytes written, or -1 on an error.
    long Write(const void* source, size_t count);
    bool Seek(uint64_t offset);
    // The file's size, or -1 on an error.
    int64_t Size() const;
    bool Truncate(uint64_t size);
    void Close();
    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }

private:
    HostFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// Why the regular file at path cannot be opened for reading: the system's
// reason ("Permission denied"); empty when it opens, or when there is no such
// file (no regular file counts as none).
std::string OpenFailure(const std::filesystem::path& path);

// Writes all bytes to standard error in one write.
void WriteStandardError(const void* bytes, size_t count);

// One of the program's own messages as every one of them stands on standard
// error: "apple2: LINE" and a line end.
std::string MessageLine(std::string_view line);
// Writes MessageLine(line) to standard error in one write.
void Tell(std::string_view line);

}  // namespace a2
