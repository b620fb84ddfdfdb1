// SIGINT, SIGTERM and SIGHUP end the program as the exit event does, so that
// modified disk tracks are written back and the host is restored.
#pragma once
#include <atomic>
#include <thread>

namespace a2 {

struct Machine;

// A file-size limit (ulimit -f) must not kill the program in a disk write-back:
// SIGXFSZ is ignored, so the write fails (EFBIG) like any failed write-back.
void IgnoreFileSizeSignal();

class QuitSignals {
public:
    // Blocks the signals in the calling thread and every thread started after it;
    // construct before starting any other thread.
    QuitSignals();
    ~QuitSignals();
    void Watch(Machine& m);  // from now on a signal asks the machine to quit

private:
    std::atomic<bool> stop_{false};
    std::thread watcher_;
};

}  // namespace a2
