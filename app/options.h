// Host options of the platform layer. Without any of them the program behaves
// as the machine's own rules say: files from the current directory, exit code 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cpu/cpu_chip.h"
#include "pc/adapter_choice.h"

namespace a2 {

struct LoadRequest {
    std::string file;
    uint16_t address = 0;
};

struct Options {
    bool headless = false;
    int scale = 0;  // 0: the largest integer scale that fits
    AdapterChoice adapter = AdapterChoice::EgaEnhanced;
    MonitorKind monitor = MonitorKind::Colour;
    std::string screenshot;  // written at shutdown
    uint16_t slowdown = 0;
    // Per cent of the real machine's speed, kMaxSpeed (0) for as fast as the host
    // allows; none given: real in a window, the highest headless.
    std::optional<unsigned> speed;
    bool audio = true;
    std::string joystick;  // "", a number, or "none"
    std::string com[4] = {"pty", "none", "none", "none"};
    uint8_t emptySlots = 0;  // --slotN empty: bit N, the slots whose default card is left out
    std::vector<LoadRequest> loads;
    std::optional<uint16_t> runAddress;
    std::vector<std::string> labelFiles;  // ld65 -Ln label files for the debugger
    std::vector<std::string> debugInfoFiles;  // ld65 --dbgfile debug files
    std::string traceFile;      // the execution trace
    size_t traceLast = 0;       // keep only the last N instructions; 0: all
    bool traceSource = false;   // the debug files' source lines in the trace
    std::string script;  // a file, or "-" for standard input
    double timeoutSeconds = 0;  // 0: none
    std::string state;        // --state: start from this saved state
    bool stateForce = false;  // --state-force
    std::optional<CpuChip> cpuChip;  // in place of Apple.INI's [CPU] CHIP
    // Every disk controller's timing (true: EXACT) in place of Apple.INI's TIMING.
    std::optional<bool> exactDiskTiming;
    std::vector<std::string> images;  // for drives 1 and 2 of the last disk controller
    // Images for the hard disk card in a slot (7 unless named), drive 1 then 2.
    struct HardDiskImage {
        int slot;
        std::string file;
    };
    std::vector<HardDiskImage> hardDisks;
    std::string directory;  // --dir: the one place for the machine's files; "": the usual places
    bool help = false;
    bool version = false;
};

// Parses argv; on a malformed option returns false with a message in error.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

std::string UsageText();
std::string VersionText();

}  // namespace a2
