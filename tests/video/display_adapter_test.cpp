/*
 * Drives the EGA and CGA adapters through their ports, screen memory and mode numbers, and checks
 * what they keep, decode and show. The register and memory tests work on a bare adapter; those for
 * blinking, restoring and publishing go through a VideoMachine, so that the machine's own routines
 * act on the adapter. An EGA register takes two port writes, the index and then the data, and
 * stays selected until the next index write. The last test runs TripleBuffer alone between two
 * real threads.
 */
#include "pc/display_adapter.h"

#include <gtest/gtest.h>

#include <thread>

#include "io/timer.h"
#include "pc/triple_buffer.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

TEST(DisplayAdapter, EgaInformationOnlyFromAnEga) {
    struct Case {
        AdapterKind kind;
        uint8_t colourMono, switchSetting;
    } cases[] = {{AdapterKind::EgaEnhanced, 0, 9}, {AdapterKind::EgaStandard, 0, 6}, {AdapterKind::Cga, 0xFF, 0x77}};
    // The variables start with values that the EGA cases must replace. The CGA row expects those
    // same starting values, 0xFF and 0x77, which shows that a CGA leaves its caller's variables
    // untouched.
    for (const Case& c : cases) {
        auto adapter = MakeAdapter(c.kind);
        uint8_t colourMono = 0xFF, memory = 0x77, switchSetting = 0x77;
        adapter->GetEgaInformation(colourMono, memory, switchSetting);
        EXPECT_EQ(colourMono, c.colourMono) << AdapterName(c.kind);
        EXPECT_EQ(switchSetting, c.switchSetting) << AdapterName(c.kind);
    }
    EXPECT_EQ(MakeDisplayAdapter(AdapterChoice::Cga)->Family(), AdapterFamily::Cga);
    EXPECT_EQ(MakeDisplayAdapter(AdapterChoice::Ega)->Family(), AdapterFamily::Ega);
}

TEST(DisplayAdapter, EgaPlanesAndTheModesThatKeepThem) {
    auto ega = DisplayAdapter::MakeEga(9);
    ega->SetMode(0x0D);
    ega->OutPort(kSequencerIndex, kSequencerMapMask);
    ega->OutPort(kSequencerData, 0x05);  // planes 0 and 2
    ega->WriteScreen(0xA000, 0x4000, 0x81);
    // A read returns one plane at a time, so the plane is selected before each read. It selects
    // the index again as well, since the test writes other registers and modes between calls.
    auto planeByte = [&](uint8_t plane) {
        ega->OutPort(kGraphicsIndex, kGraphicsReadMapSelect);
        ega->OutPort(kGraphicsData, plane);
        return ega->ReadScreen(0xA000, 0x4000);
    };
    EXPECT_EQ(planeByte(0), 0x81);
    EXPECT_EQ(planeByte(1), 0x00);
    EXPECT_EQ(planeByte(2), 0x81);
    // Bit 7 of a mode number asks for the memory to be kept: 0x80 is mode 00h and 0x8D is mode
    // 0Dh, each without the clearing.
    ega->SetMode(0x80);  // text, memory kept
    ega->OutPort(kGraphicsIndex, kGraphicsMiscellaneous);
    ega->OutPort(kGraphicsData, 0x06);  // text buffer at $A000
    ega->WriteScreen(0xA000, 0x0000, 'X');
    ega->WriteScreen(0xA000, 0x0001, 0x1E);
    ega->WriteScreen(0xB800, 0x0002, 'Y');  // not decoded any more
    EXPECT_EQ(ega->TextCells()[0], 'X');
    EXPECT_EQ(ega->TextCells()[1], 0x1E);
    EXPECT_EQ(ega->TextCells()[2], 0x00) << "as mode 0Dh left it";
    ega->SetMode(0x8D);
    EXPECT_EQ(planeByte(0), 0x81) << "mode 8Dh keeps the planes";
    EXPECT_EQ(planeByte(2), 0x81);
    ega->SetMode(0x0D);
    EXPECT_EQ(planeByte(0), 0x00) << "mode 0Dh clears them";
    ega->SetMode(0x00);
    ega->WriteScreen(0xB800, 0x0002, 'Y');
    EXPECT_EQ(ega->TextCells()[2], 'Y') << "mode 00h puts the text buffer back at $B800";
}

TEST(DisplayAdapter, CgaBlinkFollowsTheModeControlPort) {
    VideoMachine video(AdapterKind::Cga);
    video.Switch({0xC051});
    uint8_t* cells = video.adapter->TextCells();
    cells[0] = 'Q';
    // With blinking on, bit 7 of 0x9F blinks and the background is colour 1, so the hidden phase
    // fills the cell with 0x0000AA. With blinking off, bit 7 belongs to the background, which
    // becomes colour 9, 0x5555FF.
    cells[1] = 0x9F;  // white on blue, blinking or bright blue
    EXPECT_EQ(video.adapter->BiosModeControlByte(), 0x2C);
    EXPECT_TRUE(CellFilled(video.Render(kBlinkHidden), 0, 0, 0x0000AA));
    BlinkOff(video.m);
    EXPECT_TRUE(CellIs(video.Render(kBlinkHidden), 0, 0, 'Q', kWhite, 0x5555FF));
    BlinkOn(video.m);
    EXPECT_TRUE(CellIs(video.Render(kBlinkShown), 0, 0, 'Q', kWhite, 0x0000AA));
}

TEST(DisplayAdapter, RestoreDisplayOnlyAfterInitialisation) {
    VideoMachine video(AdapterKind::EgaEnhanced);
    RestoreDisplay(video.m);
    EXPECT_EQ(video.adapter->Mode(), 0x03);
    // This machine is given an adapter but its display is not initialised, so RestoreDisplay must
    // leave mode 0Dh as it is.
    Machine fresh;
    auto adapter = DisplayAdapter::MakeEga(9);
    adapter->SetMode(0x0D);
    fresh.platform.display = adapter.get();
    RestoreDisplay(fresh);
    EXPECT_EQ(adapter->Mode(), 0x0D) << "a display never set up is left alone";
}

TEST(DisplayAdapter, TimerTickPublishesEveryOtherTick) {
    VideoMachine video(AdapterKind::EgaStandard);
    EXPECT_EQ(video.adapter->TakeNewestPicture(), nullptr);
    // The first tick publishes nothing and the second one does. Taking a picture uses it up, while
    // the copy below still gets it.
    TimerInterrupt(video.m);
    EXPECT_EQ(video.adapter->TakeNewestPicture(), nullptr);
    TimerInterrupt(video.m);
    const ScreenImage* picture = video.adapter->TakeNewestPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->layout, ScreenLayout::Text);
    EXPECT_EQ(video.adapter->TakeNewestPicture(), nullptr) << "nothing newer";
    ScreenImage copy;
    video.adapter->CopyNewestPicture(copy);
    EXPECT_EQ(copy.layout, ScreenLayout::Text);
}

TEST(TripleBuffer, ReaderSeesWholeValuesInOrder) {
    struct Value {
        uint64_t first = 0, second = 0;
    };
    TripleBuffer<Value> buffer;
    constexpr uint64_t kCount = 200000;
    std::thread writer([&] {
        for (uint64_t i = 1; i <= kCount; ++i) {
            // The second half is the complement of the first, so a value mixed from two writes
            // fails the comparison in the reader.
            buffer.Back() = {i, ~i};
            buffer.Publish();
        }
    });
    uint64_t last = 0;
    // The reader may miss values in between, but they must rise, and the last one published must
    // reach it or the loop doesn't end.
    while (last < kCount) {
        if (const Value* v = buffer.TakeNewest()) {
            ASSERT_EQ(v->second, ~v->first);
            ASSERT_GT(v->first, last);
            last = v->first;
        }
    }
    writer.join();
}

}  // namespace
}  // namespace a2::test
