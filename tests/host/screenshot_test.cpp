/*
 * Checks that the picture on a display adapter is saved as a PNG file in the resolution of its
 * current mode, and that a path that cannot be written is named in the error. Files are read back
 * and compared with the adapter's own rendering or with a known pixel. The last test goes through
 * a whole machine's start-up and shut-down, with the exit captured so that the file can be
 * examined afterwards.
 */
#include "host/screenshot.h"

#include <gtest/gtest.h>

#include "core/startup.h"
#include "tests/support/capture_stderr.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

TEST(Screenshot, NativeResolutionOfEveryMode) {
    struct Case {
        AdapterKind kind;
        std::initializer_list<uint16_t> switches;
        int width, height;
    } cases[] = {
        {AdapterKind::EgaEnhanced, {0xC051}, 320, 350}, {AdapterKind::EgaEnhanced, {0xC057}, 320, 200},
        {AdapterKind::EgaEnhanced, {}, 320, 350},       {AdapterKind::EgaStandard, {0xC051}, 320, 200},
        {AdapterKind::EgaStandard, {0xC057}, 320, 200}, {AdapterKind::Cga, {0xC051}, 320, 200},
        {AdapterKind::Cga, {0xC057}, 320, 200},
    };
    TempDirectory dir;
    for (const Case& c : cases) {
        VideoMachine video(c.kind);
        video.Switch(c.switches);
        // Sets the first byte of the text page and of the hi-res page, so that there is something
        // to see in either mode.
        video.Write(0x0400, 0xC1);
        video.Write(0x2000, 0x01);
        std::string error;
        // Every case writes the same file, so a failure must stop here: reading on would find the
        // previous case's picture.
        ASSERT_TRUE(WriteScreenshot(*video.adapter, dir.path() / "shot.png", error)) << error;
        RgbFrame written = ReadPng(dir.path() / "shot.png");
        EXPECT_EQ(written.width, c.width);
        EXPECT_EQ(written.height, c.height);
        EXPECT_EQ(written.pixels, video.Render().pixels) << AdapterName(c.kind);
    }
}

TEST(Screenshot, UnwritablePathIsReported) {
    VideoMachine video(AdapterKind::Cga);
    std::string error;
    EXPECT_FALSE(WriteScreenshot(*video.adapter, "/nonexistent-directory/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-directory/shot.png"), std::string::npos);
}

TEST(Screenshot, WrittenAtShutdownBeforeTheDisplayIsRestored) {
    TempDirectory dir;
    dir.Write("Apple.INI", "[SLOT 1]\nTYPE=EMPTY\n[SLOT 5]\nTYPE=EMPTY\n[SLOT 6]\nTYPE=EMPTY\n[SLOT 7]\nTYPE=EMPTY\n");
    dir.Write("Apple.ROM", std::vector<uint8_t>(0x3000, 0xEA));
    // The machine gets only a plain pointer. The test owns the adapter, declared before the
    // machine so that it outlives it, and asks for its mode after the exit.
    std::unique_ptr<DisplayAdapter> adapter = DisplayAdapter::MakeEga(6);
    Machine m;
    m.directory = dir.path();
    m.platform.display = adapter.get();
    m.video.screenshotPath = (dir.path() / "end.png").string();
    auto outcome = RunCapturingExit([&] {
        StartUp(m);
        ReadMemory(m, 0xC057);
        // $02 sets bit 1, the second dot from the left. It stands in an odd column with the high
        // bit clear, which hi-res shows as green, hence pixel (1, 0) below.
        WriteMemory(m, 0x2000, 0x02);
        ShutDown(m);
    });
    ASSERT_TRUE(outcome.exited);
    // Mode 3 is the 80-column text mode. The file still shows 320 by 200 graphics, which proves
    // that it was taken before the switch back.
    EXPECT_EQ(adapter->Mode(), 0x03) << "restored after the screenshot";
    RgbFrame written = ReadPng(dir.path() / "end.png");
    ASSERT_EQ(written.width, 320);
    ASSERT_EQ(written.height, 200);
    EXPECT_EQ(written.At(1, 0), kLightGreen);
}

}  // namespace
}  // namespace a2::test
