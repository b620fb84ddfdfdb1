/*
 * Turns quit signals into a quit request for the machine. The constructor blocks them and starts a
 * thread that waits on a signalfd; for each signal it reads, the thread posts the quit and makes
 * arrived_ readable. The destructor ends the thread through stop_.
 */
#include "host/signals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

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

// A write past the file-size limit then fails with EFBIG, which the writer can report, instead of
// killing the process.
void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

QuitSignals::QuitSignals(Machine& m) : m_(m) {
    sigset_t set = QuitSet();
    // Blocked before the watcher starts, which inherits the mask. A thread started earlier keeps
    // its own mask and could still take a signal by its default action, so this must run before
    // other threads are made.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    arrived_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || stop_ < 0 || arrived_ < 0)
        error_ = errno;
    else
        error_ = pthread_create(&watcher_, nullptr, &QuitSignals::Watch, this);
    started_ = error_ == 0;
    if (!started_) {
        CloseAll({signals_, stop_, arrived_});
        signals_ = stop_ = arrived_ = -1;
    }
}

QuitSignals::~QuitSignals() {
    if (!started_) return;
    // The watcher uses all three descriptors, so it is woken and joined before they are closed.
    Notify(stop_);
    pthread_join(watcher_, nullptr);
    CloseAll({signals_, stop_, arrived_});
}

std::string QuitSignals::Failure() const {
    if (started_) return {};
    return std::string("cannot watch the quit signals: ") + std::strerror(error_);
}

void* QuitSignals::Watch(void* self) {
    QuitSignals& q = *static_cast<QuitSignals*>(self);
    for (;;) {
        pollfd fds[2] = {{q.signals_, POLLIN, 0}, {q.stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;  // EINTR
        if (fds[1].revents & POLLIN) return nullptr;
        signalfd_siginfo info;
        if ((fds[0].revents & POLLIN) && ::read(q.signals_, &info, sizeof info) == sizeof info) {
            // Posted first, so whoever wakes on arrived_ finds the quit already there.
            PostQuit(q.m_);
            Notify(q.arrived_);
        }
    }
}

}  // namespace a2
