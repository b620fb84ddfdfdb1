// The Apple display state as the soft switches leave it, and what the video
// code keeps about the adapter it draws on.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "pc/adapter_choice.h"

namespace a2 {

// DisplayState: bits 0-3 the state, bits 4-7 always their complement.
enum DisplayStateBit : uint8_t {
    kGraphics = 0x01,
    kPage2 = 0x02,
    kHires = 0x04,
    kMixed = 0x08,
    kText = 0x10,
    kPage1 = 0x20,
    kLores = 0x40,
    kFullScreen = 0x80,
};

// The visible hi-res stores whose drawing waits until the adapter settles
// (video/held_hires.h): a state for every byte of both screen pages, and the
// list of those held, in the order they were first stored.
struct HeldHiresStores {
    static constexpr size_t kBytes = 0x4000;  // $2000 page offsets for each screen page
    std::array<uint16_t, kBytes> state{};
    std::array<uint8_t, kBytes> group{};
    std::array<uint16_t, kBytes> held{};
    size_t count = 0;
    uint16_t lastKey = 0;  // of the last store
};

struct VideoState {
    static constexpr uint8_t kStartDisplayState = 0xE1;  // graphics, page 1, lo-res, full screen
    uint8_t displayState = kStartDisplayState;  // DisplayState
    // The segment of the screen memory every picture is drawn into: $A000 on the
    // EGA, $B800 on the CGA.
    uint16_t screenSegment = 0;
    // EGA with DualPageHires: both hi-res screen pages hold their Apple pages.
    // Cleared by every drawing that leaves one of them stale or blank.
    bool dualPagesCurrent = false;
    // Visible hi-res stores are held back and drawn when the adapter settles;
    // false draws each at once (the reference the held-back drawing is held to).
    bool holdHiresDrawing = true;
    std::unique_ptr<HeldHiresStores> heldHires;  // made by InitDisplay
    std::string screenshotPath;  // written at shutdown when not empty
    // The rendering in use (InitDisplay names the adapter it finds; Monitor is
    // set before), and the monitor it shows as.
    AdapterChoice adapter = AdapterChoice::EgaEnhanced;
    MonitorKind monitor = MonitorKind::Colour;
    // Any thread: a rendering to change to at the next frame (kNoAdapterRequest:
    // none), and the one in use, for the window's title.
    static constexpr int kNoAdapterRequest = -1;
    std::atomic<int> requestedAdapter{kNoAdapterRequest};
    std::atomic<AdapterChoice> adapterShown{AdapterChoice::EgaEnhanced};
};

}  // namespace a2
