// The machine as a script sees it: it runs in the script's steps of emulated
// time and stands still in between, while the script reads the adapter's text
// screen and frames, posts scan codes into its keyboard queue, and hands memory
// work to the emulation thread. Any thread but the emulation thread.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "automation/script_runner.h"

namespace a2 {

struct Machine;

// How the automation sees the picture; set by the display once it exists.
struct ScreenAccess {
    std::function<std::string()> text;  // 40 x 25 characters of the PC character set
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

class MachineScriptHost : public ScriptHost {
public:
    // How time passes for the host: in the automation's steps of emulated time
    // (the machine's run gate is enabled), or as wall time while the machine
    // runs by itself (the window's pasting).
    enum class Time { Steps, Wall };
    // ended: the program has ended, or the host gives up on it.
    MachineScriptHost(Machine& m, const ScreenAccess& screen, const std::atomic<bool>& ended, Time time)
        : m_(m), screen_(screen), ended_(ended), time_(time) {}

    void Advance(int milliseconds) override;
    void SendScanCodes(const std::vector<uint8_t>& bytes) override;
    bool ScanCodesPending() const override;
    bool KeyWaiting() const override;
    bool DebuggerEntryPending() const override;
    bool CapsLockOn() const override;
    std::string ScreenText() const override;
    bool WriteScreenshot(const std::string& path, std::string& error) override;
    void WriteStandardOutput(const std::string& text) override;
    bool Ended() const override { return ended_.load(); }
    bool PeekMemory(uint16_t address, unsigned length, std::vector<uint8_t>& bytes) override;
    bool PokeMemory(uint16_t address, const std::vector<uint8_t>& bytes) override;
    bool Reset() override;
    bool PowerCycle() override;
    bool SetTrace(bool on) override;
    bool SaveState(const std::string& path, std::string& error) override;
    bool LoadState(const std::string& path, std::string& error) override;

private:
    // The machine belongs to the emulation thread: the work is handed to it, and
    // this waits until it has run there; false when the program ended first.
    bool OnMachine(std::function<void(Machine&)> work);

    Machine& m_;
    const ScreenAccess& screen_;
    const std::atomic<bool>& ended_;
    const Time time_;
};

}  // namespace a2
