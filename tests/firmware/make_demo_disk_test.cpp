// The host tool that writes the demo disk: files laid end to end on track 0
// from physical sector 0, in the image's DOS order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include "cards/nibble_codec.h"
#include "tests/support/temp_directory.h"

namespace a2::test {
namespace {

// Runs the built tool through the shell inside a temporary directory and checks its exit code and
// the image it writes. Error output goes to err.txt there, and a run that did not exit normally
// gives -1.
int RunTool(const TempDirectory& dir, const std::string& arguments) {
    std::string command = "cd '" + dir.path().string() + "' && '" APPLE2_BUILD_DIR "/make_demo_disk' " + arguments +
                          " 2>err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MakeDemoDisk, LaysTheFilesOutOnTrackZeroInPhysicalOrder) {
    TempDirectory dir;
    dir.Write("boot.bin", std::string(256, 'B'));
    dir.Write("program.bin", std::string(256, 'P') + std::string(10, 'Q'));  // padded to two sectors
    ASSERT_EQ(RunTool(dir, "disk.dsk boot.bin program.bin"), 0) << dir.Read("err.txt");
    std::string image = dir.Read("disk.dsk");
    // 35 tracks of 16 sectors of 256 bytes.
    ASSERT_EQ(image.size(), 143360u);
    // SectorSkew gives the place in the image of a physical sector, so the tests can look in the
    // order the disk turns.
    auto physical = [&](int p) { return image.substr(SectorSkew[p] * 256, 256); };
    EXPECT_EQ(physical(0), std::string(256, 'B'));
    EXPECT_EQ(physical(1), std::string(256, 'P'));
    EXPECT_EQ(physical(2), std::string(10, 'Q') + std::string(246, '\0'));
    EXPECT_EQ(physical(3), std::string(256, '\0'));
    // Track 0 fills the first 16 * 256 = 4096 bytes.
    EXPECT_EQ(image.find_first_not_of('\0', 4096), std::string::npos) << "the other tracks are empty";
}

TEST(MakeDemoDisk, RefusesMoreThanATrackAndMissingFiles) {
    TempDirectory dir;
    // One byte more than a track holds.
    dir.Write("big.bin", std::string(16 * 256 + 1, 'X'));
    EXPECT_EQ(RunTool(dir, "disk.dsk big.bin"), 1);
    EXPECT_EQ(RunTool(dir, "disk.dsk missing.bin"), 1);
    // Too few arguments give a code of their own.
    EXPECT_EQ(RunTool(dir, "disk.dsk"), 2);
}

}  // namespace
}  // namespace a2::test
