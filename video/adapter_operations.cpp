// The adapter operations of the video code: blinking, display start, the EGA
// palettes and registers, the parity plane of hi-res.
#include "video/display.h"
#include "video/video_internal.h"

namespace a2 {

namespace {

// PaletteTables: the sixteen EGA palette register values, then the border.
constexpr uint8_t kPaletteTables[6][17] = {
    // 0     1     2     3     4     5     6     7     8     9    10    11    12    13    14    15  border
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x00},  // text, standard
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00},  // text, enhanced
    {0x00, 0x15, 0x01, 0x05, 0x02, 0x10, 0x11, 0x13, 0x06, 0x04, 0x07, 0x14, 0x12, 0x16, 0x03, 0x17, 0x00},  // lo-res, standard
    {0x00, 0x2D, 0x08, 0x28, 0x10, 0x38, 0x01, 0x09, 0x14, 0x26, 0x07, 0x3C, 0x12, 0x36, 0x0A, 0x3F, 0x00},  // lo-res, enhanced
    // Hi-res: 8 and 10 (plane 3 with either x parity) are the white of mixed mode's text.
    {0x00, 0x15, 0x00, 0x12, 0x00, 0x11, 0x00, 0x16, 0x17, 0x15, 0x17, 0x12, 0x00, 0x11, 0x00, 0x16, 0x00},  // hi-res, standard
    {0x00, 0x15, 0x00, 0x12, 0x00, 0x11, 0x00, 0x16, 0x17, 0x15, 0x17, 0x12, 0x00, 0x11, 0x00, 0x16, 0x00},  // hi-res, enhanced
};

// The plane is filled from $4000 to $7FFF, so the 16-bit sum of start and index never wraps.
constexpr uint16_t kParityPlaneStart = 0x4000;
constexpr uint16_t kParityPlaneBytes = 0x4000;  // both hi-res screen pages
// Binary 01010101 with bit 7 leftmost: x = 0 gives 0, x = 1 gives 1. Bytes start at multiples of
// 8, so one value serves the whole plane.
constexpr uint8_t kEvenOddParity = 0x55;        // plane 1 bit = x AND 1

// The EGA goes through a BIOS call; the CGA control byte is rebuilt from the BIOS's copy, so its
// other mode bits go out unchanged.
void SetBlink(Machine& m, bool blink) {
    DisplayAdapter& adapter = Adapter(m);
    if (m.run.egaPresent) {
        adapter.ToggleBlink(blink ? 1 : 0);
        return;
    }
    uint8_t control = adapter.BiosModeControlByte();
    adapter.OutPort(kCgaModeControl, blink ? control | kModeControlBlink : control & ~kModeControlBlink);
}

}  // namespace

void BlinkOff(Machine& m) {
    if (m.platform.display) SetBlink(m, false);
}

void BlinkOn(Machine& m) {
    if (m.platform.display) SetBlink(m, true);
}

void SetDisplayStart(Machine& m, uint16_t offset) {
    if (!m.platform.display) return;
    DisplayAdapter& adapter = Adapter(m);
    // Each index write must precede its data write; offset $2000 goes out as low $00, then high
    // $20.
    adapter.OutPort(kCrtcIndex, kCrtcStartLow);
    adapter.OutPort(kCrtcData, static_cast<uint8_t>(offset));
    adapter.OutPort(kCrtcIndex, kCrtcStartHigh);
    adapter.OutPort(kCrtcData, static_cast<uint8_t>(offset >> 8));
}

void SetApplePalette(Machine& m) {
    if (!m.platform.display || !m.run.egaPresent) return;
    uint8_t state = m.video.displayState;
    // Tables come in pairs, standard then enhanced, and text wins over lo-res: lo-res on an
    // enhanced display gives 2 + 1 = 3.
    int table = (state & kText) ? 0 : (state & kLores) ? 2 : 4;
    if (m.run.enhancedDisplay) ++table;
    Adapter(m).SetPaletteRegisters(kPaletteTables[table]);
}

void InitParityPlane(Machine& m) {
    if (!m.platform.display || !m.run.egaPresent) return;
    DisplayAdapter& adapter = Adapter(m);
    // This mode set clears screen memory; ShowAppleDisplay later sets $8D, whose bit 7 keeps it,
    // so the parity bits survive.
    adapter.SetMode(0x0D);
    SelectWritePlanes(adapter, 0x02);
    for (uint16_t i = 0; i < kParityPlaneBytes; ++i) {
        adapter.WriteScreen(m.video.screenSegment, static_cast<uint16_t>(kParityPlaneStart + i), kEvenOddParity);
    }
    // The clear wiped both pages' pixels too, so ShowAppleDisplay must redraw instead of only
    // moving the display start.
    m.video.dualPagesCurrent = false;
}

// Needed after each EGA text mode set, since drawing keeps using the one screenSegment chosen in
// InitDisplay. The caller must have checked that a display exists.
void MoveTextBufferToA000(Machine& m) {
    Adapter(m).OutPort(kGraphicsIndex, kGraphicsMiscellaneous);
    Adapter(m).OutPort(kGraphicsData, 0x06);
}

void PublishFrame(Machine& m) {
    if (!m.platform.display) return;
    int request = m.video.requestedAdapter.load(std::memory_order_relaxed);
    if (request != VideoState::kNoAdapterRequest && !m.run.debuggerActive) {
        m.video.requestedAdapter.store(VideoState::kNoAdapterRequest, std::memory_order_relaxed);
        SelectAdapter(m, static_cast<AdapterChoice>(request));
    }
    m.platform.display->Publish();
}

}  // namespace a2
