#include <gtest/gtest.h>

#include "io/keyboard.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

constexpr uint8_t kScrollLockKey = 0x46;

bool TopLineLit(const RgbFrame& frame) {
    for (int x = 0; x < 14; ++x)
        if (frame.At(x, 0) != kBlack) return true;
    return false;
}

// Hi-res page 1 shown, single-page mode: a write to page 2 is not drawn.
class ScrollLock : public ::testing::Test {
protected:
    ScrollLock() {
        video.Switch({0xC050, 0xC057});
        video.Write(0x4000, 0x7F);
    }
    VideoMachine video{AdapterKind::EgaEnhanced, false};
};

TEST_F(ScrollLock, SwitchingToDualPagesRedrawsSoTheHiddenPageIsCurrent) {
    ASSERT_TRUE(video.m.run.egaPresent);
    KeyboardInterrupt(video.m, kScrollLockKey);
    ASSERT_TRUE(video.m.keyboard.state & kDualPageHires);
    video.Switch({0xC055});  // with both pages drawn, only the display start moves
    EXPECT_TRUE(TopLineLit(video.Render()));
}

TEST_F(ScrollLock, NoRedrawWhileTheDebuggerHasTheScreen) {
    video.m.run.debuggerActive = true;
    video.Write(0x2000, 0x7F);  // stored, not drawn while the debugger has the screen
    KeyboardInterrupt(video.m, kScrollLockKey);
    EXPECT_FALSE(TopLineLit(video.Render()));
    video.m.run.debuggerActive = false;
    KeyboardInterrupt(video.m, kScrollLockKey | 0x80);
    KeyboardInterrupt(video.m, kScrollLockKey);
    EXPECT_TRUE(TopLineLit(video.Render())) << "the redraw that follows shows it";
}

}  // namespace
}  // namespace a2::test
