#include "video/soft_switches.h"

#include <utility>

#include "video/display.h"
#include "video/text_display.h"
#include "video/video_internal.h"

namespace a2 {

namespace {

struct Switch {
    uint8_t bit;  // of DisplayState bits 0-3
    bool set;
};

constexpr Switch kSwitches[8] = {
    {kGraphics, true},   // $C050 graphics
    {kGraphics, false},  // $C051 text
    {kMixed, false},     // $C052 full screen
    {kMixed, true},      // $C053 mixed
    {kPage2, false},     // $C054 page 1
    {kPage2, true},      // $C055 page 2
    {kHires, false},     // $C056 lo-res
    {kHires, true},      // $C057 hi-res
};

// Sets the switch's bit and its complement; false when nothing is to be drawn:
// the state had that value already, or the debugger owns the screen.
bool ChangeDisplayState(Machine& m, int index) {
    const Switch& s = kSwitches[index];
    uint8_t state = m.video.displayState;
    uint8_t complement = static_cast<uint8_t>(s.bit << 4);
    uint8_t next = s.set ? static_cast<uint8_t>((state | s.bit) & ~complement)
                         : static_cast<uint8_t>((state & ~s.bit) | complement);
    if (next == state) return false;
    m.video.displayState = next;
    return !m.run.debuggerActive;
}

bool Is(const Machine& m, uint8_t bit) { return (m.video.displayState & bit) != 0; }

void HideCursor(Machine& m) { Adapter(m).SetCursorShape(kHiddenCursor); }

void Nothing(Machine&) {}

void RedrawIfGraphics(Machine& m) {
    if (Is(m, kGraphics)) FullRedraw(m);
}

void CgaGraphics(Machine& m) {
    if (Is(m, kHires)) Adapter(m).SetMode(0x04);
    BlinkOff(m);
    FullRedraw(m);
}

void CgaText(Machine& m) {
    if (Is(m, kHires)) {
        Adapter(m).SetMode(0x00);
        HideCursor(m);
    }
    BlinkOn(m);
    DrawTextPage(m, VisibleTextPage(m));
}

void CgaPage(Machine& m) {
    if (Is(m, kText)) {
        DrawTextPage(m, VisibleTextPage(m));
    } else {
        FullRedraw(m);
    }
}

void CgaLores(Machine& m) {
    if (!Is(m, kGraphics)) return;
    Adapter(m).SetMode(0x00);
    HideCursor(m);
    BlinkOff(m);
    FullRedraw(m);
}

void CgaHires(Machine& m) {
    if (!Is(m, kGraphics)) return;
    Adapter(m).SetMode(0x04);
    FullRedraw(m);
}

// The EGA's mode changes keep screen memory, so the hi-res screen pages survive
// a visit to text or lo-res.
void EgaTextMode(Machine& m) {
    Adapter(m).SetMode(0x80);
    MoveTextBufferToA000(m);
    HideCursor(m);
}

void EgaGraphics(Machine& m) {
    if (Is(m, kHires)) Adapter(m).SetMode(0x8D);
    SetApplePalette(m);
    BlinkOff(m);
    FullRedraw(m);
}

void EgaText(Machine& m) {
    if (Is(m, kHires)) EgaTextMode(m);
    SetApplePalette(m);
    BlinkOn(m);
    DrawTextPage(m, VisibleTextPage(m));
}

void EgaPage(Machine& m) {
    if (Is(m, kText)) {
        DrawTextPage(m, VisibleTextPage(m));
    } else if (Is(m, kHires) && DualPageHires(m) && m.video.dualPagesCurrent) {
        SetDisplayStart(m, Is(m, kPage2) ? kEgaScreenPage2 : kEgaScreenPage1);
    } else {
        FullRedraw(m);  // with DualPageHires this brings both screen pages up to date
    }
}

void EgaLores(Machine& m) {
    if (!Is(m, kGraphics)) return;
    EgaTextMode(m);
    SetApplePalette(m);
    BlinkOff(m);
    FullRedraw(m);
}

void EgaHires(Machine& m) {
    if (!Is(m, kGraphics)) return;
    Adapter(m).SetMode(0x8D);
    SetApplePalette(m);
    FullRedraw(m);
}

using SwitchAction = void (*)(Machine&);

enum Family { kNoAdapter, kCga, kEga };

constexpr SwitchAction kSwitchActions[3][8] = {
    // $C050      $C051    $C052             $C053    $C054    $C055    $C056     $C057
    {Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing},
    {CgaGraphics, CgaText, RedrawIfGraphics, RedrawIfGraphics, CgaPage, CgaPage, CgaLores, CgaHires},
    {EgaGraphics, EgaText, RedrawIfGraphics, RedrawIfGraphics, EgaPage, EgaPage, EgaLores, EgaHires},
};

// $C050 and $C051 supply no value of their own; the others yield DisplayState
// as it stood before the access, whether or not the access redraws.
template <int kFamily, int kIndex>
uint8_t SwitchRead(Machine& m, uint16_t, uint8_t noValue) {
    uint8_t before = m.video.displayState;
    if (ChangeDisplayState(m, kIndex)) kSwitchActions[kFamily][kIndex](m);
    return kIndex < 2 ? noValue : before;
}

template <int kFamily, int kIndex>
void SwitchWrite(Machine& m, uint16_t address, uint8_t) {
    SwitchRead<kFamily, kIndex>(m, address, 0);
}

template <int kFamily, size_t... kIndex>
constexpr SwitchRoutines MakeSwitchRoutines(std::index_sequence<kIndex...>) {
    return {{SwitchRead<kFamily, kIndex>...}, {SwitchWrite<kFamily, kIndex>...}};
}

}  // namespace

const SwitchRoutines kNoAdapterSwitches = MakeSwitchRoutines<kNoAdapter>(std::make_index_sequence<8>());
const SwitchRoutines kCgaSwitches = MakeSwitchRoutines<kCga>(std::make_index_sequence<8>());
const SwitchRoutines kEgaSwitches = MakeSwitchRoutines<kEga>(std::make_index_sequence<8>());

}  // namespace a2
