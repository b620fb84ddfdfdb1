// Mixed mode on every adapter: graphics on rows 0-19 (lines 0-159), the text
// page shown on rows 20-23, whatever path draws them.
#include <gtest/gtest.h>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// Text rows 20 and 23 of each page, and hi-res lines 159 and 160 of page 1.
constexpr uint16_t kRow20Page1 = 0x0650;
// Text page 2 lies 0x400 above page 1. Row 20 is the fifth row of the third group: 4 * 0x80 + 2 *
// 0x28 = 0x250 from the page's start.
constexpr uint16_t kRow20Page2 = 0x0A50;
constexpr uint16_t kRow23Column39Page1 = 0x07F7;
constexpr uint16_t kLine159 = 0x3DD0;
constexpr uint16_t kLine160 = 0x2250;

// Screen codes for the same letter: bit 7 set is normal, 0x40 to 0x7F flashes, below 0x40 is
// inverse.
constexpr uint8_t kNormalA = 0xC1, kNormalB = 0xC2, kInverseA = 0x01, kFlashingA = 0x41, kNormalSpace = 0xA0;

// Text pages of normal spaces, so that the text rows start blank.
void BlankTextPages(VideoMachine& video) {
    // Fills both pages, 0x0400 to 0x0BFF, directly in memory. Nothing is drawn, so a switch has to
    // follow before the blanks are on the screen.
    for (int i = 0; i < 0x800; ++i) video.m.Ram()[0x0400 + i] = kNormalSpace;
}

// Hi-res graphics with the four text lines, page 1.
struct MixedHiresMachine : VideoMachine {
    // The pages are blanked before the switches are thrown, so that the redraw for mixed mode
    // already finds the spaces.
    explicit MixedHiresMachine(AdapterKind kind, bool dual = false) : VideoMachine(kind, dual) {
        BlankTextPages(*this);
        Switch({0xC050, 0xC057, 0xC053});
    }
};

class MixedHires : public ::testing::TestWithParam<AdapterKind> {};

TEST_P(MixedHires, TextRowsBelowLine160GraphicsAbove) {
    MixedHiresMachine video(GetParam());
    video.Write(kLine159, 0x7F);
    video.Write(kRow20Page1, kNormalA);
    video.Write(kRow20Page1 + 1, kInverseA);
    video.Write(kRow23Column39Page1, kNormalB);
    RgbFrame frame = video.Render();
    // Only "not black" is asked, because the colour of a lit pixel depends on the adapter. The
    // text cells have exact colours: over hi-res they are plain white, not the light grey of
    // lo-res mixed mode.
    EXPECT_NE(frame.At(0, 159), kBlack) << "line 159 is hi-res";
    EXPECT_TRUE(CellIs(frame, 20, 0, 'A', kWhite, kBlack));
    EXPECT_TRUE(CellIs(frame, 20, 1, 'A', kBlack, kWhite));
    EXPECT_TRUE(CellIs(frame, 23, 39, 'B', kWhite, kBlack));
}

TEST_P(MixedHires, FlashingCharactersStandStillAsNormalOnes) {
    MixedHiresMachine video(GetParam());
    video.Write(kRow20Page1, kFlashingA);
    EXPECT_TRUE(CellIs(video.Render(kBlinkShown), 20, 0, 'A', kWhite, kBlack));
    // Both phases are looked at, since a blinking cell would pass in one of them.
    EXPECT_TRUE(CellIs(video.Render(kBlinkHidden), 20, 0, 'A', kWhite, kBlack));
}

TEST_P(MixedHires, StoresUnderTheTextAreNotShown) {
    MixedHiresMachine video(GetParam());
    video.Write(kLine160, 0x7F);
    // The byte would light the first seven pixels of the cell's top line. The cell must stay as
    // the blank space of the text page left it.
    EXPECT_TRUE(CellFilled(video.Render(), 20, 0, kBlack));
}

TEST_P(MixedHires, SwitchesRedrawTheSplit) {
    MixedHiresMachine video(GetParam());
    video.Write(kRow20Page1, kNormalA);
    video.Write(kRow23Column39Page1, kNormalB);
    video.m.Ram()[kLine160] = 0x7F;  // behind the display's back
    video.Switch({0xC052});
    RgbFrame full = video.Render();
    for (int x = 0; x < 7; ++x) EXPECT_NE(full.At(x, 160), kBlack) << "pixel " << x << " of line 160";
    // The text rows are 320 pixels wide and hi-res is 280. Column 39 lies in the strip that
    // graphics do not cover, so the redraw must clear it separately.
    EXPECT_TRUE(CellFilled(full, 23, 39, kBlack)) << "no text is left right of the 280 pixels";
    // Changed in memory alone again, so the B proves that returning to mixed mode reads the text
    // page afresh.
    video.m.Ram()[kRow20Page1] = kNormalB;
    video.Switch({0xC053});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'B', kWhite, kBlack));
}

TEST_P(MixedHires, PageTwoShowsTextPageTwo) {
    MixedHiresMachine video(GetParam());
    video.Write(kRow20Page1, kNormalA);
    // Put into memory without a store, so it is the switch that must draw it.
    video.m.Ram()[kRow20Page2] = kNormalB;
    video.Switch({0xC055});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'B', kWhite, kBlack));
    // A store to the hidden page must leave the picture alone, while the same store to page 2 must
    // show.
    video.Write(kRow20Page1 + 1, kNormalA);
    EXPECT_TRUE(CellFilled(video.Render(), 20, 1, kBlack)) << "page 1 is not shown";
    video.Write(kRow20Page2 + 1, kNormalA);
    EXPECT_TRUE(CellIs(video.Render(), 20, 1, 'A', kWhite, kBlack));
}

TEST_P(MixedHires, TheDebuggersReturnDrawsTheSplit) {
    MixedHiresMachine video(GetParam());
    video.Write(kRow20Page1, kNormalA);
    video.Write(kLine159, 0x7F);
    // The flag is set before the debugger's screen is entered, the same order as in the other
    // debugger tests here.
    video.m.run.debuggerActive = true;
    EnterDebuggerScreen(video.m);
    LeaveAsTheDebuggerDoes(video);
    RgbFrame frame = video.Render();
    // Nothing is stored after the return, so both the graphics line and the text row must have
    // been put back by the return itself.
    EXPECT_NE(frame.At(0, 159), kBlack);
    EXPECT_TRUE(CellIs(frame, 20, 0, 'A', kWhite, kBlack));
}

INSTANTIATE_TEST_SUITE_P(Adapters, MixedHires,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

// Machines with both Apple pages drawn on two screen pages. The suite runs on the EGA kinds, not
// on the CGA.
class MixedDualPages : public ::testing::TestWithParam<AdapterKind> {};

// Each screen page holds its own text rows, so a flip needs no redraw.
TEST_P(MixedDualPages, EachScreenPageHoldsItsOwnText) {
    MixedHiresMachine video(GetParam(), true);
    // Page 1 is showing, so this store has to be drawn on the screen page that is out of sight.
    video.Write(kRow20Page2, kNormalB);
    video.Write(kRow20Page1, kNormalA);
    video.m.Ram()[kRow20Page2 + 1] = kNormalA;  // behind the display's back: a redraw would show it
    video.Switch({0xC055});
    RgbFrame frame = video.Render();
    EXPECT_TRUE(CellIs(frame, 20, 0, 'B', kWhite, kBlack));
    // The blank cell is the proof: memory holds an A there, and a flip that redrew would show it.
    EXPECT_TRUE(CellFilled(frame, 20, 1, kBlack));
    video.Switch({0xC054});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'A', kWhite, kBlack));
}

TEST_P(MixedDualPages, AfterTheDebuggerBothPagesAreRedrawn) {
    MixedHiresMachine video(GetParam(), true);
    // Never drawn by a store, so the B at the end can come only from the redraw after the
    // debugger.
    video.m.Ram()[kRow20Page2] = kNormalB;
    video.m.run.debuggerActive = true;
    EnterDebuggerScreen(video.m);
    LeaveAsTheDebuggerDoes(video);
    video.Write(kRow20Page1, kNormalA);  // the first drawing after the flip brings both pages up to date
    video.Switch({0xC055});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'B', kWhite, kBlack));
}

INSTANTIATE_TEST_SUITE_P(Ega, MixedDualPages, ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard),
                         [](const auto& info) { return AdapterName(info.param); });

// Lo-res with text rows uses the adapter's text mode, so its letters are light grey where the
// hi-res split has white.
class MixedLores : public ::testing::TestWithParam<AdapterKind> {
protected:
    // Blanks memory first, then throws the mixed switch, whose redraw puts the blanks on rows 20
    // to 23.
    MixedLores() {
        BlankTextPages(video);
        video.Switch({0xC053});
    }
    VideoMachine video{GetParam()};  // lo-res graphics, page 1
};

TEST_P(MixedLores, TextRowsAsTextCells) {
    video.Write(kRow20Page1, kNormalA);
    video.Write(kRow20Page1 + 1, kInverseA);
    video.Write(kRow20Page1 + 2, kFlashingA);
    // Row 19 is one step of 0x80 before row 20, at 0x05D0. It is the last row of blocks, so the
    // split is checked from both sides.
    video.Write(kRow20Page1 - 0x80, 0xFF);  // row 19: white blocks
    RgbFrame frame = video.Render();
    EXPECT_TRUE(BlocksAre(frame, 19, 0, kWhite, kWhite));
    EXPECT_TRUE(CellIs(frame, 20, 0, 'A', kLightGrey, kBlack));
    EXPECT_TRUE(CellIs(frame, 20, 1, 'A', kBlack, kLightGrey));
    EXPECT_TRUE(CellIs(frame, 20, 2, 'A', kLightGrey, kBlack)) << "blinking is off in lo-res";
}

TEST_P(MixedLores, FullRedrawAndPageTwo) {
    video.m.Ram()[kRow20Page1] = kNormalA;
    video.m.Ram()[kRow20Page2] = kNormalB;
    // Leaves mixed mode and comes back, which draws the two bytes that went straight into memory.
    video.Switch({0xC052, 0xC053});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'A', kLightGrey, kBlack));
    video.Switch({0xC055});
    EXPECT_TRUE(CellIs(video.Render(), 20, 0, 'B', kLightGrey, kBlack));
    // Page 2 is still selected, so its row 20 now turns from a B into blocks.
    video.Switch({0xC052});
    RgbFrame full = video.Render();
    int height = full.height / 25;  // 8 or 14 lines a cell
    uint32_t upper = full.At(0, 20 * height), lower = full.At(0, 21 * height - 1);
    // The colours come from the picture itself, so this checks that each half is solid; that they
    // are two colours is checked next.
    EXPECT_TRUE(BlocksAre(full, 20, 0, upper, lower)) << "$C2 as two blocks";
    EXPECT_NE(upper, lower) << "colours 2 and 12";
}

INSTANTIATE_TEST_SUITE_P(Adapters, MixedLores,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

}  // namespace
}  // namespace a2::test
