/*
 * Checks that an access to $C050-$C057 updates the display state byte and that the picture is
 * drawn again from Apple memory when the state really changes. The parameterised tests start from
 * a VideoMachine in state $E1 and run once per adapter kind. To tell a redraw from a picture left
 * alone, some of them poke Ram() directly, which the display does not notice, and then look at the
 * rendered frame. The last test runs a machine without an adapter, where the state and the memory
 * must still work.
 */
#include <gtest/gtest.h>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

class SoftSwitches : public ::testing::TestWithParam<AdapterKind> {
protected:
    VideoMachine video{GetParam()};  // lo-res graphics, page 1, full screen
};

TEST_P(SoftSwitches, EachSwitchSetsItsBitAndComplement) {
    // The low four bits hold the switches and the high four their complements. $C053 sets bit 3
    // and clears bit 7, so $E1 becomes $69; the even addresses select what is already on and leave
    // $E1.
    struct Case {
        uint16_t address;
        uint8_t state;  // after the access, from the initial $E1
    } cases[] = {
        {0xC050, 0xE1}, {0xC051, 0xF0}, {0xC052, 0xE1}, {0xC053, 0x69},
        {0xC054, 0xE1}, {0xC055, 0xC3}, {0xC056, 0xE1}, {0xC057, 0xA5},
    };
    for (const Case& c : cases) {
        VideoMachine fresh(GetParam());
        fresh.Switch({c.address});
        EXPECT_EQ(fresh.m.video.displayState, c.state) << Hex(c.address);
        // Puts the starting state back, so that the write is judged from $E1 just as the read was.
        fresh.m.video.displayState = 0xE1;
        WriteMemory(fresh.m, c.address, 0x00);
        EXPECT_EQ(fresh.m.video.displayState, c.state) << "write " << Hex(c.address);
    }
}

// The order matters because each read also switches. $C051 leaves $F0, which the $C053 read
// returns while changing the state to $78; the first $C055 read returns that and leaves $5A for
// the second. $C050 and $C051 do not return the state, which is $E1 before both.
TEST_P(SoftSwitches, ReadValues) {
    EXPECT_EQ(ReadMemory(video.m, 0xC050), 0xA0);
    EXPECT_EQ(ReadMemory(video.m, 0xC051), 0xA2);
    EXPECT_EQ(ReadMemory(video.m, 0xC053), 0xF0) << "the state before the access";
    EXPECT_EQ(ReadMemory(video.m, 0xC055), 0x78);
    EXPECT_EQ(ReadMemory(video.m, 0xC055), 0x5A);
}

TEST_P(SoftSwitches, ASecondAccessDoesNotRedraw) {
    video.Write(0x0400, 0x11);
    RgbFrame before = video.Render();
    video.m.Ram()[0x0400] = 0x22;  // behind the display's back: a redraw would show it
    video.Switch({0xC050, 0xC054, 0xC056, 0xC052});
    EXPECT_EQ(video.Render().pixels, before.pixels);
    // Page 2 and back are two real changes, so page 1 is drawn afresh and the poked $22 shows.
    video.Switch({0xC055, 0xC054});
    EXPECT_NE(video.Render().pixels, before.pixels);
}

TEST_P(SoftSwitches, MixedAndFullScreenRedraw) {
    video.Write(0x0400, 0x11);
    video.m.Ram()[0x0400] = 0xFF;
    video.Switch({0xC053});
    // Row 0 is graphics in mixed and full screen alike, so redrawing just the text rows at the
    // bottom would miss the poked $FF.
    EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, kWhite, kWhite));
    video.m.Ram()[0x0400] = 0x00;
    video.Switch({0xC052});
    EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, kBlack, kBlack));
}

TEST_P(SoftSwitches, WhileTheDebuggerIsActiveOnlyTheStateChanges) {
    video.Write(0x0400, 0xC1);
    RgbFrame before = video.Render();
    video.m.run.debuggerActive = true;
    video.Switch({0xC051, 0xC055});
    video.Write(0x0800, 0xC2);
    video.Write(0x0400, 0xC3);
    // Text turns $E1 into $F0, then page 2 turns that into $D2.
    EXPECT_EQ(video.m.video.displayState, 0xD2);
    EXPECT_EQ(video.m.Ram()[0x0800], 0xC2);
    EXPECT_EQ(video.Render().pixels, before.pixels);
    // Called while debuggerActive is still set. The 'B' expected below is the $C2 at $0800; a
    // redraw of page 1 would show the $C3 as 'C'.
    LeaveDebuggerScreen(video.m);
    video.m.run.debuggerActive = false;
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, 'B', kLightGrey, kBlack)) << "the final state, drawn from memory";
}

TEST_P(SoftSwitches, AdapterModes) {
    bool ega = GetParam() != AdapterKind::Cga;
    EXPECT_EQ(video.adapter->Mode(), 0x00) << "lo-res is shown in 40 x 25 text";
    video.Switch({0xC057});
    EXPECT_EQ(video.adapter->Mode(), ega ? 0x0D : 0x04);
    video.Switch({0xC051});
    EXPECT_EQ(video.adapter->Mode(), 0x00);
    // Hi-res stayed selected behind the text, so turning graphics on goes back to the hi-res mode,
    // not to 0x00.
    video.Switch({0xC050});
    EXPECT_EQ(video.adapter->Mode(), ega ? 0x0D : 0x04);
    video.Switch({0xC056});
    EXPECT_EQ(video.adapter->Mode(), 0x00);
    EXPECT_EQ(video.m.run.egaPresent, ega);
    EXPECT_EQ(video.m.run.enhancedDisplay, GetParam() == AdapterKind::EgaEnhanced);
}

INSTANTIATE_TEST_SUITE_P(Adapters, SoftSwitches,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

TEST(NoAdapter, SwitchesKeepTheStateAndPagesAreMemory) {
    Machine m;
    m.memory.apple = MapAppleMemory();
    InitDisplay(m);
    EXPECT_TRUE(m.run.videoInitialised);
    ReadMemory(m, 0xC051);
    ReadMemory(m, 0xC057);
    // Text turns $E1 into $F0, then hi-res sets bit 2 and clears bit 6, giving $B4.
    EXPECT_EQ(m.video.displayState, 0xB4);
    WriteMemory(m, 0x0400, 0xC1);
    WriteMemory(m, 0x2000, 0x7F);
    WriteMemory(m, 0x5FFF, 0x12);
    EXPECT_EQ(m.Ram()[0x0400], 0xC1);
    EXPECT_EQ(m.Ram()[0x2000], 0x7F);
    EXPECT_EQ(m.Ram()[0x5FFF], 0x12);
    // These three calls have no expectation of their own; they must simply return when there is no
    // adapter to draw on.
    EnterDebuggerScreen(m);
    LeaveDebuggerScreen(m);
    FullRedraw(m);
}

}  // namespace
}  // namespace a2::test
