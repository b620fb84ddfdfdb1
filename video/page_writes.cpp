#include "video/page_writes.h"

#include "video/display.h"
#include "video/hires_cga.h"
#include "video/hires_ega.h"
#include "video/lores_display.h"
#include "video/text_display.h"

namespace a2 {

namespace {

// A text-page byte is drawn as text unless one of kTextHidden is set, else as
// lo-res blocks unless one of kLoresHidden is set.
template <uint16_t kPage, uint8_t kTextHidden, uint8_t kLoresHidden>
void TextPageWrite(Machine& m, uint16_t address, uint8_t value) {
    m.memory.apple[address] = value;
    if (m.run.debuggerActive) return;
    uint8_t state = m.video.displayState;
    auto offset = static_cast<uint16_t>(address - kPage);
    if (!(state & kTextHidden)) {
        DrawTextByte(m, offset, value);
    } else if (!(state & kLoresHidden)) {
        DrawLoresByte(m, offset, value);
    }
}

template <uint16_t kPage, uint8_t kHidden>
void CgaHiresPageWrite(Machine& m, uint16_t address, uint8_t value) {
    m.memory.apple[address] = value;
    if (m.run.debuggerActive || (m.video.displayState & kHidden)) return;
    DrawCgaHiresByte(m, static_cast<uint16_t>(address - kPage), value);
}

// Without DualPageHires only the visible page is drawn, into screen page 1;
// with it each Apple page is drawn into its own screen page whichever is shown.
template <uint16_t kPage, uint8_t kOtherPageShown, uint16_t kDualScreenPage>
void EgaHiresPageWrite(Machine& m, uint16_t address, uint8_t value) {
    m.memory.apple[address] = value;
    if (m.run.debuggerActive) return;
    uint8_t state = m.video.displayState;
    if (state & (kText | kLores)) return;
    uint16_t screenPage = kEgaScreenPage1;
    if (DualPageHires(m)) {
        // Screen pages left stale (the flag was clear meanwhile) are brought up to
        // date before the program can flip to one of them.
        if (!m.video.dualPagesCurrent) {
            FullRedraw(m);
            return;
        }
        screenPage = kDualScreenPage;
    } else if (state & kOtherPageShown) {
        return;
    }
    DrawEgaHiresByte(m, static_cast<uint16_t>(address - kPage), value, screenPage);
}

}  // namespace

void TextPage1Write(Machine& m, uint16_t address, uint8_t value) {
    TextPageWrite<kTextPage1, kGraphics | kPage2, kPage2 | kHires>(m, address, value);
}
void TextPage2Write(Machine& m, uint16_t address, uint8_t value) {
    TextPageWrite<kTextPage2, kGraphics | kPage1, kPage1 | kHires>(m, address, value);
}
void CgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value) {
    CgaHiresPageWrite<kHiresPage1, kPage2 | kText | kLores>(m, address, value);
}
void CgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value) {
    CgaHiresPageWrite<kHiresPage2, kPage1 | kText | kLores>(m, address, value);
}
void EgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value) {
    EgaHiresPageWrite<kHiresPage1, kPage2, kEgaScreenPage1>(m, address, value);
}
void EgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value) {
    EgaHiresPageWrite<kHiresPage2, kPage1, kEgaScreenPage2>(m, address, value);
}

}  // namespace a2
