/*
 * Models the part of the display card that the EGA and CGA have in common: setting modes, reading
 * and writing screen memory through its address window, and copying out a picture. Drawing may be
 * held back and done later by a hook, so members that depend on registers or memory settle it
 * before they go on. The family picks the branch in each shared member, and the mode setters and
 * graphics captures of each card are reached from here. Publish is the end of the path, capturing
 * a picture into a back buffer and then releasing it.
 */
#include "pc/display_adapter.h"

#include <algorithm>
#include <iterator>

namespace a2 {

// Four planes of 64 KB for an EGA, one 16 KB buffer for a CGA. The family must be set before
// SetMode, which branches on it.
DisplayAdapter::DisplayAdapter(AdapterFamily family, uint8_t switchSetting)
    : family_(family), switchSetting_(switchSetting),
      memory_(family == AdapterFamily::Ega ? 4 * 0x10000 : 0x4000) {
    SetMode(0x03);
}

std::unique_ptr<DisplayAdapter> DisplayAdapter::MakeEga(uint8_t switchSetting) {
    return std::unique_ptr<DisplayAdapter>(new DisplayAdapter(AdapterFamily::Ega, switchSetting));
}

std::unique_ptr<DisplayAdapter> DisplayAdapter::MakeCga() {
    return std::unique_ptr<DisplayAdapter>(new DisplayAdapter(AdapterFamily::Cga, 0));
}

namespace {

constexpr uint8_t kEnhancedSwitchSetting = 9;
constexpr uint8_t kStandardSwitchSetting = 6;

}  // namespace

const char* AdapterName(AdapterChoice choice) {
    switch (choice) {
    case AdapterChoice::EgaEnhanced: return "ega-enhanced";
    case AdapterChoice::Ega: return "ega";
    case AdapterChoice::Cga: return "cga";
    case AdapterChoice::Monitor: break;
    }
    return "monitor";
}

std::unique_ptr<DisplayAdapter> MakeDisplayAdapter(AdapterChoice choice) {
    switch (choice) {
    case AdapterChoice::EgaEnhanced:
    case AdapterChoice::Monitor:  // the debugger's screen
        return DisplayAdapter::MakeEga(kEnhancedSwitchSetting);
    case AdapterChoice::Ega:
        return DisplayAdapter::MakeEga(kStandardSwitchSetting);
    case AdapterChoice::Cga:
        break;
    }
    return DisplayAdapter::MakeCga();
}

// Monitor keeps the present card. Otherwise held drawing is settled while the old family and
// memory still stand, then the contents are dropped and the new card starts in mode 3. Pointers
// from TextCells are invalid afterwards.
void DisplayAdapter::ChangeCard(AdapterChoice choice) {
    if (choice == AdapterChoice::Monitor) return;
    Settle();
    family_ = choice == AdapterChoice::Cga ? AdapterFamily::Cga : AdapterFamily::Ega;
    switchSetting_ = choice == AdapterChoice::EgaEnhanced ? kEnhancedSwitchSetting
                     : choice == AdapterChoice::Ega        ? kStandardSwitchSetting
                                                           : 0;
    memory_.assign(family_ == AdapterFamily::Ega ? 4 * 0x10000 : 0x4000, 0);
    std::fill(std::begin(palette_), std::end(palette_), 0);
    std::fill(std::begin(crtc_), std::end(crtc_), 0);
    modeControl_ = biosModeControl_ = 0x29;
    colourSelect_ = 0x30;
    crtcIndex_ = sequencerIndex_ = graphicsIndex_ = 0;
    SetMode(0x03);
}

void DisplayAdapter::SettleHeldDrawing() {
    // Cleared first: the hook draws through the members that settle.
    drawingHeld_ = false;
    settleHook_(settleContext_);
}

// Held drawing has to finish under the old register values, since the port write may change where
// or how it lands.
void DisplayAdapter::SettleThenOutPort(uint16_t port, uint8_t value) {
    Settle();
    SetRegister(port, value);
}

void DisplayAdapter::SetMode(uint8_t mode) {
    Settle();
    // The keep flag is read before the mask cuts the mode to seven bits.
    bool keepMemory = (mode & kKeepMemory) != 0;
    mode &= 0x7F;
    if (family_ == AdapterFamily::Ega) {
        SetEgaMode(mode, keepMemory);
    } else {
        SetCgaMode(mode, keepMemory);
    }
    UpdateCellSegment();
    UpdatePlanarSegment();
}

void DisplayAdapter::SetCursorShape(uint16_t shape) {
    Settle();
    cursorShape_ = shape;
}

void DisplayAdapter::SetCursorPosition(int row, int column) {
    Settle();
    cursorRow_ = row;
    cursorColumn_ = column;
}

// A CGA ignores the call; on an EGA each value is cut to the six bits of a colour.
void DisplayAdapter::SetPaletteRegisters(const uint8_t (&values)[17]) {
    Settle();
    if (family_ != AdapterFamily::Ega) return;
    for (int i = 0; i < 17; ++i) palette_[i] = values[i] & 0x3F;
}

// Bit 0 set means blinking. A CGA ignores this because its capture takes blinking from the
// mode-control register.
void DisplayAdapter::ToggleBlink(uint8_t selector) {
    Settle();
    if (family_ == AdapterFamily::Ega) blink_ = (selector & 1) != 0;
}

void DisplayAdapter::GetEgaInformation(uint8_t& colourMono, uint8_t& memory, uint8_t& switchSetting) const {
    // On a CGA the outputs keep whatever the caller put in them.
    if (family_ != AdapterFamily::Ega) return;
    colourMono = 0;  // colour
    memory = 3;      // 256 KB
    switchSetting = switchSetting_;
}

// Turns a segment and offset into an offset within a plane (or the CGA's buffer), or -1 outside
// the card's window.
long DisplayAdapter::PlaneOffset(uint16_t segment, uint16_t offset) const {
    long linear = (static_cast<long>(segment) << 4) + offset;
    if (family_ == AdapterFamily::Cga) {
        if (linear < 0xB8000 || linear >= 0xC0000) return -1;
        // The 16 KB buffer appears twice in the 32 KB window: B800:4000 is linear BC000h, which
        // gives offset 0 again.
        return (linear - 0xB8000) & 0x3FFF;
    }
    // Graphics controller register 6, bits 2-3: the window the planes appear in.
    static constexpr long kWindowStart[4] = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
    static constexpr long kWindowSize[4] = {0x20000, 0x10000, 0x8000, 0x8000};
    int map = (miscellaneous_ >> 2) & 3;
    long start = kWindowStart[map];
    if (linear < start || linear >= start + kWindowSize[map]) return -1;
    return (linear - start) & 0xFFFF;
}

uint8_t DisplayAdapter::ReadScreen(uint16_t segment, uint16_t offset) {
    Settle();
    long o = PlaneOffset(segment, offset);
    if (o < 0) return 0xFF;
    if (family_ == AdapterFamily::Cga) return memory_[static_cast<size_t>(o)];
    bool oddEven = (miscellaneous_ & 0x02) != 0;
    // In odd/even addressing the low address bit picks plane 0 or 1, and the read map register
    // counts only without it.
    int plane = oddEven ? static_cast<int>(o & 1) : readMap_;
    return memory_[PlaneIndex(plane, static_cast<size_t>(o))];
}

void DisplayAdapter::WriteScreen(uint16_t segment, uint16_t offset, uint8_t value) {
    Settle();
    long o = PlaneOffset(segment, offset);
    if (o < 0) return;
    size_t at = static_cast<size_t>(o);
    if (family_ == AdapterFamily::Cga) {
        memory_[at] = value;
        return;
    }
    // Odd/even addressing sends even addresses to planes 0 and 2, odd ones to 1 and 3.
    uint8_t planes = (miscellaneous_ & 0x02) != 0 ? static_cast<uint8_t>(0x05 << (at & 1)) : 0x0F;
    // The map mask narrows the choice further: offset 3 in odd/even addressing gives 0Ah, planes 1
    // and 3, and a map mask of 03h leaves plane 1 alone.
    planes &= mapMask_;
    for (int plane = 0; plane < 4; ++plane) {
        if (planes & (1 << plane)) memory_[PlaneIndex(plane, at)] = value;
    }
}

void DisplayAdapter::WriteCellByAccesses(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
    Settle();
    WriteScreen(segment, offset, character);
    WriteScreen(segment, static_cast<uint16_t>(offset + 1), attribute);
}

void DisplayAdapter::MergeBitsByAccesses(uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits) {
    Settle();
    // Trailing bytes with an empty mask are not accessed: mask FFF00000h brings count down to 2,
    // and a zero mask to 0. Empty bytes before the last used one are still read and written back
    // unchanged.
    int count = 4;
    while (count > 0 && (mask & (0xFFu << (32 - 8 * count))) == 0) --count;
    MergeBytesByAccesses(segment, offset, mask, bits, count);
}

// The highest byte of mask and bits belongs to the lowest address. Each byte is read, merged and
// written: 3Ch on screen with mask F0h and wanted A5h becomes ACh. On planar memory the read and
// the write must already be set to the same plane.
void DisplayAdapter::MergeBytesByAccesses(uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits, int count) {
    for (int k = 0; k < count; ++k) {
        auto byteMask = static_cast<uint8_t>(mask >> (24 - 8 * k));
        auto at = static_cast<uint16_t>(offset + k);
        auto wanted = static_cast<uint8_t>(bits >> (24 - 8 * k));
        WriteScreen(segment, at, static_cast<uint8_t>((ReadScreen(segment, at) & ~byteMask) | (wanted & byteMask)));
    }
}

void DisplayAdapter::MergePlanePairsByAccesses(uint16_t segment, uint16_t offset, uint16_t mask, uint8_t planes,
                                               PlaneBits bits) {
    Settle();
    for (uint8_t plane = 0; plane < 4; ++plane) {
        if (!(planes & (1 << plane))) continue;
        SelectPlane(plane);
        // The 16-bit values move to the upper half, where the merge looks for its first two bytes:
        // mask 0FF0h gives 0Fh at offset and F0h after it. The earlier plane selection is not
        // restored here.
        MergeBytesByAccesses(segment, offset, static_cast<uint32_t>(mask) << 16, static_cast<uint32_t>(bits[plane]) << 16, 2);
    }
}

// Settles once, as the pointer is taken; writes through it go straight to memory.
uint8_t* DisplayAdapter::TextCells() {
    Settle();
    return memory_.data();
}

void DisplayAdapter::ClearText(size_t bytes) {
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        memory_[i] = 0x20;
        memory_[i + 1] = 0x07;
    }
}

void DisplayAdapter::CaptureText(ScreenImage& image, int columns, size_t memorySize) const {
    image.layout = ScreenLayout::Text;
    image.columns = columns;
    image.width = columns * 8;
    image.blinkEnabled = blink_;
    image.cursorShape = cursorShape_;
    image.cursorRow = cursorRow_;
    image.cursorColumn = cursorColumn_;
    // The CRT controller counts text addresses in cells.
    size_t start = static_cast<size_t>(DisplayStart()) * 2;
    size_t bytes = static_cast<size_t>(columns) * 2 * TextScreen::kRows;
    // The address wraps at the end of memory: a start of 1FFFh cells is byte 3FFEh, so in a 16 KB
    // buffer the second cell comes from offset 0.
    for (size_t i = 0; i < bytes; ++i) image.data[i] = memory_[(start + i) % memorySize];
}

void DisplayAdapter::Capture(ScreenImage& image) {
    // A picture source that returns true supplies the whole picture, and held drawing then stays
    // held. If it returns false, the card's own picture is captured.
    if (pictureSource_ && pictureSource_(pictureContext_, image)) return;
    Settle();
    if (family_ == AdapterFamily::Ega) {
        CaptureEga(image);
    } else {
        CaptureCga(image);
    }
}

DisplayAdapter::Registers DisplayAdapter::CurrentRegisters() {
    Settle();
    // The values are matched by position, so their order must follow the members of Registers.
    Registers r{mode_, crtcIndex_, sequencerIndex_, mapMask_, graphicsIndex_, readMap_, miscellaneous_, modeControl_,
                colourSelect_, biosModeControl_, std::to_array(crtc_), std::to_array(palette_), blink_, cursorShape_,
                cursorRow_, cursorColumn_, cellSegment_, planarSegment_};
    return r;
}

// Gives the live memory, not a copy, so later drawing shows through the reference.
const std::vector<uint8_t>& DisplayAdapter::ScreenMemory() {
    Settle();
    return memory_;
}

void DisplayAdapter::Publish() {
    // With nobody to present to, no picture is captured and held drawing is left alone.
    if (!presented_) return;
    Capture(pictures_.Back());
    pictures_.Publish();
}

}  // namespace a2
