/*
 * Checks text mode on three adapters: which character and attribute a screen code becomes, which
 * cell an address belongs to, and when a store reaches the picture. The visible page is drawn
 * store by store, while a page that comes into view is drawn from memory, and both ways have to
 * give the same picture.
 */
#include <gtest/gtest.h>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

class TextDisplay : public ::testing::TestWithParam<AdapterKind> {
protected:
    TextDisplay() : video(GetParam()) { video.Switch({0xC051}); }
    VideoMachine video;
};

// In these cases codes below $40 are inverse, $40 to $7F flash and higher ones are normal. $E1
// keeps its lower case, but $FB, which is no letter, folds down by $40 to the semicolon. A
// flashing space becomes a full block because a blank glyph has no foreground to blink.
TEST_P(TextDisplay, CharacterKinds) {
    struct Case {
        uint8_t code;
        uint8_t character;
        uint32_t foreground, background;
        bool flashing;
    } cases[] = {
        {0xC1, 'A', kLightGrey, kBlack, false},  // normal
        {0x01, 'A', kBlack, kLightGrey, false},  // inverse
        {0x41, 'A', kLightGrey, kBlack, true},   // flashing
        {0x60, 0xDB, kLightGrey, kBlack, true},  // flashing space: a blinking full block
        {0xE0, ' ', kLightGrey, kBlack, false},
        {0xFB, ';', kLightGrey, kBlack, false},
        {0xE1, 'a', kLightGrey, kBlack, false},
        {0x20, ' ', kBlack, kLightGrey, false},
        {0x9B, '[', kLightGrey, kBlack, false},
        {0x7F, '?', kLightGrey, kBlack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.code));
        video.Write(0x0400, c.code);
        EXPECT_TRUE(CellIs(video.Render(kBlinkShown), 0, 0, c.character, c.foreground, c.background));
        RgbFrame hidden = video.Render(kBlinkHidden);
        if (c.flashing) {
            EXPECT_TRUE(CellFilled(hidden, 0, 0, c.background)) << "a flashing character blinks";
        } else {
            EXPECT_TRUE(CellIs(hidden, 0, 0, c.character, c.foreground, c.background));
        }
    }
}

// Rows are interleaved: the offset in a page is $80 * (row % 8) + $28 * (row / 8) + column. Offset
// $3F7 is $380 + $50 + $27, so row 23, column 39.
TEST_P(TextDisplay, RowAddresses) {
    struct Case {
        uint16_t address;
        int row, column;
    } cases[] = {
        {0x0400, 0, 0}, {0x0428, 8, 0}, {0x0450, 16, 0}, {0x0480, 1, 0},
        {0x07D0, 23, 0}, {0x0477, 16, 39}, {0x07F7, 23, 39}, {0x0813, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.address));
        VideoMachine fresh(GetParam());
        fresh.Switch({0xC051});
        if (c.address >= 0x0800) fresh.Switch({0xC055});
        fresh.Write(c.address, 0xC1);
        RgbFrame frame = fresh.Render();
        EXPECT_TRUE(CellIs(frame, c.row, c.column, 'A', kLightGrey, kBlack));
        // The PC screen has 25 rows and the Apple's 24; the line tested is 336 of 350 or 192 of
        // 200.
        EXPECT_EQ(frame.At(0, 24 * frame.height / 25), kBlack) << "row 24 is never drawn";
    }
}

TEST_P(TextDisplay, ScreenHolesChangeMemoryOnly) {
    RgbFrame before = video.Render();
    for (uint16_t block = 0x0400; block < 0x0800; block += 0x80) {
        // Three rows of 40 take 120 bytes of each 128, which leaves these 8 unseen. If drawn, the
        // value would show as an inverse A.
        for (uint16_t hole = 0x78; hole < 0x80; ++hole) video.Write(block + hole, 0x01);
    }
    EXPECT_EQ(video.m.Ram()[0x0478], 0x01);
    EXPECT_EQ(video.m.Ram()[0x07FF], 0x01);
    EXPECT_EQ(video.Render().pixels, before.pixels);
}

TEST_P(TextDisplay, HiddenPageWritesShowOnItsSwitch) {
    video.Write(0x0800, 0xC2);  // page 2 while page 1 is shown
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, '@', kBlack, kLightGrey)) << "page 1 still holds $00";
    video.Switch({0xC055});
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, 'B', kLightGrey, kBlack));
    video.Write(0x0400, 0xC1);  // page 1 while page 2 is shown
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, 'B', kLightGrey, kBlack));
    video.Switch({0xC054});
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, 'A', kLightGrey, kBlack));
}

TEST_P(TextDisplay, FullPageDrawMatchesSingleWrites) {
    VideoMachine single(GetParam());
    single.Switch({0xC051});
    for (int i = 0; i < 0x400; ++i) {
        // The odd factor runs through all 256 codes in 256 steps, so the page holds each code four
        // times.
        uint8_t value = static_cast<uint8_t>(i * 37 + 11);
        single.Write(static_cast<uint16_t>(0x0400 + i), value);
        video.m.Ram()[0x0400 + i] = value;
    }
    video.Switch({0xC055, 0xC054});  // redraws page 1 from memory
    EXPECT_EQ(video.Render().pixels, single.Render().pixels);
}

TEST_P(TextDisplay, TextModeSize) {
    RgbFrame frame = video.Render();
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, GetParam() == AdapterKind::EgaEnhanced ? 350 : 200);
}

INSTANTIATE_TEST_SUITE_P(Adapters, TextDisplay,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

}  // namespace
}  // namespace a2::test
