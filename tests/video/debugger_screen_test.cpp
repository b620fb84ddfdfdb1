#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/text_window.h"

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

class DebuggerScreen : public ::testing::TestWithParam<AdapterKind> {};

TEST_P(DebuggerScreen, FlipToTheTextScreenAndBack) {
    VideoMachine video(GetParam());
    video.Switch({0xC051});
    video.Write(0x0400, 0xC1);
    EnterDebuggerScreen(video.m);
    video.m.run.debuggerActive = true;
    EXPECT_EQ(video.adapter->Mode(), 0x00);
    RgbFrame cleared = video.Render();
    EXPECT_EQ(cleared.width, 320);
    EXPECT_EQ(cleared.height, GetParam() == AdapterKind::EgaEnhanced ? 350 : 200);
    EXPECT_TRUE(CellFilled(cleared, 0, 0, kBlack));
    // The debugger's panes: blinking is off, so attribute bit 7 is a bright background.
    uint8_t* cells = video.adapter->TextCells();
    cells[0] = 'R';
    cells[1] = 0x8F;  // white on dark grey
    cells[80 * 24 + 78] = 'Z';
    cells[80 * 24 + 79] = 0x1E;  // yellow on blue
    RgbFrame panes = video.Render(kBlinkHidden);
    EXPECT_TRUE(CellIs(panes, 0, 0, 'R', kWhite, 0x555555));
    EXPECT_TRUE(CellIs(panes, 24, 39, 'Z', kYellow, 0x0000AA));
    video.adapter->SetCursorPosition(24, 39);
    video.adapter->SetCursorShape(0x0607);
    RgbFrame cursor = video.Render(kBlinkShown);
    EXPECT_EQ(cursor.At(39 * 8, cursor.height - 1), kYellow) << "the hardware cursor on the bottom line of the cell";
    EXPECT_NE(cursor.pixels, video.Render(kBlinkHidden).pixels) << "the cursor blinks";

    LeaveAsTheDebuggerDoes(video);
    EXPECT_TRUE(CellIs(video.Render(), 0, 0, 'A', kLightGrey, kBlack));
    EXPECT_EQ(video.Render(kBlinkShown).pixels, video.Render(kBlinkHidden).pixels) << "the cursor is hidden";
}

TEST_P(DebuggerScreen, ReturnToHiresRedrawsFromMemory) {
    VideoMachine video(GetParam(), true);
    video.Switch({0xC057});
    video.Write(0x2000, 0x01);
    EnterDebuggerScreen(video.m);
    video.m.run.debuggerActive = true;
    video.Write(0x2001, 0x40);  // by a debugger command: not drawn now
    LeaveAsTheDebuggerDoes(video);
    RgbFrame frame = video.Render();
    EXPECT_EQ(frame.At(0, 0), kLightMagenta);
    EXPECT_NE(frame.At(13, 0), kBlack);
}

TEST_P(DebuggerScreen, TheTextWindowsDrawOnTheAdapter) {
    VideoMachine video(GetParam());
    EnterDebuggerScreen(video.m);
    ASSERT_EQ(CurrentWindowRecord(video.m.console), &video.m.console.fullScreen);
    SetColours(video.m.console, 14, 9);  // yellow on light blue: blinking is off
    for (char c : std::string("OK")) WindowPutChar(video.m.console, static_cast<uint8_t>(c));
    RgbFrame frame = video.Render(kBlinkHidden);
    EXPECT_TRUE(CellIs(frame, 0, 0, 'O', kYellow, kLightBlue));
    EXPECT_TRUE(CellIs(frame, 0, 1, 'K', kYellow, kLightBlue));
    PlaceHardwareCursor(video.m.console, 0, 2);
    ShowCursor(video.m.console);
    EXPECT_NE(video.Render(kBlinkShown).pixels, video.Render(kBlinkHidden).pixels) << "the cursor for line input";
    LeaveDebuggerScreen(video.m);
    EXPECT_EQ(video.Render(kBlinkShown).pixels, video.Render(kBlinkHidden).pixels) << "hidden again";
}

// Switches read while the debugger has the screen (a data pane row over $C050
// reads all eight) take effect when it gives the screen back, and later switch
// accesses go on from there: the picture is always the one a display freshly
// set to the same state shows of the same memory.
TEST_P(DebuggerScreen, SwitchesTouchedMeanwhileShowAsTheySay) {
    auto fill = [](VideoMachine& video) {
        std::memset(video.m.Ram() + 0x0400, 0xC1, 0x400);  // text page 1: A
        std::memset(video.m.Ram() + 0x0800, 0xC2, 0x400);  // text page 2: B
        std::memset(video.m.Ram() + 0x2000, 0x55, 0x2000);
        std::memset(video.m.Ram() + 0x4000, 0x2A, 0x2000);
    };
    const std::vector<uint16_t> starts[] = {{0xC051}, {0xC050, 0xC057}, {0xC050, 0xC056}, {0xC050, 0xC057, 0xC053}};
    for (bool dual : {false, true}) {
        for (const std::vector<uint16_t>& start : starts) {
            for (uint16_t next = 0xC050; next <= 0xC057; ++next) {
                SCOPED_TRACE(Hex(start.back()) + " then " + Hex(next) + (dual ? " dual pages" : ""));
                VideoMachine video(GetParam(), dual);
                fill(video);
                for (uint16_t address : start) video.Switch({address});
                EnterDebuggerScreen(video.m);
                video.m.run.debuggerActive = true;
                for (uint16_t address = 0xC050; address < 0xC078; ++address) ReadMemory(video.m, address);
                LeaveAsTheDebuggerDoes(video);
                video.Switch({next});

                VideoMachine fresh(GetParam(), dual);
                fill(fresh);
                fresh.m.video.displayState = video.m.video.displayState;
                ShowAppleDisplay(fresh.m);
                EXPECT_EQ(video.Render().pixels, fresh.Render().pixels);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, DebuggerScreen,
                         ::testing::Values(AdapterKind::EgaEnhanced, AdapterKind::EgaStandard, AdapterKind::Cga),
                         [](const auto& info) { return AdapterName(info.param); });

// After the flip back with DualPageHires, both screen pages hold their Apple
// pages again: neither a flip nor a write shows a cleared or stale page.
TEST(DualPagesAfterTheDebugger, FlipsShowBothPages) {
    for (uint16_t shown : {0xC054, 0xC055}) {
        SCOPED_TRACE(Hex(shown));
        VideoMachine video(AdapterKind::EgaEnhanced, true);
        video.Switch({0xC057, shown});
        video.Write(0x2000, 0x01);  // page 1: pixel 0 light magenta
        video.Write(0x4000, 0x02);  // page 2: pixel 1 light green
        EnterDebuggerScreen(video.m);
        video.m.run.debuggerActive = true;
        LeaveAsTheDebuggerDoes(video);

        video.Switch({0xC055});
        RgbFrame page2 = video.Render();
        EXPECT_EQ(page2.At(0, 0), kBlack);
        EXPECT_EQ(page2.At(1, 0), kLightGreen);
        video.Switch({0xC054});
        RgbFrame page1 = video.Render();
        EXPECT_EQ(page1.At(0, 0), kLightMagenta);
        EXPECT_EQ(page1.At(1, 0), kBlack);
    }
}

TEST(DualPagesAfterTheDebugger, WriteToTheHiddenPageLeavesTheShownOne) {
    VideoMachine video(AdapterKind::EgaStandard, true);
    video.Switch({0xC057, 0xC055});
    video.Write(0x4000, 0x02);
    EnterDebuggerScreen(video.m);
    video.m.run.debuggerActive = true;
    LeaveAsTheDebuggerDoes(video);
    video.Write(0x2000, 0x7F);  // page 1, hidden
    RgbFrame frame = video.Render();
    EXPECT_EQ(frame.At(0, 0), kBlack);
    EXPECT_EQ(frame.At(1, 0), kLightGreen);
    video.Switch({0xC054});
    EXPECT_EQ(video.Render().At(0, 0), kLightMagenta);
}

}  // namespace
}  // namespace a2::test
