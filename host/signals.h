// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGUSR1 end the program as the exit
// event does, so that modified disk tracks are written back and the host is
// restored. They are watched from the very start, before anything that can
// block, and the watcher wakes the moment one arrives.
#pragma once
#include <pthread.h>

#include <string>

namespace a2 {

struct Machine;

// A file-size limit (ulimit -f) must not kill the program in a disk write-back:
// SIGXFSZ is ignored, so the write fails (EFBIG) like any failed write-back.
void IgnoreFileSizeSignal();

class QuitSignals {
public:
    // Blocks the signals in the calling thread and every thread started after it,
    // and from now on a signal asks m to quit; construct before starting any
    // other thread. When the watcher cannot be set up, Failure() says why; it
    // throws nothing, for a host short of memory has none left for an exception.
    explicit QuitSignals(Machine& m);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable (never reset) once a signal has arrived, for a wait of the host's
    // own outside the machine, such as reading a script from standard input.
    int ArrivedDescriptor() const { return arrived_; }

    // Empty once the watcher runs.
    std::string Failure() const;

private:
    static void* Watch(void* self);

    Machine& m_;

    int signals_ = -1;  // a signalfd of the quit signals
    int stop_ = -1;     // an eventfd: the watcher ends
    int arrived_ = -1;  // an eventfd
    int error_ = 0;     // errno of the failed setup
    bool started_ = false;
    pthread_t watcher_{};
};

}  // namespace a2
