/*
 * Tests how the picture is fitted into a window and how the window passes on frames, events and
 * the request to quit. A picture takes two steps to the screen: PublishFrame hands over the
 * machine's display, and Present shows the newest one handed over. Input comes from SDL's own
 * queue, filled by the tests with SDL_PushEvent and emptied by HandleEvents or Run.
 */
#include "platform/sdl/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/video/video_fixture.h"

namespace a2::test {
namespace {

TEST(PictureRect, FourByThreeWithIntegerScalesWhereTheyFit) {
    // From 320 x 240 up, the largest whole multiple that fits is centred: 700 x 900 allows 2
    // across and 3 down, so 640 x 480 at (30, 210). Smaller windows get a fractional 4:3 fit,
    // rounded down: 200 x 100 gives 133 x 99 at x 33.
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
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}))
            << c.width << " x " << c.height;
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is opened, because SDL reads the variable when its video
        // driver starts; no real screen is needed then.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = Window::Open(video.m, *video.adapter, 2, error);
        ASSERT_TRUE(window) << error;
    }
    VideoMachine video{AdapterKind::EgaEnhanced};
    // Declared after video and so destroyed first, while the machine and adapter it was opened
    // with still exist.
    std::unique_ptr<Window> window;
};

TEST_F(WindowTest, ShowsTheNewestPublishedPicture) {
    video.Switch({0xC051});
    video.Write(0x0400, 0xC1);
    PublishFrame(video.m);
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 350);
    EXPECT_TRUE(CellIs(window->LastFrame(), 0, 0, 'A', kLightGrey, kBlack));
    video.Switch({0xC050, 0xC057});
    video.Write(0x2000, 0x01);
    // The machine is already in hi-res, but without a new PublishFrame the 350-line text picture
    // stays.
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 350) << "nothing new was published";
    PublishFrame(video.m);
    window->Present();
    EXPECT_EQ(window->LastFrame().height, 200);
    EXPECT_EQ(window->LastFrame().At(0, 0), kLightMagenta);
    int width = 0, height = 0;
    SDL_GetWindowSize(window->Handle(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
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
    // SDL_PushEvent copies the event, so one struct serves for all three. Return is sent with Alt
    // and then without, and just the second may reach the handler.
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
    // Stands in for the emulation: it ends once quitRequested is set. If Run did not turn SDL_QUIT
    // into that request, this thread would spin on and the test would hang.
    std::thread emulation([&] {
        while (!video.m.host.quitRequested.load()) std::this_thread::yield();
        ended = true;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->Run(ended);
    emulation.join();
    EXPECT_TRUE(video.m.host.quitRequested.load());
}

}  // namespace
}  // namespace a2::test
