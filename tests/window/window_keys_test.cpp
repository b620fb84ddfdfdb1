// The window's own keys: F2 writes a screenshot named for the moment and says
// so in the title; Shift+Insert and the middle mouse button type the host's
// clipboard on the emulated keyboard, line ends as Enter; F1 shows the keys,
// F4 turns the Apple off and on, and the keys that end the program ask first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <future>
#include <string>
#include <vector>

#include "window/clipboard_paste.h"
#include "window/host_input.h"
#include "window/key_help.h"
#include "window/quit_confirm.h"
#include "window/state_keys.h"
#include "pc/text_font.h"
#include "tests/support/capture_stderr.h"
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

TEST(QuitConfirm, ASecondPressWithinTwoSecondsEnds) {
    struct Case {
        const char* what;
        std::vector<uint64_t> presses;  // ms
        std::vector<bool> ends;
    } cases[] = {
        {"one press asks", {1000}, {false}},
        {"again at once", {1000, 1001}, {false, true}},
        {"again at 2 s", {1000, 3000}, {false, true}},
        {"again after 2 s asks anew", {1000, 3001, 4000}, {false, false, true}},
        {"after an end it asks again", {0, 500, 900}, {false, true, false}},
    };
    for (const Case& c : cases) {
        QuitConfirm quit;
        std::vector<bool> ends;
        for (uint64_t at : c.presses) ends.push_back(quit.Press(at));
        EXPECT_EQ(ends, c.ends) << c.what;
    }
}

TEST(QuitConfirm, TheKeysThatEndTheProgram) {
    for (SDL_Scancode key : {SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_PRINTSCREEN,
                             SDL_SCANCODE_SYSREQ})
        EXPECT_TRUE(IsQuitKey(key)) << key;
    for (SDL_Scancode key : {SDL_SCANCODE_F9, SDL_SCANCODE_F12, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_DIVIDE,
                             SDL_SCANCODE_8, SDL_SCANCODE_ESCAPE})
        EXPECT_FALSE(IsQuitKey(key)) << key;
}

// Each character's 8 x 14 glyph in its cell, one cell of margin all round.
TEST(KeyHelpPanel, GlyphsInTheirCellsOverTheBackground) {
    RgbFrame panel = KeyHelpPanel({"AB", "F"});
    ASSERT_EQ(panel.width, 4 * 8);
    ASSERT_EQ(panel.height, 4 * 14);
    struct Cell {
        int column, row;
        char c;
    } cells[] = {{1, 1, 'A'}, {2, 1, 'B'}, {1, 2, 'F'}, {2, 2, ' '}, {0, 0, ' '}, {3, 3, ' '}};
    for (const Cell& cell : cells) {
        const uint8_t* rows = GlyphRows(14, static_cast<uint8_t>(cell.c));
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) {
                bool lit = cell.c != ' ' && (rows[y] & (0x80 >> x));
                ASSERT_EQ(panel.At(cell.column * 8 + x, cell.row * 14 + y), lit ? kHelpText : kHelpBackground)
                    << cell.c << " at " << x << "," << y;
            }
    }
    // The panel names every key the window keeps.
    std::string all;
    for (const std::string& line : WindowKeyLines()) all += line + "\n";
    for (const char* key : {"F1", "F2", "F4", "F5", "F9", "F10", "F11", "F12", "Keypad*", "PrtSc", "SysRq", "Menu",
                            "Alt+Enter", "Shift+Insert"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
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

    // Runs the window's event loop until the title begins with the text given.
    bool PumpUntilTitle(const std::string& begins) {
        auto shown = [&] { return !titles.empty() && titles.back().rfind(begins, 0) == 0; };
        for (int i = 0; i < 250 && !shown(); ++i) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 20)) input.HandleEvent(e);
        }
        return shown();
    }
    // What the emulation thread finds, asked for between two instructions.
    template <typename T>
    T OnMachine(std::function<T(Machine&)> look) {
        auto found = std::make_shared<std::promise<T>>();
        std::future<T> result = found->get_future();
        PostHostTask(r.m, [look, found](Machine& m) { found->set_value(look(m)); });
        EXPECT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        return result.get();
    }
    SDL_Event Release(SDL_Scancode key) {
        SDL_Event e = Key(key, KMOD_NONE);
        e.type = SDL_KEYUP;
        return e;
    }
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

// F4: the program the machine ran is cleared from memory with the rest of
// RAM, the display back in its start state, and the title says so.
TEST_F(WindowKeys, F4TurnsTheAppleOffAndOn) {
    ticks.Hook(r.m);
    input.HandleEvent(Key(SDL_SCANCODE_A, KMOD_NONE));
    input.HandleEvent(Release(SDL_SCANCODE_A));
    ASSERT_TRUE(r.WaitFor([&] { return r.Row(0)[0] == 'A'; })) << r.ScreenLines();
    EXPECT_EQ(OnMachine<int>([](Machine& m) { return m.Ram()[0x0300]; }), 0x8D);

    input.HandleEvent(Key(SDL_SCANCODE_F4, KMOD_NONE));
    EXPECT_TRUE(PumpUntilTitle("Apple ][ - power cycle: memory cleared, the disks kept")) << titles.back();
    ASSERT_TRUE(r.WaitFor([&] { return OnMachine<bool>([](Machine& m) { return !m.run.powerCyclePending; }); }));
    EXPECT_EQ(OnMachine<std::vector<uint8_t>>([](Machine& m) {
                  return std::vector<uint8_t>(m.Ram() + 0x0300, m.Ram() + 0x0314);
              }),
              std::vector<uint8_t>(20, 0x00));
    EXPECT_EQ(OnMachine<int>([](Machine& m) { return m.video.displayState; }), 0xE1) << "graphics, page 1, lo-res";
    EXPECT_FALSE(r.Ended());
    ticks.Unhook();
}

// The title asks; a second press of any quit key within 2 s (on the clock the
// host input is given) ends the program through the Apple's keyboard routine.
TEST_F(WindowKeys, TheKeysThatEndTheProgramAskFirst) {
    uint64_t now = 10000;
    input.SetClock([&now] { return now; });
    ticks.Hook(r.m);
    const uint32_t sent = r.m.host.queueHead.load();
    const std::string asking = "Apple ][ - press again to quit";
    input.HandleEvent(Key(SDL_SCANCODE_F11, KMOD_NONE));
    EXPECT_EQ(titles.back(), asking);
    SDL_Event held = Key(SDL_SCANCODE_F11, KMOD_NONE);
    held.key.repeat = 1;
    input.HandleEvent(held);
    input.HandleEvent(Release(SDL_SCANCODE_F11));
    EXPECT_EQ(r.m.host.queueHead.load(), sent) << "no scan code reached the Apple, a held key counts once";

    now += 2001;  // too late: the next press asks anew
    input.HandleEvent(Key(SDL_SCANCODE_PRINTSCREEN, KMOD_NONE));
    input.HandleEvent(Release(SDL_SCANCODE_PRINTSCREEN));
    EXPECT_EQ(titles.back(), asking);
    EXPECT_EQ(r.m.host.queueHead.load(), sent);
    now += 2000;
    input.HandleEvent(Key(SDL_SCANCODE_KP_MULTIPLY, KMOD_LCTRL));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!r.Ended() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(r.Ended()) << "Ctrl+Keypad * within 2 s ends the program";
    ticks.Unhook();
}

// The window's title goes back to the machine's once the question is 2 s old.
TEST_F(WindowKeys, TheQuestionLeavesTheTitleAfterTwoSeconds) {
    uint64_t now = 500;
    input.SetClock([&now] { return now; });
    input.HandleEvent(Key(SDL_SCANCODE_F10, KMOD_NONE));
    ASSERT_EQ(titles.back(), "Apple ][ - press again to quit");
    now += 2000;
    EXPECT_TRUE(PumpUntilTitle("Apple ][ - ega-enhanced - max")) << titles.back();
}

// F1 shows the keys until the next key, which does nothing else; the key
// after that reaches the Apple.
TEST_F(WindowKeys, F1ShowsTheKeysUntilTheNextKey) {
    std::vector<bool> shown;
    input.SetKeyHelpSink([&shown](bool s) { shown.push_back(s); });
    ticks.Hook(r.m);
    input.HandleEvent(Key(SDL_SCANCODE_F1, KMOD_NONE));
    EXPECT_EQ(shown, std::vector<bool>{true});
    input.HandleEvent(Release(SDL_SCANCODE_F1));
    input.HandleEvent(Key(SDL_SCANCODE_Q, KMOD_NONE));
    input.HandleEvent(Release(SDL_SCANCODE_Q));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    input.HandleEvent(Key(SDL_SCANCODE_W, KMOD_NONE));
    input.HandleEvent(Release(SDL_SCANCODE_W));
    EXPECT_TRUE(r.WaitFor([&] { return r.Row(0)[0] == 'W'; })) << r.ScreenLines();
    EXPECT_EQ(r.Row(0).find('Q'), std::string::npos) << "Q only hid the keys";
    ticks.Unhook();
}

// Problems told while the window is open: each on standard error once, all
// in the title together for a few seconds.
TEST(WindowNotices, AMissingJoystickAndToldProblemsShowInTheTitle) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Machine m;
    TickSource ticks;
    std::vector<std::string> titles;
    uint64_t now = 0;
    std::unique_ptr<SdlHostInput> input;
    test::ExitOutcome told = test::RunCapturingExit([&] {
        input = std::make_unique<SdlHostInput>(m, ticks, "7", [&titles](const std::string& t) { titles.push_back(t); });
    });
    EXPECT_EQ(told.standardError, "apple2: no joystick 7; the game port takes it when it is plugged in\n");
    input->SetClock([&now] { return now; });
    input->TellInTitle("slot 6 drive 1: no image file game.dsk; the drive is empty");
    for (int i = 0; i < 50 && titles.back().find("game.dsk") == std::string::npos; ++i) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 20)) input->HandleEvent(e);
    }
    EXPECT_EQ(titles.back(), "Apple ][ - no joystick 7; the game port takes it when it is plugged in; "
                             "slot 6 drive 1: no image file game.dsk; the drive is empty");
    now += 4000;
    for (int i = 0; i < 50 && titles.back().find("slowdown") == std::string::npos; ++i) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 20)) input->HandleEvent(e);
    }
    EXPECT_EQ(titles.back(), "Apple ][ - ega-enhanced - max - slowdown 0") << "gone after a few seconds";
}

// F3 saves the machine in the current directory, Shift+F3 restores the newest
// state there, and Alt+Backspace steps back through the states the clock took
// meanwhile, each a second of emulated time: all on the emulation thread while
// it runs, the outcome in the title.
TEST_F(WindowKeys, F3SavesShiftF3RestoresAltBackspaceRewinds) {
    test::TempDirectory dir;
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    auto mark = [&](uint8_t value) { OnMachine<int>([value](Machine& m) { return m.Ram()[0x0380] = value; }); };
    auto marked = [&] { return OnMachine<int>([](Machine& m) { return m.Ram()[0x0380]; }); };

    mark(1);
    input.HandleEvent(Key(SDL_SCANCODE_F3, KMOD_NONE));
    EXPECT_TRUE(PumpUntilTitle("Apple ][ - saved apple2-")) << titles.back();
    EXPECT_FALSE(NewestStateFile(".").empty());
    mark(2);
    input.HandleEvent(Key(SDL_SCANCODE_F3, KMOD_LSHIFT));
    EXPECT_TRUE(PumpUntilTitle("Apple ][ - restored apple2-")) << titles.back();
    EXPECT_EQ(marked(), 1);

    // Two and a half emulated seconds on, a change, and a second back.
    const uint64_t from = r.m.clock.cycles.load();
    ASSERT_TRUE(r.WaitFor([&] { return r.m.clock.cycles.load() > from + kCpuHz * 5 / 2; }));
    // The change and the key with no emulated time between them: at full speed
    // half a second passes in a few milliseconds, and the clock could take a
    // state holding the change. The machine waits in a task until the key's
    // task is queued behind it.
    std::promise<void> changed, keyQueued;
    std::shared_future<void> queued = keyQueued.get_future().share();
    PostHostTask(r.m, [&changed, queued](Machine& m) {
        m.Ram()[0x0380] = 3;
        changed.set_value();
        queued.wait();
    });
    changed.get_future().wait();
    input.HandleEvent(Key(SDL_SCANCODE_BACKSPACE, KMOD_LALT));
    keyQueued.set_value();
    EXPECT_TRUE(PumpUntilTitle("Apple ][ - rewound, ")) << titles.back();
    EXPECT_EQ(marked(), 1);
    std::filesystem::current_path(was);
}

}  // namespace
}  // namespace a2
