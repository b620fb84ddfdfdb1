// The host's automation of a run: the script, the time-out, and the exit status 1
// that a failed step or a time-out leaves.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "automation/machine_script_host.h"
#include "automation/script.h"

namespace a2 {

struct Machine;

class Automation {
public:
    explicit Automation(Machine& m) : machine_(m) {}
    ~Automation() { Finish(); }

    // Reads and checks the script (a file, "-" for standard input, empty for
    // none), and starts the clock of a time-out of timeoutSeconds (0: none). When
    // the run cannot go on (the script is unusable, a quit signal came while it
    // was read from standard input, or the time-out), returns the status to end
    // with, having said why; interruptFd is readable once a quit signal has come.
    // A script's trace steps need a trace file.
    std::optional<int> Prepare(const std::string& script, double timeoutSeconds, bool hasTraceFile, int interruptFd);
    // The script turns the execution trace on and off, so it does not run from the start.
    bool ControlsTrace() const { return controlsTrace_; }
    // The files the script's steps write (screen dumps, screenshots) and read
    // (loads), as written in it.
    std::vector<std::string> StepFiles(bool written) const;
    void SetScreenAccess(ScreenAccess access) { screen_ = std::move(access); }
    void Start(const std::atomic<bool>& ended);
    void Finish();

private:
    void Fail(const std::string& message);
    std::string TimeOutMessage() const;

    Machine& machine_;
    std::vector<ScriptStep> steps_;
    bool hasScript_ = false;
    bool controlsTrace_ = false;
    double timeoutSeconds_ = 0;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    ScreenAccess screen_;
    const std::atomic<bool>* ended_ = nullptr;
    std::thread script_;
    std::thread timer_;
    std::mutex timerMutex_;
    std::condition_variable timerStop_;
    bool timerStopping_ = false;  // guarded by timerMutex_
};

}  // namespace a2
