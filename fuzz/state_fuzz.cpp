// libFuzzer target: loading a state must never crash and never load half. A
// state refused (StateError) leaves the machine exactly as it was: its own
// state saved before and after is the same.
//
// The input: a mode byte, then
//   0 ...      a state file
//   1 ...      a state's parts, uncompressed
//   2 A B C D ...  the machine's own state, with the bytes that follow XORed
//                  into it at offset ABCD (little-endian, modulo its size) and
//                  cut at that offset when D has bit 7 set
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/machine.h"
#include "core/startup.h"
#include "core/state_stream.h"
#include "pc/display_adapter.h"
#include "state/machine_state.h"
#include "state/state_file.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A machine of the default cards (serial card left out), a disk in drive 1 of slot 6.
struct FuzzMachine {
    FuzzMachine() {
        directory = std::filesystem::temp_directory_path() / ("a2-state-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        std::string rom(0x3000, '\xEA');
        rom[0x2FFC] = '\x00', rom[0x2FFD] = '\xE0';  // reset at $E000
        WriteFile(directory / "Apple.ROM", rom);
        WriteFile(directory / "Floppy.ROM", std::string(256, '\x60'));
        WriteFile(directory / "Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
        WriteFile(directory / "Floppy6A.dsk", std::string(143360, '\x11'));
        m.directory = directory;
        m.platform.display = adapter.get();
        a2::StartUp(m);
        a2::FetchNextInstruction(m);
    }
    std::filesystem::path directory;
    std::unique_ptr<a2::DisplayAdapter> adapter = a2::DisplayAdapter::MakeEga(9);
    a2::Machine m;
};

FuzzMachine& Fuzzed() {
    static FuzzMachine* machine = new FuzzMachine;
    return *machine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    a2::Machine& m = Fuzzed().m;
    const std::vector<uint8_t> before = a2::SaveMachineState(m);
    std::vector<uint8_t> state;
    try {
        switch (data[0] % 3) {
            case 0: state = a2::UnpackStateFile(data + 1, size - 1); break;
            case 1: state.assign(data + 1, data + size); break;
            default: {
                if (size < 5) return 0;
                state = before;
                uint32_t at = data[1] | (data[2] << 8) | (data[3] << 16) | ((data[4] & 0x7F) << 24);
                at %= static_cast<uint32_t>(state.size());
                for (size_t i = 5; i < size && at + (i - 5) < state.size(); ++i) state[at + (i - 5)] ^= data[i];
                if (data[4] & 0x80) state.resize(at);
                break;
            }
        }
        a2::RestoreMachineState(m, state, false);
    } catch (const a2::StateError&) {
        if (a2::SaveMachineState(m) != before) std::abort();  // loaded half
    }
    return 0;
}
