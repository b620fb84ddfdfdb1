#include "platform/automation/automation.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "core/console_sink.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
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
    void WriteStandardOutput(const std::string& text) override {
        if (m_.platform.console) m_.platform.console->Write(text.data(), text.size());
    }
    bool Ended() const override { return ended_.load(); }

private:
    Machine& m_;
    const ScreenAccess& screen_;
    const std::atomic<bool>& ended_;
};

}  // namespace

std::optional<int> Automation::Prepare(const Options& options, int interruptFd) {
    timeoutSeconds_ = options.timeoutSeconds;
    if (timeoutSeconds_ > 0)
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(timeoutSeconds_));
    if (options.script.empty()) return std::nullopt;
    std::string text;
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
    hasScript_ = true;
    return std::nullopt;
}

std::string Automation::TimeOutMessage() const {
    std::ostringstream message;
    message << "timed out after " << timeoutSeconds_ << (timeoutSeconds_ == 1 ? " second" : " seconds");
    return message.str();
}

void Automation::Fail(const std::string& message) {
    std::fprintf(stderr, "apple2: %s\n", message.c_str());
    machine_.host.exitStatus = kExitAutomationFailed;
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
    if (deadline_) {
        timer_ = std::thread([this] {
            while (!ended_->load()) {
                if (std::chrono::steady_clock::now() >= *deadline_) {
                    Fail(TimeOutMessage());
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
