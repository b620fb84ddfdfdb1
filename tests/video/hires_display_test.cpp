/*
 * Checks where each hi-res byte lands on the screen and in which colours, first on the two EGA
 * kinds and then on the CGA. A test builds a HiresMachine, stores bytes and compares the rendered
 * frame with lists of pixels. Write draws as it stores, while a byte put straight into Ram() waits
 * for a redraw, and the redraw and flip tests rest on that difference. The lists cover just the
 * pixels they name, so tests that must rule out stray pixels compare whole frames or count the lit
 * ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// One expected pixel, in frame coordinates from the top left corner, with its colour as RGB.
struct Pixel {
    int x, y;
    uint32_t colour;
};

::testing::AssertionResult PixelsAre(const RgbFrame& frame, const std::vector<Pixel>& pixels) {
    // Stops at the first mismatch. Pixels that aren't listed may have any colour, and an empty
    // list succeeds.
    for (const Pixel& p : pixels) {
        if (frame.At(p.x, p.y) != p.colour) {
            return ::testing::AssertionFailure() << "pixel (" << p.x << ", " << p.y << ") is " << Hex(frame.At(p.x, p.y))
                                                 << ", expected " << Hex(p.colour);
        }
    }
    return ::testing::AssertionSuccess();
}

// Pixels x0 ... x0 + count - 1 of row y, all of one colour.
std::vector<Pixel> Span(int x0, int count, int y, uint32_t colour) {
    std::vector<Pixel> run;
    for (int x = x0; x < x0 + count; ++x) run.push_back({x, y, colour});
    return run;
}

// Joins two lists so that expectations can be written as runs side by side. The left one is taken
// by value and extended, so neither argument changes.
std::vector<Pixel> operator+(std::vector<Pixel> a, const std::vector<Pixel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Hi-res graphics, page 1, on a machine with DualPageHires as given.
struct HiresMachine : VideoMachine {
    // The base class is complete before the body runs, so the switches act on a display that is
    // already set up.
    explicit HiresMachine(AdapterKind kind, bool dual = false) : VideoMachine(kind, dual) { Switch({0xC050, 0xC057}); }
};

class EgaHires : public ::testing::TestWithParam<AdapterKind> {};

// Bit 0 is the leftmost pixel and bit 7 picks the colour group. Even pixels are light magenta in
// group 0 and light blue in group 1, odd ones light green and yellow. The position counts across
// the row, not within the byte: 0x01 in column 1 lights pixel 7, which is odd and so light green.
// In column 39, 0x40 lights pixel 39 * 7 + 6 = 279, the last one of the row.
TEST_P(EgaHires, ByteColours) {
    struct Case {
        uint16_t address;
        uint8_t value;
        std::vector<Pixel> pixels;
    } cases[] = {
        {0x2000, 0x81, std::vector<Pixel>{{0, 0, kLightBlue}} + Span(1, 6, 0, kBlack)},
        {0x2000, 0x01, std::vector<Pixel>{{0, 0, kLightMagenta}} + Span(1, 6, 0, kBlack)},
        {0x2000, 0x02, {{0, 0, kBlack}, {1, 0, kLightGreen}, {2, 0, kBlack}}},
        {0x2000, 0x82, {{0, 0, kBlack}, {1, 0, kYellow}, {2, 0, kBlack}}},
        {0x2000, 0x7F, {{0, 0, kLightMagenta}, {1, 0, kLightGreen}, {2, 0, kLightMagenta}, {3, 0, kLightGreen},
                        {4, 0, kLightMagenta}, {5, 0, kLightGreen}, {6, 0, kLightMagenta}, {7, 0, kBlack}}},
        {0x2000, 0xFF, {{0, 0, kLightBlue}, {1, 0, kYellow}, {6, 0, kLightBlue}, {7, 0, kBlack}}},
        // Column 1 starts at pixel 7: bit 0 of plane byte 0, then the top six bits of byte 1.
        {0x2001, 0x01, {{6, 0, kBlack}, {7, 0, kLightGreen}, {8, 0, kBlack}}},
        {0x2001, 0x7F, std::vector<Pixel>{{6, 0, kBlack}, {7, 0, kLightGreen}, {8, 0, kLightMagenta}, {13, 0, kLightGreen},
                                          {14, 0, kBlack}}},
        {0x2027, 0x40, {{278, 0, kBlack}, {279, 0, kLightGreen}, {280, 0, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.address) + " = " + Hex(c.value));
        // A new machine for each case, since most cases store to the same address and would
        // otherwise see the one before.
        HiresMachine video(GetParam());
        video.Write(c.address, c.value);
        EXPECT_TRUE(PixelsAre(video.Render(), c.pixels));
    }
}

TEST_P(EgaHires, UnlitByteAfterLitOneIsBlack) {
    HiresMachine video(GetParam());
    video.Write(0x2000, 0xFF);
    // Only bit 7 is set, which selects a group but lights nothing, so the seven pixels must go
    // dark in every plane that 0xFF had set.
    video.Write(0x2000, 0x80);
    EXPECT_TRUE(PixelsAre(video.Render(), Span(0, 7, 0, kBlack)));
}

// Seven-pixel bytes don't line up with eight-pixel plane bytes, so column 1 shares one plane byte
// with column 0 and the next with column 2. Each store must replace its own seven pixels and keep
// the rest, even where the neighbour is in the other colour group.
TEST_P(EgaHires, NeighbouringBytesKeepTheirPixels) {
    HiresMachine video(GetParam());
    video.Write(0x2002, 0x7F);  // pixels 14-20, group 0
    video.Write(0x2001, 0x81);  // pixels 7-13, group 1: only pixel 7 lit
    EXPECT_TRUE(PixelsAre(video.Render(), std::vector<Pixel>{{7, 0, kYellow}} + Span(8, 6, 0, kBlack) +
                                               std::vector<Pixel>{{14, 0, kLightMagenta}, {15, 0, kLightGreen}}));
    video.Write(0x2000, 0xFF);
    // Clears pixels 7 to 13. Pixel 6 on the left and pixel 14 on the right must survive, each in
    // its own group's colour.
    video.Write(0x2001, 0x00);
    EXPECT_TRUE(PixelsAre(video.Render(), std::vector<Pixel>{{6, 0, kLightBlue}} + Span(7, 7, 0, kBlack) +
                                               std::vector<Pixel>{{14, 0, kLightMagenta}}));
}

// Rows aren't stored in order: 0x400 further on is the next row, 0x80 is 8 rows down and 0x28 is
// 64 rows down. So 0x3FD0, which is 0x2000 + 0x1C00 + 0x380 + 0x50, is row 7 + 56 + 128 = 191.
TEST_P(EgaHires, RowAddressesAndHoles) {
    struct Case {
        uint16_t address;
        int x, y;
    } cases[] = {{0x2400, 0, 1}, {0x2080, 0, 8}, {0x2028, 0, 64}, {0x3FD0, 0, 191}, {0x2050, 0, 128}, {0x3FF7, 273, 191}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.address));
        HiresMachine video(GetParam());
        video.Write(c.address, 0x01);
        RgbFrame frame = video.Render();
        EXPECT_NE(frame.At(c.x, c.y), kBlack);
        // Counts over the whole frame, so that a second pixel drawn elsewhere fails too.
        int lit = 0;
        for (uint32_t pixel : frame.pixels) lit += pixel != kBlack;
        EXPECT_EQ(lit, 1);
    }
    HiresMachine video(GetParam());
    RgbFrame before = video.Render();
    // Each block of 0x80 bytes holds three rows of 40, which is 0x78 bytes. The last 8 belong to
    // no row, and storing there must draw nothing.
    for (uint16_t block = 0x2000; block < 0x4000; block += 0x80) {
        for (uint16_t hole = 0x78; hole < 0x80; ++hole) video.Write(block + hole, 0x7F);
    }
    EXPECT_EQ(video.Render().pixels, before.pixels);
}

TEST_P(EgaHires, FullRedrawMatchesSingleWrites) {
    HiresMachine single(GetParam());
    HiresMachine redrawn(GetParam());
    for (int i = 0; i < 0x2000; ++i) {
        // The added block number shifts the pattern from one block to the next, so that rows mixed
        // up by the redraw would show.
        auto value = static_cast<uint8_t>(i * 73 + (i >> 7));
        single.Write(static_cast<uint16_t>(0x2000 + i), value);
        // Put into memory without the drawing that Write does, so this machine's picture can come
        // from the redraw alone.
        redrawn.m.Ram()[0x2000 + i] = value;
    }
    // Going to text and back makes the display draw the page from memory.
    redrawn.Switch({0xC051, 0xC050});
    RgbFrame frame = single.Render();
    EXPECT_EQ(frame.pixels, redrawn.Render().pixels);
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 200);
    for (int y = 0; y < 200; ++y) {
        // The Apple's 280 pixels start at the left edge, and the 40 columns to their right must
        // stay black in every row.
        for (int x = 280; x < 320; ++x) ASSERT_EQ(frame.At(x, y), kBlack) << x << "," << y;
    }
}

TEST_P(EgaHires, WritesWhileTextIsShownAppearOnGraphics) {
    HiresMachine video(GetParam());
    video.Switch({0xC051});
    // The store has nowhere to show while text is on the screen, so the return to graphics must
    // pick it up from memory.
    video.Write(0x2000, 0x01);
    video.Switch({0xC050});
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kLightMagenta}}));
}

TEST_P(EgaHires, HiddenPageWithoutDualPagesRedrawsOnFlip) {
    HiresMachine video(GetParam());
    video.Write(0x4000, 0x01);  // page 2, not shown
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kBlack}}));
    video.Switch({0xC055});
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kLightMagenta}}));
    // Without dual pages one screen page serves both Apple pages: the flip draws page 2 over page
    // 1 and the display start stays at 0x4000.
    EXPECT_EQ(video.adapter->DisplayStart(), 0x4000);
    video.Switch({0xC054});
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kBlack}}));
}

TEST_P(EgaHires, DualPagesFlipWithoutRedraw) {
    HiresMachine video(GetParam(), true);
    video.Write(0x2000, 0x01);
    video.Write(0x4000, 0x02);  // drawn into the hidden screen page
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kLightMagenta}, {1, 0, kBlack}}));
    // Changed behind the display's back: a redraw would show these.
    video.m.Ram()[0x2000] = 0x00;
    // Memory now says that both pages are black at their first byte, so the colours expected below
    // can come just from what the two stores drew earlier.
    video.m.Ram()[0x4000] = 0x00;
    video.Switch({0xC055});
    // With dual pages the flip moves the display start, 0x4000 for page 1 and 0x6000 for page 2,
    // and leaves the drawn pages as they are.
    EXPECT_EQ(video.adapter->DisplayStart(), 0x6000);
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kBlack}, {1, 0, kLightGreen}}));
    video.Switch({0xC054});
    EXPECT_EQ(video.adapter->DisplayStart(), 0x4000);
    EXPECT_TRUE(PixelsAre(video.Render(), {{0, 0, kLightMagenta}, {1, 0, kBlack}}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, EgaHires, ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard),
                         [](const auto& info) { return AdapterName(info.param); });

// A lit pixel beside another lit one is white. One standing alone is light magenta at an even
// position and light cyan at an odd one, and bit 7 changes nothing. So 0x03 gives two white
// pixels, while 0x55 lights pixels 0, 2, 4 and 6 apart and all in light magenta. At four pixels to
// a screen byte, column 2 covers pixels 14 to 20, which lie in bytes 3, 4 and 5.
TEST(CgaHires, PatternColours) {
    struct Case {
        uint16_t address;
        uint8_t value;
        std::vector<Pixel> pixels;
    } cases[] = {
        {0x2000, 0x01, std::vector<Pixel>{{0, 0, kLightMagenta}} + Span(1, 6, 0, kBlack)},
        {0x2000, 0x81, std::vector<Pixel>{{0, 0, kLightMagenta}} + Span(1, 6, 0, kBlack)},  // no colour groups
        {0x2000, 0x02, {{0, 0, kBlack}, {1, 0, kLightCyan}, {2, 0, kBlack}}},
        {0x2000, 0x03, {{0, 0, kWhite}, {1, 0, kWhite}, {2, 0, kBlack}}},
        {0x2000, 0x55, {{0, 0, kLightMagenta}, {1, 0, kBlack}, {2, 0, kLightMagenta}, {6, 0, kLightMagenta}}},
        {0x2000, 0x7F, Span(0, 7, 0, kWhite) + Span(7, 1, 0, kBlack)},
        {0x2001, 0x01, {{6, 0, kBlack}, {7, 0, kLightCyan}, {8, 0, kBlack}}},
        {0x2001, 0x02, {{7, 0, kBlack}, {8, 0, kLightMagenta}}},
        // Column 2 spills into a third screen byte.
        {0x2002, 0x7F, Span(13, 1, 0, kBlack) + Span(14, 7, 0, kWhite) + Span(21, 1, 0, kBlack)},
        {0x2002, 0x40, {{19, 0, kBlack}, {20, 0, kLightMagenta}, {21, 0, kBlack}}},
        {0x2401, 0x01, {{7, 1, kLightCyan}}},  // odd rows from $2000 of the buffer
        {0x3FD0, 0x01, {{0, 191, kLightMagenta}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(c.address) + " = " + Hex(c.value));
        HiresMachine video(AdapterKind::Cga);
        video.Write(c.address, c.value);
        EXPECT_TRUE(PixelsAre(video.Render(), c.pixels));
    }
}

TEST(CgaHires, EveryColumnKeepsItsNeighbours) {
    HiresMachine video(AdapterKind::Cga);
    // Fills the row from left to right, so each store meets the lit pixels of the column before
    // it.
    for (uint16_t column = 0; column < 40; ++column) video.Write(0x2000 + column, 0x7F);
    EXPECT_TRUE(PixelsAre(video.Render(), Span(0, 280, 0, kWhite) + Span(280, 40, 0, kBlack) + Span(0, 320, 1, kBlack)));
    // Clearing every third column leaves two lit ones between the gaps, so the pixels next to each
    // gap still have a lit neighbour and stay white.
    for (uint16_t column = 0; column < 40; column += 3) {
        video.Write(0x2000 + column, 0x00);
        SCOPED_TRACE(column);
        EXPECT_TRUE(PixelsAre(video.Render(), Span(7 * column, 7, 0, kBlack)));
        // Columns 0 and 39 have a neighbour on one side only, so both variables then name the same
        // pixel: 7 for column 0 and 272 for column 39.
        int left = column > 0 ? 7 * column - 1 : 7;  // the pixel on either side, where there is one
        int right = column < 39 ? 7 * column + 7 : 7 * column - 1;
        EXPECT_TRUE(PixelsAre(video.Render(), {{left, 0, kWhite}, {right, 0, kWhite}}));
    }
}

TEST(CgaHires, FullRedrawMatchesSingleWritesAndHidesOtherPage) {
    HiresMachine single(AdapterKind::Cga);
    HiresMachine redrawn(AdapterKind::Cga);
    for (int i = 0; i < 0x2000; ++i) {
        auto value = static_cast<uint8_t>(i * 91 + (i >> 8));
        single.Write(static_cast<uint16_t>(0x2000 + i), value);
        redrawn.m.Ram()[0x2000 + i] = value;
    }
    // Switching to lo-res and back to hi-res makes the display draw again from memory.
    redrawn.Switch({0xC056, 0xC057});
    EXPECT_EQ(single.Render().pixels, redrawn.Render().pixels);
    RgbFrame before = single.Render();
    single.Write(0x4000, 0x7F);
    EXPECT_EQ(single.Render().pixels, before.pixels) << "page 2 is not shown";
    // The flip draws page 2 from memory, and the byte stored while it was hidden shows as seven
    // white pixels.
    single.Switch({0xC055});
    EXPECT_TRUE(PixelsAre(single.Render(), Span(0, 7, 0, kWhite)));
}

}  // namespace
}  // namespace a2::test
