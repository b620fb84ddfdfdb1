// The window's own keys: F2 writes a screenshot named for the moment and says
// so in the title; Shift+Insert and the middle mouse button type the host's
// clipboard on the emulated keyboard, line ends as Enter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "window/clipboard_paste.h"
#include "window/host_input.h"
#include "window/window_screenshot.h"
#include "host/tick_source.h"
#include "tests/debugger/running_machine.h"
#include "tests/support/temp_directory.h"

namespace a2 {
namespace {

TEST(WindowScreenshot, NamedForTheMomentAndNeverOverAnEarlierOne) {
    setenv("TZ", "UTC", 1);
    tzset();
    test::TempDirectory dir;
    const std::time_t when = 1798021200;  // 2026-12-23 10:20:00 UTC
    EXPECT_EQ(ScreenshotFileName(when, dir.path()), "apple2-20261223-102000.png");
    dir.Write("apple2-20261223-102000.png", "");
    EXPECT_EQ(ScreenshotFileName(when, dir.path()), "apple2-20261223-102000-2.png");
    dir.Write("apple2-20261223-102000-2.png", "");
    EXPECT_EQ(ScreenshotFileName(when, dir.path()), "apple2-20261223-102000-3.png");
}

// The current directory, unless it cannot be written and $XDG_PICTURES_DIR names a place.
TEST(WindowScreenshot, InTheCurrentDirectoryOrThePicturesOneWhenThatCannotBeWritten) {
    test::TempDirectory dir;
    const std::filesystem::path gone = dir.path() / "removed";  // no directory can be written that is not there
    EXPECT_EQ(ScreenshotDirectory(dir.path(), "/home/me/Pictures"), dir.path());
    EXPECT_EQ(ScreenshotDirectory(gone, "/home/me/Pictures"), "/home/me/Pictures");
    EXPECT_EQ(ScreenshotDirectory(gone, nullptr), gone);
    EXPECT_EQ(ScreenshotDirectory(gone, "Pictures"), gone) << "a relative XDG directory does not count";
}

TEST(WindowScreenshot, ScaledFrameTakesTheNearestPixel) {
    RgbFrame frame{2, 2, {1, 2, 3, 4}};
    RgbFrame scaled = ScaledFrame(frame, 4, 3);
    EXPECT_EQ(scaled.pixels, (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST(ClipboardPaste, LineEndsBecomeEnterAndKeylessCharactersGo) {
    struct Case {
        const char* text;
        const char* keys;
    } cases[] = {
        {"10 PRINT \"HI\"\r\n20 GOTO 10\r\n", "10 PRINT \"HI\"\n20 GOTO 10\n"},
        {"a\rb\nc", "a\nb\nc"},
        {"tab\there", "tab\there"},
        {"caf\xC3\xA9 \xE2\x82\xAC!", "caf !"},
        {"\x01\x7F", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PastedKeys(c.text), c.keys) << c.text;
}

// A window's keys and mouse on a running machine that stores every key it
// reads on the top row of its text screen.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    SDL_Event Key(SDL_Scancode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = key;
        e.key.keysym.mod = mod;
        return e;
    }

    // $0300: text mode, then every key read is stored on the top row.
    testing::RunningMachine r{0x0300, {0x8D, 0x51, 0xC0, 0xA2, 0x00, 0xAD, 0x00, 0xC0, 0x10, 0xFB, 0x8D,
                                       0x10, 0xC0, 0x9D, 0x00, 0x04, 0xE8, 0x4C, 0x05, 0x03}};
    TickSource ticks;
    std::vector<std::string> titles;
    SdlHostInput input{r.m, ticks, "none", [this](const std::string& t) { titles.push_back(t); }};
};

TEST_F(WindowKeys, ShiftInsertAndTheMiddleButtonTypeTheClipboard) {
    ASSERT_EQ(SDL_SetClipboardText("Hi\r\nyo"), 0) << SDL_GetError();
    input.HandleEvent(Key(SDL_SCANCODE_INSERT, KMOD_LSHIFT));
    // Capitals and small letters as written, the line end an Enter (a normal M).
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0).substr(0, 5) == "HiMyo"; })) << r.ScreenLines();

    // Without a selection (none here: a selection set through this SDL is never
    // freed) the middle button types the clipboard.
    ASSERT_EQ(SDL_SetClipboardText("OK"), 0) << SDL_GetError();
    SDL_Event middle{};
    middle.type = SDL_MOUSEBUTTONDOWN;
    middle.button.button = SDL_BUTTON_MIDDLE;
    input.HandleEvent(middle);
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0).substr(0, 7) == "HiMyoOK"; })) << r.ScreenLines();
}

TEST_F(WindowKeys, F2TakesAScreenshotAndTheTitleSaysSo) {
    std::vector<std::string> asked;
    input.SetScreenshotTaker([&](const std::string& path, std::string& error) {
        asked.push_back(path);
        if (asked.size() == 2) return error = "disk full", false;
        return true;
    });
    input.HandleEvent(Key(SDL_SCANCODE_F2, KMOD_NONE));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("apple2-", 0), 0u);
    EXPECT_EQ(asked[0].substr(asked[0].size() - 4), ".png");
    EXPECT_EQ(titles.back(), "Apple ][ - saved " + asked[0]);
    SDL_Event repeat = Key(SDL_SCANCODE_F2, KMOD_NONE);
    repeat.key.repeat = 1;
    input.HandleEvent(repeat);
    EXPECT_EQ(asked.size(), 1u) << "a held key takes one";
    input.HandleEvent(Key(SDL_SCANCODE_F2, KMOD_NONE));
    EXPECT_EQ(titles.back(), "Apple ][ - no screenshot: disk full");
}

}  // namespace
}  // namespace a2
