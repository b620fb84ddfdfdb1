/*
 * Turns the quit signals into a quit request to the machine: the constructor blocks them, and
 * Watch starts a thread that collects them with sigtimedwait, so no signal handler runs.
 */
#include "platform/signals.h"

#include <signal.h>

#include <ctime>

#include "core/host_interrupts.h"

namespace a2 {

namespace {
sigset_t QuitSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}
}  // namespace

void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

QuitSignals::QuitSignals() {
    sigset_t set = QuitSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitSignals::~QuitSignals() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
}

void QuitSignals::Watch(Machine& m) {
    watcher_ = std::thread([this, &m] {
        sigset_t set = QuitSet();
        // The 50 ms timeout lets the loop see stop_, so the destructor's join returns soon.
        timespec poll{0, 50'000'000};
        while (!stop_) {
            if (sigtimedwait(&set, nullptr, &poll) > 0) PostQuit(m);
        }
    });
}

}  // namespace a2
