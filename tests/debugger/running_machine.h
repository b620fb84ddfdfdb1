// A whole machine running its instruction stream on an emulation thread, with
// a timer tick and the display adapter, driven from the test's thread the way a
// person would: scan codes in, the published text screen out.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/host_interrupts.h"
#include "core/machine.h"
#include "core/startup.h"
#include "pc/display_adapter.h"
#include "automation/scan_codes.h"
#include "tests/support/temp_directory.h"

namespace a2::testing {

class RunningMachine {
public:
    // Starts the machine with program copied to address and run from there, on
    // the processor given (the configuration's if none).
    RunningMachine(uint16_t address, std::vector<uint8_t> program, std::optional<CpuChip> chip = std::nullopt) {
        m.hostStart.cpuChip = chip;
        directory_.Write("Apple.ROM", std::vector<uint8_t>(0x3000, 0xEA));
        // Empty slots: the cards would want their own ROM images.
        std::string ini;
        for (int slot = 0; slot < 8; ++slot) ini += "[SLOT " + std::to_string(slot) + "]\nTYPE=EMPTY\n";
        directory_.Write("Apple.INI", ini);
        m.directory = directory_.path();
        adapter_ = DisplayAdapter::MakeEga(9);
        adapter_->SetPresented(true);  // the test reads the pictures as a window would
        m.platform.display = adapter_.get();
        m.hostStart.loads.push_back({address, std::move(program)});
        m.hostStart.runAddress = address;
        emulation_ = std::thread([this] {
            try {
                RunProgram(m);
            } catch (const ProgramExit&) {
            }
            ended_.store(true);
        });
        ticker_ = std::thread([this] {
            while (!ended_.load()) {
                PostTick(m);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    ~RunningMachine() {
        PostQuit(m);
        emulation_.join();
        ticker_.join();
    }

    // Presses and releases a named key (F9, ESC, SPACE ...).
    void Key(const std::string& name) {
        std::optional<PcKey> key = KeyByName(name);
        ASSERT_TRUE(key) << name;
        Send(MakeCode(*key));
        // A key that reaches the latches is taken before the next one comes.
        if (!WaitFor([&] { return !(m.keyboard.hostKeyLatch.load() & 0x80); })) ADD_FAILURE() << name << " not taken";
        Send(BreakCode(*key));
    }

    // Types text as key presses, each taken before the next: there is no type-ahead.
    void Type(const std::string& text) {
        for (char c : text) {
            std::optional<TypedKey> typed = KeyForCharacter(c);
            ASSERT_TRUE(typed) << c;
            bool shift = typed->shift;
            // Caps Lock is on: a capital needs no Shift then, a small letter does.
            if (typed->letter) shift = !std::isupper(static_cast<unsigned char>(c));
            if (shift) Send(MakeCode(kShift));
            Send(MakeCode(typed->key));
            if (!WaitFor([&] { return !(m.keyboard.hostKeyLatch.load() & 0x80); })) {
                ADD_FAILURE() << "the key for " << c << " was not taken";
                return;
            }
            Send(BreakCode(typed->key));
            if (shift) Send(BreakCode(kShift));
        }
    }

    static constexpr std::chrono::milliseconds kWaitLimit{5000};

    // Types a command line and waits until text shows.
    void Command(const std::string& line, const std::string& shows, std::chrono::milliseconds limit = kWaitLimit) {
        Type(line + "\n");
        ExpectScreen(shows, limit);
    }

    void ExpectScreen(const std::string& text, std::chrono::milliseconds limit = kWaitLimit) {
        EXPECT_TRUE(WaitFor([&] { return Shows(text); }, limit)) << "not shown: " << text << "\n" << ScreenLines();
    }

    // The 40 x 25 text screen as last published by the adapter.
    std::string Screen() const {
        if (const ScreenImage* picture = adapter_->TakeNewestPicture()) {
            if (picture->layout == ScreenLayout::Text && picture->columns == 40) {
                screen_.assign(1000, ' ');
                for (int i = 0; i < 1000; ++i) screen_[i] = static_cast<char>(picture->data[2 * i]);
            } else {
                screen_.assign(1000, '#');  // not the 40-column text screen
            }
        }
        return screen_;
    }
    std::string Row(int row) const { return Screen().substr(static_cast<size_t>(row) * 40, 40); }
    bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }
    std::string ScreenLines() const {
        std::string s = Screen(), lines;
        for (int row = 0; row < 25; ++row) lines += s.substr(row * 40, 40) + "\n";
        return lines;
    }

    // Waits until done() holds, for at most the limit.
    template <typename Done>
    bool WaitFor(Done done, std::chrono::milliseconds limit = kWaitLimit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (ended_.load() || std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    bool Ended() const { return ended_.load(); }

private:
    static constexpr PcKey kShift{0x2A, false};
    // Scan code 0 is ignored by the keyboard: once the emulation thread has
    // dequeued it, everything sent before it has been handled.
    static constexpr uint8_t kMarker = 0x00;

    void Send(std::vector<uint8_t> bytes) {
        bytes.push_back(kMarker);
        for (uint8_t b : bytes)
            while (!PostScanCode(m, b)) std::this_thread::yield();
        WaitFor([&] { return m.host.queueHead.load() == m.host.queueTail.load(); });
    }

public:
    Machine m;

private:
    test::TempDirectory directory_;
    std::unique_ptr<DisplayAdapter> adapter_;
    std::thread emulation_;
    std::thread ticker_;
    std::atomic<bool> ended_{false};
    mutable std::string screen_ = std::string(1000, ' ');
};

}  // namespace a2::testing
