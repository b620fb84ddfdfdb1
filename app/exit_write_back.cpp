#include "app/exit_write_back.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/host_interrupts.h"

namespace a2 {

namespace {

// An exit handler takes no argument, so the running machine is reached
// through these, as a signal handler would reach it.
std::atomic<Machine*> runningMachine{nullptr};
std::atomic<const std::atomic<bool>*> machineEnded{nullptr};
// Held while the handler uses the machine, so that the run cannot end and take
// the machine (its wake signal, its ended flag) away under it.
std::mutex handlerLock;

constexpr auto kLongestShutDown = std::chrono::seconds(5);

void EndMachineBeforeExit() {
    std::lock_guard<std::mutex> hold(handlerLock);
    Machine* m = runningMachine.exchange(nullptr);
    const std::atomic<bool>* ended = machineEnded.load();
    if (!m || !ended) return;
    PostQuit(*m);
    auto until = std::chrono::steady_clock::now() + kLongestShutDown;
    while (!ended->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

ExitWriteBack::ExitWriteBack(Machine& m, const std::atomic<bool>& ended) {
    static const bool registered = std::atexit(EndMachineBeforeExit) == 0;
    (void)registered;
    machineEnded.store(&ended);
    runningMachine.store(&m);
}

ExitWriteBack::~ExitWriteBack() {
    std::lock_guard<std::mutex> hold(handlerLock);
    runningMachine.store(nullptr);
}

}  // namespace a2
