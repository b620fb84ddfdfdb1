/*
 * Checks where the window places its picture, when it redraws, and what it does with events, using
 * a real Window on SDL's dummy video driver. The drawing tests change the emulated machine's
 * memory and switches, call PublishFrame, then Present, and look at the last frame, the count of
 * presented frames or the renderer's pixels. A change to memory stays out of sight until it is
 * published. Events are pushed on SDL's own queue and picked up by HandleEvents or Run.
 */
#include "window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "window/key_help.h"
#include "window/renderer_choice.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"
#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

// 700 x 900 could hold a 700 x 525 picture but gets 640 x 480, centred at (30, 210), as whole
// scales win. Too small for 320 x 240, a window gets the largest 4:3 fit in whole pixels: for 200
// x 100, 100 * 4 / 3 = 133 wide, then 133 * 3 / 4 = 99 high.
TEST(PictureRect, FourByThreeWithIntegerScalesWhereTheyFit) {
    struct Case {
        int width, height;
        SDL_Rect rect;
    } cases[] = {
        {320, 240, {0, 0, 320, 240}},     {640, 480, {0, 0, 640, 480}},   {1000, 480, {180, 0, 640, 480}},
        {700, 900, {30, 210, 640, 480}},  {1920, 1080, {320, 60, 1280, 960}},
        {300, 240, {0, 7, 300, 225}},     {200, 100, {33, 0, 133, 99}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = PictureRect(c.width, c.height);
        // SDL_Rect has no comparison of its own, so the four numbers are compared as vectors,
        // which also prints them on a mismatch.
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}))
            << c.width << " x " << c.height;
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this has to be set before Window::Open.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::Open(video.m, *video.adapter, 2, error);
        ASSERT_TRUE(window) << error;
    }
    // Declared before the window, which is opened on this machine and adapter, so that the window
    // is destroyed first.
    VideoMachine video{AdapterKind::EgaEnhanced};
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, ShowsTheNewestPublishedPicture) {
    // $C051 selects text, and $C1 at $0400 is a normal 'A' in the top left cell.
    video.Switch({0xC051});
    video.Write(0x0400, 0xC1);
    PublishFrame(video.m);
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 350);
    EXPECT_TRUE(CellIs(window->LastFrame(), 0, 0, 'A', kLightGrey, kBlack));
    // Now graphics and hi-res, with the first dot of page 1 lit. The Present that follows must
    // still show the 350-line text frame, since PublishFrame has not been called again.
    video.Switch({0xC050, 0xC057});
    video.Write(0x2000, 0x01);
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 350) << "nothing new was published";
    PublishFrame(video.m);
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 200);
    EXPECT_EQ(window->LastFrame().At(0, 0), kLightMagenta);
    int width = 0, height = 0;
    // The window keeps its size although the frame went from 350 lines to 200.
    SDL_GetWindowSize(window->Handle(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(WindowTest, ScreenshotIsThePictureAtTheSizeTheWindowShowsIt) {
    TempDirectory dir;
    std::string path = (dir.path() / "shot.png").string(), error;
    // Before the first Present there is nothing to save, and the call must fail with a message.
    EXPECT_FALSE(window->SaveScreenshot(path, error));
    EXPECT_EQ(error, "no picture yet");
    video.Switch({0xC051});
    video.Write(0x0400, 0xC1);
    PublishFrame(video.m);
    window->Present();
    ASSERT_TRUE(window->SaveScreenshot(path, error)) << error;
    RgbFrame written = ReadPng(path);
    ASSERT_EQ(written.width, 640);  // the window's scale 2, in 4:3
    ASSERT_EQ(written.height, 480);
    // 350 lines shown in 480: each pixel the nearest of the frame's.
    const RgbFrame& frame = window->LastFrame();
    // Sampling steps of 3 and 7 hit both odd and even columns and rows. Row 7 of the file comes
    // from frame row 7 * 350 / 480 = 5.
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 3) ASSERT_EQ(written.At(x, y), frame.At(x / 2, y * 350 / 480)) << x << ", " << y;
    EXPECT_FALSE(window->SaveScreenshot((dir.path() / "no/such/shot.png").string(), error));
}

TEST_F(WindowTest, PresentsOnlyWhatChanges) {
    video.Switch({0xC051});
    // The argument is the frame number that drives blinking. Flashing characters change every 16
    // frames, so 21 and 31 share a half and 32 starts the next.
    window->Present(0);
    EXPECT_EQ(window->PresentedFrames(), 1u) << "a new window gets its first frame";
    window->Present(1);
    EXPECT_EQ(window->PresentedFrames(), 1u);
    video.Write(0x0400, 0xC1);
    PublishFrame(video.m);
    window->Present(2);
    EXPECT_EQ(window->PresentedFrames(), 2u) << "a new picture";
    PublishFrame(video.m);
    window->Present(20);
    EXPECT_EQ(window->PresentedFrames(), 2u) << "published again, but the same, and nothing blinks";

    video.Write(0x0401, 0x60);  // the Apple's cursor, a flashing block
    PublishFrame(video.m);
    window->Present(21);
    EXPECT_EQ(window->PresentedFrames(), 3u);
    EXPECT_TRUE(CellFilled(window->LastFrame(), 0, 1, kBlack)) << "frames 16-31: flashing characters hidden";
    window->Present(31);
    EXPECT_EQ(window->PresentedFrames(), 3u) << "same half of the blink";
    window->Present(32);
    EXPECT_EQ(window->PresentedFrames(), 4u);
    EXPECT_TRUE(CellFilled(window->LastFrame(), 0, 1, kLightGrey));
    window->Present(40);
    EXPECT_EQ(window->PresentedFrames(), 4u) << "the PC's cursor half changed, but it is hidden";

    // Frame 41 lies in the same half of the blink as 40 and nothing new is published, so only the
    // expose event can cause the fifth frame. HandleEvents must take it off the queue before
    // Present.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    window->HandleEvents();
    window->Present(41);
    EXPECT_EQ(window->PresentedFrames(), 5u) << "the window lost its picture";
}

// F1's panel lies centred over the picture: its margin darkens the picture
// behind, its glyphs are white, and the picture is whole again once it goes.
TEST_F(WindowTest, KeyHelpPanelLiesOverThePictureUntilHidden) {
    video.Switch({0xC050, 0xC056, 0xC052});  // full-screen lo-res
    for (uint16_t a = 0x0400; a < 0x0800; ++a) video.Write(a, 0xFF);  // white blocks
    PublishFrame(video.m);
    window->Present();
    SDL_Renderer* renderer = SDL_GetRenderer(window->Handle());
    // Reads one pixel back from the renderer, where the panel is drawn over the picture. The top
    // byte of RGB888 is unused and is masked off.
    auto pixel = [renderer](int x, int y) {
        uint32_t value = 0;
        SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &value, 4);
        return value & 0xFFFFFF;
    };
    const RgbFrame panel = KeyHelpPanel(WindowKeyLines());
    const int left = (640 - panel.width) / 2, top = (480 - panel.height) / 2;  // at scale 1 in 640 x 480
    // This point lies in the panel's empty margin. It is measured before, during and after the
    // panel is shown.
    const uint32_t white = pixel(left + 1, top + 1);
    ASSERT_EQ(white, 0xFFFFFF);

    window->ShowKeyHelp(true);
    window->Present();
    const uint32_t darkened = pixel(left + 1, top + 1);
    // A quarter of white is 255 / 4 = 63, or 0x3F, just under the upper limit.
    EXPECT_LT(darkened & 0xFF, 0x40u) << "the margin lets a quarter of the picture through at most";
    EXPECT_GT(darkened & 0xFF, 0x10u) << "but some";
    EXPECT_EQ(pixel(left - 1, top - 1), white) << "outside the panel";
    std::vector<uint32_t> shown(640 * 480);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), 640 * 4), 0);
    int lit = 0, wrong = 0;
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            bool glyph = panel.At(x, y) == kHelpText;
            // The buffer covers the whole window, so panel coordinates are shifted by left and
            // top. The picture behind is uniformly white, so each pixel outside a glyph must match
            // the one margin sample.
            uint32_t value = shown[static_cast<size_t>(top + y) * 640 + left + x] & 0xFFFFFF;
            lit += glyph;
            wrong += glyph ? value != 0xFFFFFF : value != darkened;
        }
    EXPECT_EQ(wrong, 0) << "glyphs white, the rest darkened alike";
    // Guards against a blank panel, which would pass the count of wrong pixels without testing any
    // glyph.
    EXPECT_GT(lit, 0);

    window->ShowKeyHelp(false);
    window->Present();
    EXPECT_EQ(pixel(left + 1, top + 1), white);
}

// The AMD name mentions LLVM and is still hardware, so a match on "LLVM" alone would be wrong.
TEST(WindowRenderer, SoftwareRasterisersAreKnownByName) {
    struct Case {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << c.name;
}

TEST_F(WindowTest, KeyAndFocusEventsReachTheHandlerButAltEnter) {
    std::vector<SDL_Keycode> keys;
    window->SetEventHandler([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) keys.push_back(e.key.keysym.sym);
    });
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&event);
    // SDL_PushEvent copies the event, so one variable can be changed and pushed again. Enter goes
    // in with Alt and then without, and only the plain one may reach the handler.
    event.key.keysym.sym = SDLK_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&event);
    event.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&event);
    window->HandleEvents();
    EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_a, SDLK_RETURN}));
    EXPECT_FALSE(video.m.host.quitRequested.load());
}

TEST_F(WindowTest, ClosingAsksTheProgramToEnd) {
    std::atomic<bool> ended{false};
    // Stands in for the emulation: it waits for the quit request and then reports the end, which
    // lets Run return. If Run did not pass the request on, the test would hang rather than fail.
    std::thread emulation([&] {
        while (!video.m.host.quitRequested.load()) std::this_thread::yield();
        ended = true;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->Run(ended);
    // A std::thread must be joined before it is destroyed, or the program terminates; the thread
    // also uses ended by reference.
    emulation.join();
    EXPECT_TRUE(video.m.host.quitRequested.load());
}

}  // namespace
}  // namespace a2::test
