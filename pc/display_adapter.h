// An emulated PC colour display adapter, an EGA or a CGA, as the video code
// drives it: the BIOS video services, the registers it programs and the screen
// memory the processor sees at $A000 (EGA) and $B800. The emulation thread
// drives it; the presenter gets copies of its picture through Publish.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/text_screen.h"
#include "pc/adapter_choice.h"
#include "pc/screen_image.h"
#include "pc/triple_buffer.h"

namespace a2 {

enum class AdapterFamily : uint8_t { Ega, Cga };

// I/O ports the adapters decode.
enum AdapterPort : uint16_t {
    kSequencerIndex = 0x3C4,
    kSequencerData = 0x3C5,
    kGraphicsIndex = 0x3CE,
    kGraphicsData = 0x3CF,
    kCrtcIndex = 0x3D4,
    kCrtcData = 0x3D5,
    kCgaModeControl = 0x3D8,
    kCgaColourSelect = 0x3D9,
};

inline constexpr uint8_t kSequencerMapMask = 2;
inline constexpr uint8_t kGraphicsReadMapSelect = 4;
inline constexpr uint8_t kGraphicsMiscellaneous = 6;
inline constexpr uint8_t kCrtcStartHigh = 0x0C;
inline constexpr uint8_t kCrtcStartLow = 0x0D;
inline constexpr uint8_t kKeepMemory = 0x80;  // mode number flag: do not clear the screen
inline constexpr uint8_t kModeControlBlink = 0x20;

class DisplayAdapter : public TextScreen {
public:
    using PlaneBits = std::array<uint16_t, 4>;
    using SettleHook = void (*)(void* context);

    // An EGA reporting the given switch setting (3 or 9: an enhanced colour
    // display), or a CGA. Both start in PC mode 03h, as the PC's BIOS leaves it.
    static std::unique_ptr<DisplayAdapter> MakeEga(uint8_t switchSetting);
    static std::unique_ptr<DisplayAdapter> MakeCga();

    AdapterFamily Family() const { return family_; }

    // Another card in the PC, as MakeDisplayAdapter would give it (Monitor
    // keeps the card), in PC mode 03h as the BIOS leaves it; the hooks and the
    // hand-off to the presenter stay.
    void ChangeCard(AdapterChoice choice);

    // A picture that is not the adapter's: while source(context, image) fills
    // the image and returns true, Capture and Publish take it instead.
    using PictureSource = bool (*)(void* context, ScreenImage& image);
    void SetPictureSource(PictureSource source, void* context) {
        pictureSource_ = source;
        pictureContext_ = context;
    }

    // Held-back drawing: a drawer may keep the drawing of its stores to itself,
    // as long as it is done before anything looks at the adapter or changes it.
    // It registers how to do it (hook(context) draws everything held back) and
    // calls HoldDrawing with every store it keeps; every member below that
    // reads or changes screen memory or registers settles first, by calling the
    // hook once. Members that only report what drawing never changes (the
    // family, the mode, the display start, the BIOS's bytes) do not.
    void SetSettleHook(SettleHook hook, void* context) {
        Settle();
        settleHook_ = hook;
        settleContext_ = context;
    }
    void HoldDrawing() { drawingHeld_ = true; }
    void Settle() {
        if (drawingHeld_) [[unlikely]] SettleHeldDrawing();
    }
    // Whether MergePlanePairs at segment goes straight to the planes, so that
    // its only lasting effects are the plane bytes and the plane selection.
    bool MergesPlanePairsDirectly(uint16_t segment) const { return segment == planarSegment_; }

    // BIOS video services (interrupt 10h).
    void SetMode(uint8_t mode);                            // 00h
    void SetCursorShape(uint16_t shape) override;          // 01h
    void SetCursorPosition(int row, int column) override;  // 02h, page 0
    void SetPaletteRegisters(const uint8_t (&values)[17]); // 10h/02h, EGA only
    void ToggleBlink(uint8_t selector);                    // 10h/03h, EGA only: 1 blink, 0 bright background
    // 12h/10h: an EGA BIOS fills in its information; a CGA BIOS knows no such
    // service and leaves the registers as they were.
    void GetEgaInformation(uint8_t& colourMono, uint8_t& memory, uint8_t& switchSetting) const;
    uint8_t BiosModeControlByte() const { return biosModeControl_; }  // BIOS data 0040:0065

    // In the header so that a write to a constant port folds to its register.
    void OutPort(uint16_t port, uint8_t value) {
        if (drawingHeld_) [[unlikely]] {
            SettleThenOutPort(port, value);
            return;
        }
        SetRegister(port, value);
    }

    // Screen memory at segment:offset, through the adapter's address decoding
    // (EGA: memory map, map mask, read map select, odd/even addressing).
    uint8_t ReadScreen(uint16_t segment, uint16_t offset);
    void WriteScreen(uint16_t segment, uint16_t offset, uint8_t value);

    // The video code's commonest screen accesses. Each does exactly what its
    // port writes and single-byte accesses would do, registers included, but
    // straight in memory when the decoding of the moment allows it.
    //
    // A text cell: the character at offset, the attribute after it.
    [[gnu::always_inline]] void WriteCell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
        if (drawingHeld_ || segment != cellSegment_ || offset >= kDirectCellsEnd - 1) {
            WriteCellByAccesses(segment, offset, character, attribute);
            return;
        }
        uint8_t* cell = memory_.data() + offset;
        cell[0] = character;
        cell[1] = attribute;
    }
    // Replaces the bits under mask of the bytes from offset, the first byte in
    // bits 31-24, up to the last byte the mask reaches: reads each through the
    // read map, writes it back through the map mask.
    [[gnu::always_inline]] void MergeBits(uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits) {
        if (drawingHeld_ || family_ != AdapterFamily::Cga || segment != kCgaSegment || offset > kCgaWindowSize - 4) {
            MergeBitsByAccesses(segment, offset, mask, bits);
            return;
        }
        uint8_t* buffer = memory_.data();
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k) {
            auto byteMask = static_cast<uint8_t>(mask >> (24 - 8 * k));
            if (byteMask == 0) continue;
            uint8_t& byte = buffer[(offset + k) & (kCgaBufferSize - 1)];
            byte = static_cast<uint8_t>((byte & ~byteMask) | (bits >> (24 - 8 * k) & byteMask));
        }
    }
    // For each plane p of planes in turn, lowest first: selects p for reading
    // (graphics register 4) and writing (the map mask), then merges mask and
    // bits[p] into the big-endian pair at offset.
    [[gnu::always_inline]] void MergePlanePairs(uint16_t segment, uint16_t offset, uint16_t mask, uint8_t planes,
                                                PlaneBits bits) {
        if (drawingHeld_ || segment != planarSegment_ || planes == 0) {
            MergePlanePairsByAccesses(segment, offset, mask, planes, bits);
            return;
        }
        uint8_t* memory = memory_.data();
        uint8_t last = 0;
#pragma GCC unroll 4
        for (uint8_t plane = 0; plane < 4; ++plane) {
            if (!(planes & (1 << plane))) continue;
            uint8_t& high = memory[PlaneIndex(plane, offset)];
            uint8_t& low = memory[PlaneIndex(plane, static_cast<uint16_t>(offset + 1))];
            high = static_cast<uint8_t>((high & ~(mask >> 8)) | (bits[plane] & mask) >> 8);
            low = static_cast<uint8_t>((low & ~mask) | (bits[plane] & mask));
            last = plane;
        }
        // The earlier selections are overwritten by the last; only it shows.
        SelectPlane(last);
    }

    // The text buffer at the start of screen memory, the page BIOS text modes show.
    uint8_t* TextCells() override;

    // The picture as the adapter shows it now.
    void Capture(ScreenImage& image);
    // Before the run: a presenter (a window) takes the pictures; without one
    // there is nobody to publish them to.
    void SetPresented(bool presented) { presented_ = presented; }
    // Emulation thread: hands a copy of the picture to the presenter.
    void Publish();
    // Presenter thread: the newest published picture, or nullptr if none is new.
    const ScreenImage* TakeNewestPicture() { return pictures_.TakeNewest(); }

    uint8_t Mode() const { return mode_; }
    uint16_t DisplayStart() const { return static_cast<uint16_t>(crtc_[kCrtcStartHigh] << 8 | crtc_[kCrtcStartLow]); }

    // Everything the adapter holds besides screen memory, for comparing two
    // adapters: the registers, the BIOS state and the segments the fast
    // accesses work out from the registers.
    struct Registers {
        uint8_t mode, crtcIndex, sequencerIndex, mapMask, graphicsIndex, readMap, miscellaneous, modeControl,
            colourSelect, biosModeControl;
        std::array<uint8_t, 32> crtc;
        std::array<uint8_t, 17> palette;
        bool blink;
        uint16_t cursorShape;
        int cursorRow, cursorColumn;
        uint32_t cellSegment, planarSegment;
        bool operator==(const Registers&) const = default;
    };
    Registers CurrentRegisters();
    // All of screen memory as it is stored (EGA: planes 0 to 3, 64 KB each, in PlaneIndex order).
    const std::vector<uint8_t>& ScreenMemory();

private:
    DisplayAdapter(AdapterFamily family, uint8_t switchSetting);

    bool EnhancedDisplay() const { return switchSetting_ == 3 || switchSetting_ == 9; }
    // Where in the planes (EGA) or the buffer (CGA) segment:offset lands; -1 if
    // the adapter does not decode that address.
    long PlaneOffset(uint16_t segment, uint16_t offset) const;
    // EGA planes 0 and 1 are kept the way odd/even addressing sees them: the byte
    // of plane p at offset o sits at o when p matches o's parity, else 64 KB on.
    // So the text buffer (characters in plane 0, attributes in plane 1) is one run
    // of character and attribute bytes.
    static size_t PlaneIndex(int plane, size_t offset) {
        if (plane >= 2) return static_cast<size_t>(plane) << 16 | offset;
        return offset | static_cast<size_t>((plane ^ offset) & 1) << 16;
    }

    static constexpr uint16_t kCgaSegment = 0xB800;
    static constexpr uint32_t kCgaWindowSize = 0x8000;  // $B800:0000-7FFF, the 16 KB buffer twice
    static constexpr uint32_t kCgaBufferSize = 0x4000;
    static constexpr uint16_t kPlanesSegment = 0xA000;
    // Cell bytes below this offset need no wrapping in either family.
    static constexpr uint16_t kDirectCellsEnd = kCgaBufferSize;
    static constexpr uint32_t kNoSegment = 0x10000;

    // The segments at which the fast accesses may go straight to memory, worked
    // out again whenever a register they depend on changes (kNoSegment: at
    // none). Cells: the CGA's buffer, or the EGA's odd/even text planes with
    // planes 0 and 1 alone in the map mask, where either parity of offset lands
    // on its own byte. Planes: the EGA's planar addressing.
    void UpdateCellSegment() {
        if (family_ == AdapterFamily::Cga) {
            cellSegment_ = kCgaSegment;
            return;
        }
        bool oddEvenAtA000 = (miscellaneous_ & 0x0A) == 0x02;
        cellSegment_ = oddEvenAtA000 && mapMask_ == 0x03 ? kPlanesSegment : kNoSegment;
    }
    void UpdatePlanarSegment() {
        bool planarAtA000 = family_ == AdapterFamily::Ega && (miscellaneous_ & 0x0A) == 0;
        planarSegment_ = planarAtA000 ? kPlanesSegment : kNoSegment;
    }
    void SetRegister(uint16_t port, uint8_t value) {
        switch (port) {
        case kCrtcIndex:
            crtcIndex_ = value & 0x1F;
            break;
        case kCrtcData:
            crtc_[crtcIndex_] = value;
            break;
        case kCgaModeControl:
            if (family_ == AdapterFamily::Cga) modeControl_ = value & 0x3F;
            break;
        case kCgaColourSelect:
            if (family_ == AdapterFamily::Cga) colourSelect_ = value & 0x3F;
            break;
        case kSequencerIndex:
            sequencerIndex_ = value & 0x07;
            break;
        case kSequencerData:
            if (family_ == AdapterFamily::Ega && sequencerIndex_ == kSequencerMapMask) {
                mapMask_ = value & 0x0F;
                UpdateCellSegment();
            }
            break;
        case kGraphicsIndex:
            graphicsIndex_ = value & 0x0F;
            break;
        case kGraphicsData:
            if (family_ != AdapterFamily::Ega) break;
            if (graphicsIndex_ == kGraphicsReadMapSelect) readMap_ = value & 0x03;
            if (graphicsIndex_ == kGraphicsMiscellaneous) {
                miscellaneous_ = value & 0x0F;
                UpdateCellSegment();
                UpdatePlanarSegment();
            }
            break;
        default:
            break;
        }
    }

    // What the port writes of graphics register 4 and the map mask leave: the
    // index registers on both families, the selection on the EGA alone.
    void SelectPlane(uint8_t plane) {
        graphicsIndex_ = kGraphicsReadMapSelect;
        sequencerIndex_ = kSequencerMapMask;
        if (family_ != AdapterFamily::Ega) return;
        readMap_ = plane & 0x03;
        mapMask_ = static_cast<uint8_t>((1 << plane) & 0x0F);
        UpdateCellSegment();
    }
    [[gnu::noinline]] void SettleHeldDrawing();
    [[gnu::cold]] void SettleThenOutPort(uint16_t port, uint8_t value);
    // The fast accesses through the address decoding, byte by byte, after
    // settling: also their way when drawing is held back.
    [[gnu::cold]] void WriteCellByAccesses(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute);
    [[gnu::cold]] void MergeBitsByAccesses(uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits);
    void MergeBytesByAccesses(uint16_t segment, uint16_t offset, uint32_t mask, uint32_t bits, int count);
    [[gnu::cold]] void MergePlanePairsByAccesses(uint16_t segment, uint16_t offset, uint16_t mask, uint8_t planes,
                                                 PlaneBits bits);

    void SetEgaMode(uint8_t mode, bool keepMemory);
    void SetCgaMode(uint8_t mode, bool keepMemory);
    void ClearText(size_t bytes);
    void CaptureEga(ScreenImage& image) const;
    void CaptureCga(ScreenImage& image) const;
    void CaptureText(ScreenImage& image, int columns, size_t memorySize) const;

    AdapterFamily family_;
    uint8_t switchSetting_;
    uint8_t mode_ = 0x03;
    std::vector<uint8_t> memory_;  // EGA: four 64 KB planes; CGA: 16 KB
    uint8_t palette_[17] = {};
    bool blink_ = true;
    uint16_t cursorShape_ = 0x0607;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    uint8_t biosModeControl_ = 0x29;
    uint8_t modeControl_ = 0x29;  // CGA port $3D8
    uint8_t colourSelect_ = 0x30; // CGA port $3D9
    uint8_t crtcIndex_ = 0;
    uint8_t crtc_[32] = {};
    uint8_t sequencerIndex_ = 0;
    uint8_t mapMask_ = 0x03;
    uint8_t graphicsIndex_ = 0;
    uint8_t readMap_ = 0;
    uint8_t miscellaneous_ = 0x0E;  // graphics controller register 6
    bool presented_ = false;
    uint32_t cellSegment_ = kNoSegment;
    uint32_t planarSegment_ = kNoSegment;
    bool drawingHeld_ = false;
    SettleHook settleHook_ = nullptr;
    void* settleContext_ = nullptr;
    PictureSource pictureSource_ = nullptr;
    void* pictureContext_ = nullptr;
    TripleBuffer<ScreenImage> pictures_;
};

// The host's choice: an EGA with an enhanced colour display (switch setting 9),
// an EGA with a standard colour display (switch setting 6), or a CGA.
std::unique_ptr<DisplayAdapter> MakeDisplayAdapter(AdapterChoice choice);

}  // namespace a2
