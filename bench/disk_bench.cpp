// The cost of moving one track between a disk image file and the nibble
// stream: LoadTrack and FlushTrack with their file transfers, and the encoding
// and decoding alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cards/device_types.h"
#include "cards/drive_attach.h"
#include "cards/floppy_controller.h"
#include "core/machine.h"

namespace a2 {
namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // anything else opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A machine with a controller in slot 6 whose drive 1 holds a random
// 16- or 13-sector image in a temporary directory.
class DiskBench {
public:
    explicit DiskBench(bool thirteenSectors) {
        // The process id keeps two benchmark processes run at once out of each other's files.
        directory_ = std::filesystem::temp_directory_path() / ("a2-disk-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        // A fixed seed gives the same image in every run, so timings compare like with like.
        std::mt19937 generator(1);
        // 35 tracks of 13 or 16 sectors of 256 bytes: 13 * 256 = 3328, 16 * 256 = 4096.
        std::vector<char> image(35 * (thirteenSectors ? 3328 : 4096));
        for (char& b : image) b = static_cast<char>(generator());
        WriteFile(directory_ / "Floppy.ROM", std::vector<char>(256, 0));
        WriteFile(directory_ / (thirteenSectors ? "Floppy6A.d13" : "Floppy6A.dsk"), image);
        m.memory.apple = MapAppleMemory();
        m.directory = directory_;
        m.slots.table.configure[6] = FloppyControllerDevice.configure;
        FloppyControllerDevice.configure(m, 6, 0);
        // Drive() needs the card that configure puts in the slot, and the name must be set before
        // AttachImage. The 16-sector case keeps the name already there.
        if (thirteenSectors) Drive().fileName = "Floppy6A.d13";
        AttachImage(m, 6, 0);
        // The head position counts half tracks: 34 / 2 = 17.
        Drive().headPosition = 34;  // track 17
    }
    // The body runs before the members are destroyed, so the files go while the machine still
    // exists.
    ~DiskBench() { std::filesystem::remove_all(directory_); }

    DriveState& Drive() { return static_cast<FloppyControllerState&>(*m.slots.card[6]).drives[0]; }
    // The codec buffers belong to the floppy device type, not to one card or drive.
    CodecBuffers& Buffers() { return static_cast<FloppySharedState&>(*m.slots.sharedByType[kDeviceFloppy]).buffers; }

    Machine m;

private:
    std::filesystem::path directory_;
};

void BM_LoadTrack(benchmark::State& state) {
    DiskBench bench(state.range(0) == 13);
    DriveState& drive = bench.Drive();
    for (auto _ : state) {
        // Each pass starts from a track not marked as loaded, so the previous pass's result does
        // not stand in for the work.
        drive.Clear(kTrackLoaded);
        LoadTrack(bench.m, drive);
        benchmark::DoNotOptimize(drive.nibbleTrack[100]);
    }
}

void BM_FlushTrack(benchmark::State& state) {
    DiskBench bench(state.range(0) == 13);
    DriveState& drive = bench.Drive();
    // Fills the nibble stream first, outside the timing, so the flush has a real track to decode.
    LoadTrack(bench.m, drive);
    for (auto _ : state) {
        // Marked again on each pass, so every flush has a change to write back.
        drive.Set(kTrackDirty);
        FlushTrack(bench.m, drive);
    }
}

void BM_NibblizeTrack(benchmark::State& state) {
    DiskBench bench(state.range(0) == 13);
    DriveState& drive = bench.Drive();
    for (auto _ : state) {
        // Encoding alone: the track number is passed directly and matches the head position set in
        // DiskBench.
        NibblizeTrack(*drive.format, 17, bench.Buffers(), drive.nibbleTrack);
        benchmark::DoNotOptimize(drive.nibbleTrack[100]);
    }
}

void BM_DenibblizeTrack(benchmark::State& state) {
    DiskBench bench(state.range(0) == 13);
    DriveState& drive = bench.Drive();
    // Decoding needs a valid nibble stream, which this one untimed load supplies for every pass.
    LoadTrack(bench.m, drive);
    for (auto _ : state) {
        DenibblizeTrack(*drive.format, drive.nibbleTrack, bench.Buffers());
        benchmark::DoNotOptimize(bench.Buffers().trackData[100]);
    }
}

// The argument is the sectors per track; 13 picks the .d13 image, 16 the .dsk one.
BENCHMARK(BM_LoadTrack)->Arg(16)->Arg(13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushTrack)->Arg(16)->Arg(13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NibblizeTrack)->Arg(16)->Arg(13)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenibblizeTrack)->Arg(16)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace a2
