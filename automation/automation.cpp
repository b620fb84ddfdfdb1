/*
 * Drives a run from outside the emulation thread: one thread carries out the script's steps,
 * another waits for the deadline. Prepare comes first and settles the deadline, the parsed steps
 * and the machine's run gate; Start then launches the threads that are needed, and Finish joins
 * them. The steps don't change once the script thread runs, so it reads them without a lock. A
 * failed step and an expired deadline both go through Fail, which records the exit status and asks
 * the machine to quit.
 */
#include "automation/automation.h"

#include <chrono>
#include <sstream>

#include "automation/machine_script_host.h"
#include "automation/script_runner.h"
#include "core/host_files.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
#include "host/option_files.h"

namespace a2 {

std::optional<int> Automation::Prepare(const std::string& script, double timeoutSeconds, bool hasTraceFile,
                                       int interruptFd) {
    timeoutSeconds_ = timeoutSeconds;
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    // A time-out further off than the clock can count (inf, 9.23e9 s) never comes.
    std::chrono::duration<double> reach = Clock::time_point::max() - now;
    // Zero, a negative number and NaN all fail this test and leave no deadline. The upper bound
    // also keeps the cast and the addition from overflowing the clock's range.
    if (timeoutSeconds_ > 0 && timeoutSeconds_ < reach.count())
        deadline_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds_));
    if (script.empty()) return std::nullopt;
    std::string text;
    // Standard input may keep the reader waiting, so this read gets the deadline and the interrupt
    // descriptor; the time spent on it counts against the run's time-out.
    OptionFileResult read = script == "-" ? ReadStandardInput(kOptionTextLimit, interruptFd, deadline_, text)
                                                  : ReadOptionFile(script, kOptionTextLimit, text);
    switch (read) {
        case OptionFileResult::Read: break;
        case OptionFileResult::Unreadable:
            Tell("cannot read script " + script);
            return kExitBadOption;
        case OptionFileResult::TooLong:
            Tell("script " + script + ": longer than " + std::to_string(kOptionTextLimit) + " bytes");
            return kExitBadOption;
        case OptionFileResult::Interrupted: return kExitSuccess;  // as a quit of the machine would end
        case OptionFileResult::TimedOut:
            Tell(TimeOutMessage());
            return kExitAutomationFailed;
    }
    std::string error;
    if (!ParseScript(text, steps_, error)) {
        Tell("script " + script + ": " + error);
        return kExitBadOption;
    }
    // Trace steps are checked before the machine starts, so a missing trace file ends the run here
    // and not halfway through the script.
    for (const ScriptStep& step : steps_) {
        if (step.kind != ScriptStep::Kind::Trace) continue;
        if (!hasTraceFile) {
            Tell("script " + script + ": line " + std::to_string(step.line) + ": trace needs --trace FILE");
            return kExitBadOption;
        }
        controlsTrace_ = true;
    }
    hasScript_ = true;
    // Enabled only after the checks above, so an early return leaves the gate as it was. From here
    // the machine waits for the script's steps until ReleaseGate.
    machine_.clock.gate.enabled = true;
    return std::nullopt;
}

std::vector<std::string> Automation::StepFiles(bool written) const {
    std::vector<std::string> files;
    for (const ScriptStep& step : steps_) {
        // A screen dump to "-" goes to standard output and so names no file.
        bool writes = step.kind == ScriptStep::Kind::Screenshot || (step.kind == ScriptStep::Kind::Screen && step.text != "-");
        if (written ? writes : step.kind == ScriptStep::Kind::Load) files.push_back(step.text);
    }
    return files;
}

std::string Automation::TimeOutMessage() const {
    std::ostringstream message;
    // The stream prints 1 as "1" and 2.5 as "2.5"; std::to_string would give "1.000000".
    message << "timed out after " << timeoutSeconds_ << (timeoutSeconds_ == 1 ? " second" : " seconds");
    return message.str();
}

void Automation::Fail(const std::string& message) {
    Tell(message);
    // Set before the quit is posted, so that the status is already in place when the machine acts
    // on it.
    machine_.host.exitStatus = kExitAutomationFailed;
    PostQuit(machine_);
}

void Automation::Start(const std::atomic<bool>& ended) {
    // Only the address is kept, so the flag must outlive both threads, that is, last until Finish
    // has returned.
    ended_ = &ended;
    if (hasScript_) {
        script_ = std::thread([this] {
            MachineScriptHost host(machine_, screen_, *ended_, MachineScriptHost::Time::Steps);
            std::string failure;
            AwaitFirstStop(machine_);
            // Asked to end at the start (a signal, an output refused): no step runs.
            if (machine_.host.quitRequested.load()) return;
            // After Finished the gate is released and the machine runs on by itself; after Ended
            // the program is already stopping and nothing more is asked of it.
            switch (RunScript(steps_, host, failure)) {
                case ScriptResult::Failed: Fail(failure); break;
                case ScriptResult::Quit: PostQuit(machine_); break;
                case ScriptResult::Finished: ReleaseGate(machine_); break;
                case ScriptResult::Ended: break;
            }
        });
    }
    if (deadline_) {
        timer_ = std::thread([this] {
            // The wait gives false only when the deadline passes without Finish having set the
            // flag. ended_ is then checked so that a run already over isn't turned into a failure.
            std::unique_lock lock(timerMutex_);
            // Woken at once by Finish, so the end of the run is not held up.
            if (!timerStop_.wait_until(lock, *deadline_, [this] { return timerStopping_; }) && !ended_->load())
                Fail(TimeOutMessage());
        });
    }
}

// May be called more than once, as the destructor does after an explicit call: a joined thread is
// no longer joinable. The timer is stopped only after the script thread has returned, so the
// deadline still counts while that join waits.
void Automation::Finish() {
    if (script_.joinable()) script_.join();
    {
        // Changed under the mutex so that the timer can't miss it between testing the flag and
        // going to sleep.
        std::lock_guard lock(timerMutex_);
        timerStopping_ = true;
    }
    timerStop_.notify_all();
    if (timer_.joinable()) timer_.join();
}

}  // namespace a2
