/*
 * Runs a script and a time limit beside the emulated machine. Prepare comes first: it sets the
 * deadline, reads and parses the script, and returns an exit code when the program should end
 * instead of running. Start then launches one thread for the script and one for the deadline, each
 * only if needed, and Finish joins them. The script thread reads the keyboard state through
 * atomics, but memory, reset and trace work is posted to the emulation thread.
 */
#include "platform/automation/automation.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>

#include "core/attention.h"
#include "core/console_sink.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
#include "debugger/execution_trace.h"
#include "platform/automation/script_runner.h"
#include "platform/option_files.h"
#include "platform/options.h"

namespace a2 {

namespace {

// The running machine as a script sees it.
class MachineScriptHost : public ScriptHost {
public:
    MachineScriptHost(Machine& m, const ScreenAccess& screen, const std::atomic<bool>& ended)
        : m_(m), screen_(screen), ended_(ended) {}

    // A full queue refuses a code, so each one is offered again every millisecond until it is
    // taken. Once the program has ended nothing may empty the queue, and the loop gives up.
    void SendScanCodes(const std::vector<uint8_t>& bytes) override {
        for (uint8_t code : bytes)
            while (!PostScanCode(m_, code) && !Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool ScanCodesPending() const override {
        return m_.host.queueTail.load() != m_.host.queueHead.load();
    }
    // Bit 7 of the latch marks a key not yet taken: 0xC1 counts as waiting, 0x41 does not.
    bool KeyWaiting() const override { return (m_.keyboard.hostKeyLatch.load() & 0x80) != 0; }
    bool CapsLockOn() const override { return (m_.keyboard.state.load() & 0x80) != 0; }
    // Without a text source the screen reads as 1000 blanks, 40 x 25, so callers still get a full
    // screen.
    std::string ScreenText() const override {
        return screen_.text ? screen_.text() : std::string(1000, ' ');
    }
    bool WriteScreenshot(const std::string& path, std::string& error) override {
        if (!screen_.screenshot) return error = "no picture to take", false;
        return screen_.screenshot(path, error);
    }
    void WriteStandardOutput(const std::string& text) override {
        if (m_.platform.console) m_.platform.console->Write(text.data(), text.size());
    }
    bool Ended() const override { return ended_.load(); }
    // The cast wraps the address at 64 KB: two bytes from 0xFFFF are read at 0xFFFF and 0x0000.
    // PokeMemory wraps the same way.
    bool PeekMemory(uint16_t address, unsigned length, std::vector<uint8_t>& bytes) override {
        bytes.clear();
        return OnMachine([&](Machine& m) {
            for (unsigned i = 0; i < length; ++i) bytes.push_back(ReadMemory(m, static_cast<uint16_t>(address + i)));
        });
    }
    bool PokeMemory(uint16_t address, const std::vector<uint8_t>& bytes) override {
        return OnMachine([&](Machine& m) {
            for (size_t i = 0; i < bytes.size(); ++i) WriteMemory(m, static_cast<uint16_t>(address + i), bytes[i]);
        });
    }
    // True means that the reset was requested on the emulation thread, not that it has been
    // carried out.
    bool Reset() override {
        return OnMachine([](Machine& m) {
            RaiseEvent(m, kEventReset);
            RaiseAttention(m);
        });
    }
    bool SetTrace(bool on) override {
        return OnMachine([on](Machine& m) { on ? StartExecutionTrace(m) : StopExecutionTrace(m); });
    }

private:
    // The machine belongs to the emulation thread: the work is handed to it, and
    // this waits until it has run there; false when the program ended first.
    bool OnMachine(std::function<void(Machine&)> work) {
        struct Done {
            std::mutex lock;
            std::condition_variable ran;
            bool done = false;
        };
        // Shared, because the wait below can return while the task is still queued; the task then
        // still has a valid lock and flag to use.
        auto done = std::make_shared<Done>();
        PostHostTask(m_, [work = std::move(work), done](Machine& m) {
            work(m);
            // The work has already run by now, so the lock covers only the flag and a waiting
            // script thread can keep checking Ended meanwhile.
            std::lock_guard<std::mutex> hold(done->lock);
            done->done = true;
            done->ran.notify_all();
        });
        std::unique_lock<std::mutex> hold(done->lock);
        // The flag is tested before Ended, so work that did run is reported as done even if the
        // program ended just after. The 10 ms limit is needed because the end of the program does
        // not notify this condition variable.
        while (!done->done) {
            if (Ended()) return false;
            done->ran.wait_for(hold, std::chrono::milliseconds(10));
        }
        return true;
    }

    // Held by reference: all three must outlive the script thread.
    Machine& m_;
    const ScreenAccess& screen_;
    const std::atomic<bool>& ended_;
};

}  // namespace

// Returns nullopt to go on, or the exit code to end with. The deadline counts from here, so time
// spent reading the script from standard input is part of it; a limit of 0 or less sets none.
std::optional<int> Automation::Prepare(const Options& options, int interruptFd) {
    timeoutSeconds_ = options.timeoutSeconds;
    if (timeoutSeconds_ > 0)
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeoutSeconds_));
    if (options.script.empty()) return std::nullopt;
    std::string text;
    // Standard input may keep the program waiting for its writer, so that read also gets the
    // interrupt descriptor and the deadline.
    OptionFileResult read = options.script == "-" ? ReadStandardInput(kOptionTextLimit, interruptFd, deadline_, text)
                                                  : ReadOptionFile(options.script, kOptionTextLimit, text);
    switch (read) {
        case OptionFileResult::Read: break;
        case OptionFileResult::Unreadable:
            std::fprintf(stderr, "apple2: cannot read script %s\n", options.script.c_str());
            return kExitBadOption;
        case OptionFileResult::TooLong:
            std::fprintf(stderr, "apple2: script %s: longer than %zu bytes\n", options.script.c_str(), kOptionTextLimit);
            return kExitBadOption;
        case OptionFileResult::Interrupted: return kExitSuccess;  // as a quit of the machine would end
        case OptionFileResult::TimedOut:
            std::fprintf(stderr, "apple2: %s\n", TimeOutMessage().c_str());
            return kExitAutomationFailed;
    }
    std::string error;
    if (!ParseScript(text, steps_, error)) {
        std::fprintf(stderr, "apple2: script %s: %s\n", options.script.c_str(), error.c_str());
        return kExitBadOption;
    }
    // A trace step is refused here, before the machine runs, if no trace file was named. Otherwise
    // controlsTrace_ records that the script switches the trace.
    for (const ScriptStep& step : steps_) {
        if (step.kind != ScriptStep::Kind::Trace) continue;
        if (options.traceFile.empty()) {
            std::fprintf(stderr, "apple2: script %s: line %d: trace needs --trace FILE\n", options.script.c_str(), step.line);
            return kExitBadOption;
        }
        controlsTrace_ = true;
    }
    hasScript_ = true;
    return std::nullopt;
}

// A limit of 1 gives "1 second", every other value the plural, as in "timed out after 30 seconds".
std::string Automation::TimeOutMessage() const {
    std::ostringstream message;
    message << "timed out after " << timeoutSeconds_ << (timeoutSeconds_ == 1 ? " second" : " seconds");
    return message.str();
}

// Runs on the script or the timer thread. The exit status is stored before the quit is posted, so
// that it is in place when the machine acts on the quit.
void Automation::Fail(const std::string& message) {
    std::fprintf(stderr, "apple2: %s\n", message.c_str());
    machine_.host.exitStatus = kExitAutomationFailed;
    PostQuit(machine_);
}

// The flag is kept by address and read by both threads, so it must stay alive until Finish has
// returned.
void Automation::Start(const std::atomic<bool>& ended) {
    ended_ = &ended;
    if (hasScript_) {
        script_ = std::thread([this] {
            MachineScriptHost host(machine_, screen_, *ended_);
            std::string failure;
            // A script that merely runs out of steps leaves the machine running; only a quit step
            // or a failure stops it.
            switch (RunScript(steps_, host, failure)) {
                case ScriptResult::Failed: Fail(failure); break;
                case ScriptResult::Quit: PostQuit(machine_); break;
                case ScriptResult::Finished:
                case ScriptResult::Ended: break;
            }
        });
    }
    if (deadline_) {
        timer_ = std::thread([this] {
            std::unique_lock lock(timerMutex_);
            // Woken at once by Finish, so the end of the run is not held up.
            if (!timerStop_.wait_until(lock, *deadline_, [this] { return timerStopping_; }) && !ended_->load())
                Fail(TimeOutMessage());
        });
    }
}

// The script thread is not told to stop: it leaves when its steps are done or when it sees the
// ended flag, so that flag should be set before this call. The joinable tests cover threads that
// Start did not create.
void Automation::Finish() {
    if (script_.joinable()) script_.join();
    {
        // Setting the flag under the mutex keeps the timer from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(timerMutex_);
        timerStopping_ = true;
    }
    timerStop_.notify_all();
    if (timer_.joinable()) timer_.join();
}

}  // namespace a2
