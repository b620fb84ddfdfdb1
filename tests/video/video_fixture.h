// A machine with memory and an emulated adapter, its display initialised, and
// helpers to drive the soft switches and look at the rendered picture.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/machine.h"
#include "pc/display_adapter.h"
#include "pc/frame_renderer.h"
#include "video/display.h"

namespace a2::test {

enum class AdapterKind { EgaEnhanced, EgaStandard, Cga };

inline std::string AdapterName(AdapterKind kind) {
    switch (kind) {
    case AdapterKind::EgaEnhanced: return "EgaEnhanced";
    case AdapterKind::EgaStandard: return "EgaStandard";
    case AdapterKind::Cga: return "Cga";
    }
    return "";
}

inline std::unique_ptr<DisplayAdapter> MakeAdapter(AdapterKind kind) {
    switch (kind) {
    case AdapterKind::EgaEnhanced: return DisplayAdapter::MakeEga(9);
    case AdapterKind::EgaStandard: return DisplayAdapter::MakeEga(6);
    case AdapterKind::Cga: return DisplayAdapter::MakeCga();
    }
    return nullptr;
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kLightGrey = 0xAAAAAA;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightMagenta = 0xFF55FF;
constexpr uint32_t kLightGreen = 0x55FF55;
constexpr uint32_t kLightBlue = 0x5555FF;
constexpr uint32_t kLightCyan = 0x55FFFF;
constexpr uint32_t kYellow = 0xFFFF55;

constexpr BlinkPhase kBlinkShown{true, true};
constexpr BlinkPhase kBlinkHidden{false, false};

class VideoMachine {
public:
    // holdHiresDrawing false: every visible hi-res store is drawn at once.
    explicit VideoMachine(AdapterKind kind, bool dualPageHires = false, bool holdHiresDrawing = true)
        : adapter(MakeAdapter(kind)) {
        m.memory.apple = MapAppleMemory();
        m.platform.display = adapter.get();
        m.video.holdHiresDrawing = holdHiresDrawing;
        SetDualPageHires(dualPageHires);
        InitDisplay(m);
    }

    void SetDualPageHires(bool on) {
        uint8_t state = m.keyboard.state.load();
        m.keyboard.state.store(on ? state | kDualPageHires : state & ~kDualPageHires);
    }

    // Reads each soft switch in turn, e.g. Switch({0xC051}).
    void Switch(std::initializer_list<uint16_t> addresses) {
        for (uint16_t address : addresses) ReadMemory(m, address);
    }
    void Write(uint16_t address, uint8_t value) { WriteMemory(m, address, value); }

    RgbFrame Render(BlinkPhase phase = kBlinkShown) const {
        auto image = std::make_unique<ScreenImage>();
        adapter->Capture(*image);
        RgbFrame frame;
        RenderFrame(*image, phase, frame);
        return frame;
    }

    std::unique_ptr<DisplayAdapter> adapter;
    Machine m;
};

// What the debugger does around the flip back: DualPageHires is cleared for
// the call and set again afterwards.
inline void LeaveAsTheDebuggerDoes(VideoMachine& video) {
    uint8_t remembered = video.m.keyboard.state.load();
    video.SetDualPageHires(false);
    LeaveDebuggerScreen(video.m);
    video.m.keyboard.state.store(remembered);
    video.m.run.debuggerActive = false;
}

inline std::string Hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

// Every pixel of the frame cell at (row, column) of a 40 x 25 text screen is the
// colour its glyph bit asks for.
::testing::AssertionResult CellIs(const RgbFrame& frame, int row, int column, uint8_t character,
                                  uint32_t foreground, uint32_t background);
// Every pixel of the cell has one colour.
::testing::AssertionResult CellFilled(const RgbFrame& frame, int row, int column, uint32_t colour);
// The two halves of a lo-res cell.
::testing::AssertionResult BlocksAre(const RgbFrame& frame, int row, int column, uint32_t upper, uint32_t lower);

}  // namespace a2::test
