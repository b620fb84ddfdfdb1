/*
 * Checks lo-res graphics on the three PC adapters by storing bytes in text page 1 and looking at
 * the rendered pixels, and on the CGA also at the character and attribute bytes. The low half of a
 * byte colours the upper block of a cell and the high half the lower. A store through Write is
 * expected on the screen at once, while a byte put straight into Ram() appears after a switch
 * redraws the page; several tests rely on that contrast. Each test gets a fresh machine from the
 * fixture.
 */
#include <gtest/gtest.h>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// The sixteen Apple colours on the CGA and a standard EGA display, and on an
// enhanced EGA display.
constexpr uint32_t kStandardColours[16] = {0x000000, 0xFF55FF, 0x0000AA, 0xAA00AA, 0x00AA00, 0x555555,
                                           0x5555FF, 0x55FFFF, 0xAA5500, 0xAA0000, 0xAAAAAA, 0xFF5555,
                                           0x55FF55, 0xFFFF55, 0x00AAAA, 0xFFFFFF};
// Indexed by Apple colour, like the standard table. The dark shades, such as 0x000055 for colour
// 2, are not among the sixteen colours of the standard table.
constexpr uint32_t kEnhancedColours[16] = {0x000000, 0xFF00FF, 0x000055, 0x550055, 0x005500, 0x555555,
                                           0x0000AA, 0x0000FF, 0xAA5500, 0xFFAA00, 0xAAAAAA, 0xFF5555,
                                           0x00FF00, 0xFFFF00, 0x00AA55, 0xFFFFFF};

class LoresDisplay : public ::testing::TestWithParam<AdapterKind> {
protected:
    const uint32_t* Colours() const { return GetParam() == AdapterKind::EgaEnhanced ? kEnhancedColours : kStandardColours; }
    VideoMachine video{GetParam()};  // starts in lo-res graphics, page 1
};

TEST_P(LoresDisplay, EveryColourAsUpperAndLowerBlock) {
    for (int colour = 0; colour < 16; ++colour) {
        // The two halves always differ, so swapped blocks cannot pass: colour 3 goes with 12, the
        // byte is 0xC3, and 3 must be above 12.
        int other = 15 - colour;
        video.Write(0x0400, static_cast<uint8_t>(colour | other << 4));
        EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, Colours()[colour], Colours()[other])) << "colour " << colour;
    }
}

TEST_P(LoresDisplay, BlackAboveWhite) {
    video.Write(0x0400, 0xF0);
    EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, kBlack, kWhite));
    if (GetParam() == AdapterKind::Cga) {
        // Byte 1 is the first cell's attribute: white in the background half, black in the
        // foreground half.
        EXPECT_EQ(video.adapter->TextCells()[1], 0xF0);
    }
}

TEST_P(LoresDisplay, NothingBlinksAndBackgroundsAreBright) {
    video.Write(0x0400, 0xD9);  // yellow below, red above: background 13 needs attribute bit 7
    // If attribute bit 7 still meant blinking, the two phases would differ, and the background
    // would lose its bright half.
    EXPECT_EQ(video.Render(kBlinkShown).pixels, video.Render(kBlinkHidden).pixels);
    EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, Colours()[9], Colours()[13]));
}

TEST_P(LoresDisplay, SingleWritesMatchFullRedraw) {
    VideoMachine redrawn(GetParam());
    for (int i = 0; i < 0x400; ++i) {
        auto value = static_cast<uint8_t>(i * 29 + 3);
        video.Write(static_cast<uint16_t>(0x0400 + i), value);
        // Put into memory without drawing anything, so this machine's picture can come from the
        // redraw alone.
        redrawn.m.Ram()[0x0400 + i] = value;
    }
    // Going to page 2 and back makes the machine draw the whole of page 1 from memory.
    redrawn.Switch({0xC055, 0xC054});
    EXPECT_EQ(video.Render().pixels, redrawn.Render().pixels);
}

TEST_P(LoresDisplay, MixedModeShowsBlocksToRow19AndTextBelow) {
    video.Switch({0xC053});
    // The same byte goes to both rows, so the picture shows which rule each was drawn by: colour
    // 15 above colour 1 here, a character in row 23.
    video.Write(0x05D0, 0x1F);  // row 19, column 0
    video.Write(0x07D0, 0x1F);  // row 23, column 0: an inverse underscore
    EXPECT_TRUE(BlocksAre(video.Render(), 19, 0, Colours()[15], Colours()[1]));
    EXPECT_TRUE(CellIs(video.Render(), 23, 0, '_', kBlack, kLightGrey));
}

TEST_P(LoresDisplay, TextToLoresStopsBlinking) {
    video.Switch({0xC051});
    video.Write(0x0400, 0x41);  // a flashing A
    video.Switch({0xC050});
    // As a lo-res byte 0x41 is colour 1 above colour 4. The hidden phase is the telling one, since
    // a cell still blinking would lose its foreground there.
    EXPECT_TRUE(BlocksAre(video.Render(kBlinkHidden), 0, 0, Colours()[1], Colours()[4]));
    EXPECT_EQ(video.Render(kBlinkShown).pixels, video.Render(kBlinkHidden).pixels);
}

TEST_P(LoresDisplay, HiresPageWritesAreNotDrawn) {
    RgbFrame before = video.Render();
    video.Write(0x2000, 0x7F);
    video.Write(0x4000, 0x7F);
    EXPECT_EQ(video.Render().pixels, before.pixels);
}

INSTANTIATE_TEST_SUITE_P(Adapters, LoresDisplay,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

TEST(CgaLores, AttributeOfASingleWriteAndOfARedraw) {
    VideoMachine video(AdapterKind::Cga);
    video.Write(0x0400, 0x1D);
    // 0xDF is the upper half block, so the foreground colours the top. 0x1D has Apple colour 13
    // above, which is PC yellow (14), and colour 1 below, light magenta (13): attribute 0xDE.
    EXPECT_EQ(video.adapter->TextCells()[0], 0xDF);
    EXPECT_EQ(video.adapter->TextCells()[1], 0xDE);
    video.Switch({0xC055, 0xC054});
    EXPECT_EQ(video.adapter->TextCells()[1], 0xDE);
    EXPECT_TRUE(BlocksAre(video.Render(), 0, 0, kYellow, kLightMagenta));
}

}  // namespace
}  // namespace a2::test
