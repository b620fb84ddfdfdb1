// Saved states of the default machine booted from the demo disk: the save (the
// parts, compressed into a file) and the restore (the file checked, decoded
// and taken), each under 10 ms; the file under 100 KB; and the rewind's state
// a second of emulated time, whose cost per second is its share of a core at
// the real speed (under 1 %).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cpu/cpu.h"
#include "core/cpu/cpu_cycles.h"
#include "core/machine.h"
#include "core/startup.h"
#include "pc/display_adapter.h"
#include "state/machine_state.h"
#include "state/rewind.h"
#include "state/state_file.h"

namespace a2 {
namespace {

// The build's ROMs and demo disk with the default cards but the serial card,
// whose host port a benchmark has none of.
class StateBench {
public:
    StateBench() {
        directory_ = std::filesystem::temp_directory_path() / ("a2-state-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        for (const char* name : {"Apple.ROM", "Floppy.ROM", "Floppy6A.dsk"})
            std::filesystem::copy_file(std::filesystem::path(APPLE2_BUILD_DIR) / "demo" / name, directory_ / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(directory_ / "Apple.INI") << "[SLOT 1]\nTYPE=EMPTY\n";
        m.directory = directory_;
        m.platform.display = adapter_.get();
        StartUp(m);
        FetchNextInstruction(m);
    }
    ~StateBench() { std::filesystem::remove_all(directory_); }

    Machine m;

private:
    std::filesystem::path directory_;
    std::unique_ptr<DisplayAdapter> adapter_ = DisplayAdapter::MakeEga(9);
};

void BM_SaveState(benchmark::State& state) {
    StateBench bench;
    size_t bytes = 0, parts = 0;
    for (auto _ : state) {
        std::vector<uint8_t> whole = SaveMachineState(bench.m);
        std::vector<uint8_t> file = PackStateFile(whole);
        bytes = file.size();
        parts = whole.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_KB"] = static_cast<double>(bytes) / 1024;
    state.counters["uncompressed_KB"] = static_cast<double>(parts) / 1024;
}
BENCHMARK(BM_SaveState)->Unit(benchmark::kMillisecond);

void BM_RestoreState(benchmark::State& state) {
    StateBench bench;
    const std::vector<uint8_t> file = PackStateFile(SaveMachineState(bench.m));
    for (auto _ : state) RestoreMachineState(bench.m, UnpackStateFile(file.data(), file.size()), false);
}
BENCHMARK(BM_RestoreState)->Unit(benchmark::kMillisecond);

// One iteration is one second of emulated time with a byte of memory changed:
// its time over a second is the rewind's share of a core at the real speed.
void BM_RewindSecond(benchmark::State& state) {
    StateBench bench;
    RewindBuffer rewind;
    uint8_t n = 0;
    for (auto _ : state) {
        bench.m.Ram()[0x0300] = ++n;
        bench.m.cpu.budget -= static_cast<int64_t>(kCpuHz);
        rewind.Tick(bench.m);
    }
    state.counters["buffer_KB"] = static_cast<double>(rewind.Bytes()) / 1024;
    state.counters["states"] = static_cast<double>(rewind.Count());
}
BENCHMARK(BM_RewindSecond)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
}  // namespace a2
