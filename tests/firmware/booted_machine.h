// The whole machine started as the program starts it, in a directory holding
// the ROMs and the demo disk the build made: the default slots (the serial
// card on a pseudo-terminal), an emulated EGA, a speaker that counts its
// clicks and the keyboard of AppleConsole.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/startup.h"
#include "pc/display_adapter.h"
#include "pc/frame_renderer.h"
#include "host/serial/serial_port_set.h"
#include "core/speaker_sink.h"
#include "tests/firmware/apple_console.h"
#include "tests/support/temp_directory.h"

namespace a2::test {

class CountingSpeaker : public SpeakerSink {
public:
    void Toggle(uint64_t cycle) override {
        ++clicks;
        clickCycles.push_back(cycle);
    }
    void Advance(uint64_t, unsigned) override {}
    int clicks = 0;
    std::vector<uint64_t> clickCycles;
};

// Copies the files the machine reads from the build's demo directory.
inline void CopyDemoFiles(const TempDirectory& dir, bool withDisk = true) {
    for (const char* name : {"Apple.ROM", "Floppy.ROM", "Serial.ROM", "Floppy6A.dsk"}) {
        if (!withDisk && std::string(name) == "Floppy6A.dsk") continue;
        std::vector<uint8_t> bytes = ReadBuiltFile(name);
        ASSERT_FALSE(bytes.empty()) << "the build should have made " << name;
        dir.Write(name, bytes);
    }
}

class BootedMachine {
public:
    explicit BootedMachine(const TempDirectory& dir) {
        m.directory = dir.path();
        m.platform.display = adapter.get();
        m.platform.speaker = &speaker;
        m.platform.serialPorts = &ports;
        StartUp(m);
        console.Install();
        FetchNextInstruction(m);
    }

    // Runs from the reset until the program first waits for a key.
    void PowerOn() { console.Resume(); }

    // The reset key, between two runs.
    void PressReset() {
        RaiseEvent(m, kEventReset);
        m.cpu.SetAttention();
        console.Resume();
    }

    RgbFrame Frame() const {
        auto image = std::make_unique<ScreenImage>();
        adapter->Capture(*image);
        RgbFrame frame;
        RenderFrame(*image, BlinkPhase{}, frame);
        return frame;
    }

    std::unique_ptr<DisplayAdapter> adapter = DisplayAdapter::MakeEga(9);
    CountingSpeaker speaker;
    SerialPortSet ports{{"pty", "none", "none", "none"}};
    Machine m;
    AppleConsole console{m};
};

}  // namespace a2::test
