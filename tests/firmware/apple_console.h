// The emulated program's text screen and keyboard as the firmware tests use
// them: text page 1 read as ASCII, and a keyboard that hands the program one
// key at a time. A run ends when the program reads the keyboard and finds no
// key waiting (or after a time limit, a few seconds unless the test says
// otherwise); Type() resumes it with the next key.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/attention.h"
#include "core/cpu/cpu.h"
#include "core/host_interrupts.h"
#include "core/machine.h"

namespace a2::test {

// A file the build laid out in build/demo.
// The files as the build made them: the ROMs from build/demo, the demo disk
// from build/firmware (the copy in build/demo changes whenever it is booted).
inline std::vector<uint8_t> ReadBuiltFile(const std::string& name) {
    std::string folder = name == "Floppy6A.dsk" ? "/firmware/" : "/demo/";
    std::ifstream in(std::string(APPLE2_BUILD_DIR) + folder + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class AppleConsole {
public:
    explicit AppleConsole(Machine& m) : m_(m) {}

    // Takes over the keyboard rows; the debugger event (an undefined opcode)
    // ends a run too. A reserved event bit marks the wait for a key.
    void Install() {
        for (int i = 0x00; i <= 0x0F; ++i) m_.io.read[i] = KeyLatch;
        for (int i = 0x10; i <= 0x1F; ++i) {
            m_.io.read[i] = ClearStrobeRead;
            m_.io.write[i] = ClearStrobeWrite;
        }
        m_.attention.handlers[2] = [](Machine& m) { m.host.quitRequested = true; };
        m_.attention.handlers[3] = [](Machine& m) { m.host.quitRequested = true; };
    }

    // Runs the instruction stream from where it stands until it waits for a key
    // or the time is up.
    void Resume(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        ClearEvent(m_, kEventDebugger | kWaitingForKey);
        m_.host.quitRequested = false;
        guard_.Begin(limit);
        RunInstructions(m_);
        guard_.End();
        waitingForKey_ = (m_.attention.flags.load() & kWaitingForKey) != 0;
    }
    // Whether the last run ended with the program waiting for a key.
    bool WaitingForKey() const { return waitingForKey_; }

    // Hands the waiting program one key after the other, each with bit 7 set.
    void Type(const std::string& keys) {
        for (char key : keys) {
            m_.keyboard.appleKeyLatch = static_cast<uint8_t>(key | 0x80);
            Resume();
        }
    }

    static uint16_t RowAddress(int row) { return static_cast<uint16_t>(0x400 + (row & 7) * 0x80 + (row >> 3) * 40); }
    uint8_t ScreenCode(int row, int column) const { return m_.memory.apple[RowAddress(row) + column]; }
    // A row of text page 1 as ASCII; inverse and flashing characters read as
    // their letters.
    std::string Row(int row) const {
        std::string text;
        for (int column = 0; column < 40; ++column) {
            uint8_t code = ScreenCode(row, column);
            auto c = static_cast<uint8_t>(code >= 0xA0 ? code & 0x7F : code & 0x3F);
            if (c < 0x20) c |= 0x40;
            text += static_cast<char>(c);
        }
        return text;
    }
    std::string RowStart(int row, size_t length) const { return Row(row).substr(0, length); }
    // All 24 rows, one line each, for failure messages.
    std::string Screen() const {
        std::string text;
        for (int row = 0; row < 24; ++row) text += Row(row) + "\n";
        return text;
    }
    bool ShowsText(const std::string& text) const { return Screen().find(text) != std::string::npos; }

private:
    static constexpr uint8_t kWaitingForKey = 0x08;

    // Reading an empty latch ends the run: the program waits for a key.
    static uint8_t KeyLatch(Machine& m, uint16_t, uint8_t) {
        uint8_t latch = m.keyboard.appleKeyLatch;
        if (!(latch & 0x80)) {
            RaiseEvent(m, kWaitingForKey);
            m.cpu.SetAttention();
        }
        return latch;
    }
    static uint8_t ClearStrobeRead(Machine& m, uint16_t, uint8_t noValue) {
        m.keyboard.appleKeyLatch &= 0x7F;
        return noValue;
    }
    static void ClearStrobeWrite(Machine& m, uint16_t, uint8_t) { m.keyboard.appleKeyLatch &= 0x7F; }

    // Ends a run that takes longer than its limit, as the host would.
    class RunGuard {
    public:
        explicit RunGuard(Machine& m) : thread_([this, &m] { Watch(m); }) {}
        ~RunGuard() {
            {
                std::lock_guard lock(mutex_);
                closing_ = true;
            }
            changed_.notify_one();
            thread_.join();
        }
        void Begin(std::chrono::milliseconds limit) {
            {
                std::lock_guard lock(mutex_);
                running_ = true;
                deadline_ = std::chrono::steady_clock::now() + limit;
            }
            changed_.notify_one();
        }
        void End() {
            std::lock_guard lock(mutex_);
            running_ = false;
        }

    private:
        void Watch(Machine& m) {
            std::unique_lock lock(mutex_);
            while (!closing_) {
                if (!running_) {
                    changed_.wait(lock);
                } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && running_ &&
                           std::chrono::steady_clock::now() >= deadline_) {
                    PostQuit(m);
                    running_ = false;
                }
            }
        }
        std::mutex mutex_;
        std::condition_variable changed_;
        bool running_ = false, closing_ = false;
        std::chrono::steady_clock::time_point deadline_;
        std::thread thread_;
    };

    Machine& m_;
    bool waitingForKey_ = false;
    RunGuard guard_{m_};
};

}  // namespace a2::test
