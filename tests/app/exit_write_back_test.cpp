// A library may end the process with exit() while the machine runs (Xlib does
// when the connection to the X server breaks); the sector the program wrote
// must still reach the image file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/application.h"
#include "app/options.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
    return bytes;
}

// The program runs in a thread of its own while this one, standing for the
// window's, calls exit().
void RunThenExitFromAnotherThread(const std::filesystem::path& directory) {
    if (chdir(directory.c_str()) != 0) std::_Exit(3);
    Options options;
    options.headless = true;
    options.audio = false;
    options.com[0] = "none";
    options.loads = {{"routine.bin", 0x0800}, {"inputs.bin", 0x00E0}, {"source.bin", 0x1100}};
    options.runAddress = 0x0800;
    std::thread([options] { RunApplication(options); }).detach();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::exit(1);
}

TEST(ExitWriteBackDeathTest, ExitFromTheWindowThreadWritesTheTrackBack) {
    test::TempDirectory dir;
    const std::filesystem::path build(APPLE2_BUILD_DIR);
    for (const char* rom : {"Apple.ROM", "Floppy.ROM"}) std::filesystem::copy_file(build / "demo" / rom, dir.path() / rom);
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n");
    // The test disk routine writes physical sector 3 of track 5 and then, in
    // place of its motor off and stop, loops: the track stays dirty.
    std::vector<uint8_t> routine = ReadFile(build / "tests/floppy_rwts.bin");
    ASSERT_GT(routine.size(), 36u);
    ASSERT_EQ(std::vector<uint8_t>(routine.begin() + 32, routine.begin() + 36), (std::vector<uint8_t>{0xBD, 0x88, 0xC0, 0xDB}));
    routine[32] = 0x4C, routine[33] = 0x20, routine[34] = 0x08;  // JMP $0820
    dir.Write("routine.bin", routine);
    dir.Write("inputs.bin", std::vector<uint8_t>{5, 0, 3});  // track, sector read, sector written
    const std::vector<uint8_t> sector = Pattern(256, 0x5A), image = Pattern(143360, 0x11);
    dir.Write("source.bin", sector);
    dir.Write("Floppy6A.dsk", image);

    EXPECT_EXIT(RunThenExitFromAnotherThread(dir.path()),
        ::testing::ExitedWithCode(1), "");

    std::vector<uint8_t> expected = image;
    constexpr size_t kImageSector = 5 * 4096 + 6 * 256;  // physical sector 3 holds image sector 6
    std::copy(sector.begin(), sector.end(), expected.begin() + kImageSector);
    EXPECT_TRUE(ReadFile(dir.path() / "Floppy6A.dsk") == expected) << "the written sector, and nothing else, in the file";
}

}  // namespace
}  // namespace a2
