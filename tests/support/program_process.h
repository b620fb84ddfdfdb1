// The real emulator program as a process of its own, started through the shell
// in a directory, so that a test can close, redirect or limit what the process
// gets (`2>&-`, `| head -c 5`, `ulimit -v`), signal it and await its end.
#pragma once
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace a2::test {

// The program's path, quoted for the shell.
inline const std::string kApple2 = "'" APPLE2_BINARY "'";

class ProgramProcess {
public:
    // Runs `cd DIR && COMMAND` with /bin/sh; COMMAND should exec the program
    // (`exec apple2 ...`, or `apple2 ... | head` when the shell itself is meant).
    ProgramProcess(const std::filesystem::path& dir, const std::string& command) {
        std::string script = "cd '" + dir.string() + "' && " + command;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        pidfd_ = pid_ > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
    }
    ~ProgramProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait(std::chrono::seconds(10));
        }
        if (pidfd_ >= 0) ::close(pidfd_);
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return pid_ > 0 && pidfd_ >= 0; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal) const {
        if (!reaped_) ::kill(pid_, signal);
    }
    // Waits up to limit for the process to end; false when it still runs.
    bool Wait(std::chrono::milliseconds limit) {
        if (reaped_) return true;
        pollfd ended{pidfd_, POLLIN, 0};
        if (::poll(&ended, 1, static_cast<int>(limit.count())) != 1) return false;
        reaped_ = ::waitpid(pid_, &status_, 0) == pid_;
        return reaped_;
    }
    // The exit status, or 128 + the signal that ended it (as the shell says).
    int Status() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_); }

private:
    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool reaped_ = false;
    int status_ = 0;
};

// A pipe between the test and the program: the program gets one end by its
// number in the command (`>&N`), and Redirect closes both numbers there, so
// that only the test holds the other end.
class TestPipe {
public:
    TestPipe() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~TestPipe() {
        CloseReadEnd();
        CloseWriteEnd();
    }
    TestPipe(const TestPipe&) = delete;
    TestPipe& operator=(const TestPipe&) = delete;

    // The program's standard input ("<"), output (">") or error ("2>") on the pipe.
    std::string Redirect(const std::string& stream) const {
        std::string read = std::to_string(fds_[0]), write = std::to_string(fds_[1]);
        std::string own = stream == "<" ? "<&" + read : stream + "&" + write;
        return own + " " + read + "<&- " + write + ">&-";
    }
    void CloseReadEnd() { Close(fds_[0]); }
    void CloseWriteEnd() { Close(fds_[1]); }
    // Reads one line, its line feed included, waiting at most limit for each byte.
    std::string ReadLine(std::chrono::milliseconds limit) const {
        std::string line;
        while (line.empty() || line.back() != '\n') {
            std::string byte = Read(1, limit);
            if (byte.empty()) break;
            line += byte;
        }
        return line;
    }
    // Reads exactly count bytes, waiting at most limit for each; what arrived.
    std::string Read(size_t count, std::chrono::milliseconds limit) const {
        std::string bytes;
        while (bytes.size() < count) {
            pollfd readable{fds_[0], POLLIN, 0};
            char buffer[256];
            if (::poll(&readable, 1, static_cast<int>(limit.count())) != 1) break;
            ssize_t n = ::read(fds_[0], buffer, std::min(sizeof buffer, count - bytes.size()));
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int fds_[2];
};

// Runs COMMAND to its end (at most a minute) and gives its status; -1 when it
// did not end.
inline int RunProgramCommand(const std::filesystem::path& dir, const std::string& command) {
    ProgramProcess process(dir, command);
    if (!process.Started() || !process.Wait(std::chrono::minutes(1))) return -1;
    return process.Status();
}

}  // namespace a2::test
