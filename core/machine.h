// One emulated Apple ][ with everything it holds. Nothing of a machine lives
// outside this object, so any number of machines can exist side by side.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_state.h"
#include "console/text_window.h"
#include "core/attention.h"
#include "core/clock.h"
#include "core/cpu/cpu_state.h"
#include "core/host_interrupts.h"
#include "core/cpu/instruction_log.h"
#include "core/io_page.h"
#include "core/irq_line.h"
#include "core/memory.h"
#include "core/run_control.h"
#include "core/slots.h"
#include "debugger/debugger_state.h"
#include "io/game_port_state.h"
#include "io/keyboard_state.h"
#include "io/timer_state.h"
#include "video/video_state.h"

namespace a2 {

class InterruptSource;
class DisplayAdapter;
class SpeakerSink;
class SoundChipSink;
class Pacer;
class GamePortHardware;
class SerialPorts;
class ConsoleSink;

// What the host's automation puts into memory after start-up has cleared it, and
// where it starts the processor instead of the reset vector.
struct HostStart {
    struct Load {
        uint16_t address;
        std::vector<uint8_t> bytes;  // copied up to $BFFF
    };
    std::vector<Load> loads;
    std::optional<uint16_t> runAddress;
    // Images for drives 1 and 2 of the highest-numbered floppy controller, in
    // place of the names the configuration gives.
    std::vector<std::string> diskImages;
    // The processor in place of the one the configuration names.
    std::optional<CpuChip> cpuChip;
    // Every floppy controller's TIMING (true: EXACT) in place of the configuration's.
    std::optional<bool> exactDiskTiming;
    // Images for drives 1 and 2 of a hard disk card in the slot, which gets
    // one in place of its device when it holds none.
    struct SlotImage {
        int slot;
        std::string file;
    };
    std::vector<SlotImage> hardDiskImages;
    // Called once start-up has succeeded and the first opcode is fetched,
    // before it runs.
    std::function<void()> started;
    // A start-up error is followed by a line saying where it comes from
    // (core/fatal_error_place.h): the program's user needs it, the stored
    // messages alone are the machine's.
    bool tellErrorPlace = false;
    // A saved state's disk images are taken even when their content changed
    // since (--state-force).
    bool stateForce = false;
};

// The host facilities a machine uses; a missing one is simply absent.
struct Platform {
    InterruptSource* interrupts = nullptr;  // the timer tick and the keyboard
    DisplayAdapter* display = nullptr;
    SpeakerSink* speaker = nullptr;
    SoundChipSink* soundChips = nullptr;  // a sound card's chips, heard with the speaker
    Pacer* pacer = nullptr;  // holds emulated time to wall time at the paced speeds
    GamePortHardware* gamePort = nullptr;
    SerialPorts* serialPorts = nullptr;
    ConsoleSink* console = nullptr;  // opcode $42's console
};

struct Machine {
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    CpuState cpu;
    IrqLine irq;
    InstructionLog log;
    ClockState clock;
    MemoryMap memory;
    IoPage io;
    Slots slots;
    AttentionState attention;
    RunControl run;
    HostInterrupts host;
    ConfigState config;
    VideoState video;
    KeyboardStateData keyboard;
    TimerState timer;
    StickState stick;
    DebuggerState debugger;
    TextConsole console;  // the text windows on the debugger's 40 x 25 screen
    Platform platform;
    HostStart hostStart;

    // Where files named by bare name are looked for (core/file_places.h): this
    // directory (the current one, or --dir), then the later ones.
    std::filesystem::path directory = ".";
    std::vector<std::filesystem::path> laterDirectories;

    uint8_t* Ram() { return memory.apple.get(); }
};

inline uint8_t ReadMemory(Machine& m, uint16_t address) { return m.memory.pageRead[address >> 8](m, address); }
inline void WriteMemory(Machine& m, uint16_t address, uint8_t value) {
    m.memory.pageWrite[address >> 8](m, address, value);
}

}  // namespace a2
