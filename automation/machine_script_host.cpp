/*
 * Carries out a script's requests from a thread other than the emulation thread. The keyboard
 * queue and key states are atomics and are read directly, while work on memory, the trace or saved
 * states is posted through OnMachine, which waits for it. In Steps mode the machine moves only
 * when Advance grants it cycles, so loops that wait for the machine must call Advance themselves.
 * The waits here give up once Ended() is true.
 */
#include "automation/machine_script_host.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "automation/state_files.h"
#include "core/attention.h"
#include "core/console_sink.h"
#include "core/cpu/cpu_cycles.h"
#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/power_cycle.h"
#include "debugger/execution_trace.h"

namespace a2 {

void MachineScriptHost::Advance(int milliseconds) {
    // Widened to 64 bits before the multiplication so that long steps don't overflow, and divided
    // last so that the fraction isn't lost early.
    if (time_ == Time::Steps)
        RunStep(m_, static_cast<uint64_t>(milliseconds) * kCpuHz / 1000);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A full queue empties as the machine runs.
void MachineScriptHost::SendScanCodes(const std::vector<uint8_t>& bytes) {
    // Once the program has ended, each remaining code is tried once and dropped if the queue is
    // still full.
    for (uint8_t code : bytes)
        while (!PostScanCode(m_, code) && !Ended()) Advance(1);
}

bool MachineScriptHost::ScanCodesPending() const { return m_.host.queueTail.load() != m_.host.queueHead.load(); }

bool MachineScriptHost::KeyWaiting() const { return (m_.keyboard.hostKeyLatch.load() & 0x80) != 0; }

bool MachineScriptHost::DebuggerEntryPending() const {
    // The run state is the emulation thread's; it holds still only between steps.
    assert(time_ == Time::Steps);
    // Pending means that the event has been raised but the debugger hasn't become active yet.
    return (m_.attention.flags.load() & kEventDebugger) != 0 && !m_.run.debuggerActive;
}

bool MachineScriptHost::CapsLockOn() const { return (m_.keyboard.state.load() & 0x80) != 0; }

// Without a display the result is still a full 40 x 25 screen of blanks, so callers can index it
// as usual.
std::string MachineScriptHost::ScreenText() const { return screen_.text ? screen_.text() : std::string(1000, ' '); }

bool MachineScriptHost::WriteScreenshot(const std::string& path, std::string& error) {
    if (!screen_.screenshot) return error = "no picture to take", false;
    return screen_.screenshot(path, error);
}

void MachineScriptHost::WriteStandardOutput(const std::string& text) {
    if (m_.platform.console) m_.platform.console->Write(text.data(), text.size());
}

bool MachineScriptHost::PeekMemory(uint16_t address, unsigned length, std::vector<uint8_t>& bytes) {
    bytes.clear();
    return OnMachine([&](Machine& m) {
        // The cast wraps the address at 64K: the byte after $FFFF is read from $0000.
        for (unsigned i = 0; i < length; ++i) bytes.push_back(ReadMemory(m, static_cast<uint16_t>(address + i)));
    });
}

bool MachineScriptHost::PokeMemory(uint16_t address, const std::vector<uint8_t>& bytes) {
    return OnMachine([&](Machine& m) {
        for (size_t i = 0; i < bytes.size(); ++i) WriteMemory(m, static_cast<uint16_t>(address + i), bytes[i]);
    });
}

// True means that the reset event was raised, not that the machine has already acted on it; that
// happens as it runs on.
bool MachineScriptHost::Reset() {
    return OnMachine([](Machine& m) {
        RaiseEvent(m, kEventReset);
        RaiseAttention(m);
    });
}

bool MachineScriptHost::PowerCycle() {
    bool pending = false;
    if (!OnMachine([&pending](Machine& m) { pending = RequestPowerCycle(m); })) return false;
    // The reset event performs it as the machine runs on: the next step finds
    // the memory cleared and the processor at the reset vector's code.
    while (pending) {
        // Time has to pass before asking again, since a machine held at its gate would otherwise
        // never get to the reset.
        Advance(1);
        if (!OnMachine([&pending](Machine& m) { pending = m.run.powerCyclePending; })) return false;
    }
    return true;
}

bool MachineScriptHost::SetTrace(bool on) {
    return OnMachine([on](Machine& m) { on ? StartExecutionTrace(m) : StopExecutionTrace(m); });
}

bool MachineScriptHost::SaveState(const std::string& path, std::string& error) {
    bool saved = false;
    // Two failures are told apart: false from OnMachine means the work wasn't seen to finish,
    // while a failed save leaves SaveStateFile's own message in error.
    if (!OnMachine([&](Machine& m) { saved = SaveStateFile(m, path, error); })) return error = "the program ended", false;
    return saved;
}

bool MachineScriptHost::LoadState(const std::string& path, std::string& error) {
    bool loaded = false;
    if (!OnMachine([&](Machine& m) { loaded = LoadStateFile(m, path, m.hostStart.stateForce, error); }))
        return error = "the program ended", false;
    return loaded;
}

bool MachineScriptHost::OnMachine(std::function<void(Machine&)> work) {
    struct Done {
        std::mutex lock;
        std::condition_variable ran;
        bool done = false;
    };
    // Shared by the waiter and the posted task, because the waiter may return on Ended() while the
    // task still needs the lock and the flag.
    auto done = std::make_shared<Done>();
    PostHostTask(m_, [work = std::move(work), done](Machine& m) {
        // The work runs before the flag is set under the lock, so a waiter that sees done also
        // sees the work's results.
        work(m);
        std::lock_guard<std::mutex> hold(done->lock);
        done->done = true;
        done->ran.notify_all();
    });
    std::unique_lock<std::mutex> hold(done->lock);
    while (!done->done) {
        if (Ended()) return false;
        // Nothing signals this condition when the program ends, so the wait is cut into 10 ms
        // pieces and Ended() is tested between them.
        done->ran.wait_for(hold, std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace a2
