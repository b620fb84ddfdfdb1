#include "platform/automation/automation.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "core/attention.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "debugger/execution_trace.h"
#include "platform/automation/script_runner.h"
#include "platform/options.h"

namespace a2 {

namespace {

// The running machine as a script sees it.
class MachineScriptHost : public ScriptHost {
public:
    MachineScriptHost(Machine& m, const ScreenAccess& screen, const std::atomic<bool>& ended)
        : m_(m), screen_(screen), ended_(ended) {}

    void SendScanCodes(const std::vector<uint8_t>& bytes) override {
        for (uint8_t code : bytes)
            while (!PostScanCode(m_, code) && !Ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool ScanCodesPending() const override {
        return m_.host.queueTail.load() != m_.host.queueHead.load();
    }
    bool KeyWaiting() const override { return (m_.keyboard.hostKeyLatch.load() & 0x80) != 0; }
    bool CapsLockOn() const override { return (m_.keyboard.state.load() & 0x80) != 0; }
    std::string ScreenText() const override {
        return screen_.text ? screen_.text() : std::string(1000, ' ');
    }
    bool WriteScreenshot(const std::string& path, std::string& error) override {
        if (!screen_.screenshot) return error = "no picture to take", false;
        return screen_.screenshot(path, error);
    }
    bool Ended() const override { return ended_.load(); }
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
    // The machine belongs to the emulation thread: the work is handed to it.
    bool OnMachine(std::function<void(Machine&)> work) {
        return RunOnEmulationThread(m_, std::move(work), [this] { return Ended(); });
    }

    Machine& m_;
    const ScreenAccess& screen_;
    const std::atomic<bool>& ended_;
};

}  // namespace

bool Automation::Prepare(const Options& options) {
    timeoutSeconds_ = options.timeoutSeconds;
    if (options.script.empty()) return true;
    std::string text;
    if (options.script == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "apple2: cannot read script %s\n", options.script.c_str());
            return false;
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string error;
    if (!ParseScript(text, steps_, error)) {
        std::fprintf(stderr, "apple2: script %s: %s\n", options.script.c_str(), error.c_str());
        return false;
    }
    for (const ScriptStep& step : steps_) {
        if (step.kind != ScriptStep::Kind::Trace) continue;
        if (options.traceFile.empty()) {
            std::fprintf(stderr, "apple2: script %s: line %d: trace needs --trace FILE\n", options.script.c_str(), step.line);
            return false;
        }
        controlsTrace_ = true;
    }
    hasScript_ = true;
    return true;
}

void Automation::Fail(const std::string& message) {
    std::fprintf(stderr, "apple2: %s\n", message.c_str());
    machine_.host.exitStatus = 1;
    PostQuit(machine_);
}

void Automation::Start(const std::atomic<bool>& ended) {
    ended_ = &ended;
    if (hasScript_) {
        script_ = std::thread([this] {
            MachineScriptHost host(machine_, screen_, *ended_);
            std::string failure;
            switch (RunScript(steps_, host, failure)) {
                case ScriptResult::Failed: Fail(failure); break;
                case ScriptResult::Quit: PostQuit(machine_); break;
                case ScriptResult::Finished:
                case ScriptResult::Ended: break;
            }
        });
    }
    if (timeoutSeconds_ > 0) {
        timer_ = std::thread([this] {
            auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds_);
            while (!ended_->load()) {
                if (std::chrono::steady_clock::now() >= until) {
                    std::ostringstream message;
                    message << "timed out after " << timeoutSeconds_ << (timeoutSeconds_ == 1 ? " second" : " seconds");
                    Fail(message.str());
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
}

void Automation::Finish() {
    if (script_.joinable()) script_.join();
    if (timer_.joinable()) timer_.join();
}

}  // namespace a2
