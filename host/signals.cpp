#include "host/signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "core/host_interrupts.h"

namespace a2 {

namespace {

sigset_t QuitSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1}) sigaddset(&set, signal);
    return set;
}

void Notify(int eventFd) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(eventFd, &one, sizeof one);
}

void CloseAll(std::initializer_list<int> fds) {
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
}

}  // namespace

void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

QuitSignals::QuitSignals(Machine& m) {
    sigset_t set = QuitSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    arrived_ = ::eventfd(0, EFD_CLOEXEC);
    try {
        if (signals_ < 0 || stop_ < 0 || arrived_ < 0)
            throw std::system_error(errno, std::generic_category(), "cannot watch the quit signals");
        watcher_ = std::thread([this, &m] { Watch(m); });
    } catch (...) {
        CloseAll({signals_, stop_, arrived_});
        throw;
    }
}

QuitSignals::~QuitSignals() {
    Notify(stop_);
    watcher_.join();
    CloseAll({signals_, stop_, arrived_});
}

void QuitSignals::Watch(Machine& m) {
    for (;;) {
        pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;  // EINTR
        if (fds[1].revents & POLLIN) return;
        signalfd_siginfo info;
        if ((fds[0].revents & POLLIN) && ::read(signals_, &info, sizeof info) == sizeof info) {
            PostQuit(m);
            Notify(arrived_);
        }
    }
}

}  // namespace a2
