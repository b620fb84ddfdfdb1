#include "video/page_writes.h"

#include "video/display.h"
#include "video/held_hires.h"
#include "video/hires_cga.h"
#include "video/hires_ega.h"
#include "video/lores_display.h"
#include "video/mixed_text.h"
#include "video/text_display.h"

namespace a2 {

namespace {

// Rows 20-23 of a text page in mixed hi-res: the CGA draws only the page
// shown; the EGA with DualPageHires draws each page into its own screen page.
template <uint16_t kPage, uint8_t kOtherPageShown, uint16_t kDualScreenPage>
[[gnu::noinline]] void DrawHiresMixedText(Machine& m, uint16_t offset, uint8_t value) {
    if (!m.run.egaPresent) {
        if (!(m.video.displayState & kOtherPageShown)) DrawCgaMixedGlyph(m, offset, value);
        return;
    }
    uint16_t screenPage = kEgaScreenPage1;
    if (DualPageHires(m)) {
        if (!m.video.dualPagesCurrent) {
            FullRedraw(m);
            return;
        }
        screenPage = kDualScreenPage;
    } else if (m.video.displayState & kOtherPageShown) {
        return;
    }
    DrawEgaMixedGlyph(m, offset, value, screenPage);
}

// A text-page byte is drawn as text while text is shown and the other page is
// not; in graphics, as lo-res blocks, or in mixed mode's rows 20-23 as text.
template <uint16_t kPage, uint8_t kOtherPageShown, uint16_t kDualScreenPage>
void TextPageWrite(Machine& m, uint16_t address, uint8_t value) {
    m.memory.apple[address] = value;
    if (m.run.debuggerActive) return;
    uint8_t state = m.video.displayState;
    auto offset = static_cast<uint16_t>(address - kPage);
    bool mixedRow = (state & kMixed) && TextInMixedRows(offset);
    if (state & kHires) {
        if ((state & kGraphics) && mixedRow) DrawHiresMixedText<kPage, kOtherPageShown, kDualScreenPage>(m, offset, value);
        if (state & kGraphics) return;
    }
    if (state & kOtherPageShown) return;
    if (state & kText) {
        DrawTextByte(m, offset, value);
    } else if (mixedRow) {
        DrawMixedTextCell(m, offset, value);
    } else {
        DrawLoresByte(m, offset, value);
    }
}

template <uint16_t kPage, uint8_t kHidden, bool kHold>
void CgaHiresPageWrite(Machine& m, uint16_t address, uint8_t value) {
    m.memory.apple[address] = value;
    if (m.run.debuggerActive || (m.video.displayState & kHidden)) return;
    auto offset = static_cast<uint16_t>(address - kPage);
    if ((m.video.displayState & kMixed) && HiresInMixedRows(offset)) return;  // under the text
    if (!kHold) {
        DrawCgaHiresByte(m, offset, value);
    } else {
        HoldHiresByte(m, offset, value, [] { return true; });
    }
}

// Out of line, so that the held stores need not make room for it.
[[gnu::noinline]] void DrawEgaHiresByteNow(Machine& m, uint16_t pageOffset, uint8_t value, uint16_t screenPage) {
    DrawEgaHiresByte(m, pageOffset, value, screenPage);
}

// Without DualPageHires only the visible page is drawn, into screen page 1;
// with it each Apple page is drawn into its own screen page whichever is shown.
template <uint16_t kPage, uint8_t kOtherPageShown, uint16_t kDualScreenPage, bool kHold>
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
    auto offset = static_cast<uint16_t>(address - kPage);
    if ((state & kMixed) && HiresInMixedRows(offset)) return;  // under the text
    if (!kHold) {
        DrawEgaHiresByte(m, offset, value, screenPage);
    } else {
        // Held only where the drawing goes straight to the planes: what it
        // leaves then does not depend on the registers it changes.
        auto planar = [&m] { return Adapter(m).MergesPlanePairsDirectly(kEgaScreenSegment); };
        if (!HoldHiresByte(m, static_cast<uint16_t>(offset + (screenPage - kEgaScreenPage1)), value, planar)) {
            DrawEgaHiresByteNow(m, offset, value, screenPage);
        }
    }
}

}  // namespace

void TextPage1Write(Machine& m, uint16_t address, uint8_t value) {
    TextPageWrite<kTextPage1, kPage2, kEgaScreenPage1>(m, address, value);
}
void TextPage2Write(Machine& m, uint16_t address, uint8_t value) {
    TextPageWrite<kTextPage2, kPage1, kEgaScreenPage2>(m, address, value);
}
template <bool kHold>
void CgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value) {
    CgaHiresPageWrite<kHiresPage1, kPage2 | kText | kLores, kHold>(m, address, value);
}
template <bool kHold>
void CgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value) {
    CgaHiresPageWrite<kHiresPage2, kPage1 | kText | kLores, kHold>(m, address, value);
}
template <bool kHold>
void EgaHiresPage1Write(Machine& m, uint16_t address, uint8_t value) {
    EgaHiresPageWrite<kHiresPage1, kPage2, kEgaScreenPage1, kHold>(m, address, value);
}
template <bool kHold>
void EgaHiresPage2Write(Machine& m, uint16_t address, uint8_t value) {
    EgaHiresPageWrite<kHiresPage2, kPage1, kEgaScreenPage2, kHold>(m, address, value);
}

template void CgaHiresPage1Write<false>(Machine&, uint16_t, uint8_t);
template void CgaHiresPage1Write<true>(Machine&, uint16_t, uint8_t);
template void CgaHiresPage2Write<false>(Machine&, uint16_t, uint8_t);
template void CgaHiresPage2Write<true>(Machine&, uint16_t, uint8_t);
template void EgaHiresPage1Write<false>(Machine&, uint16_t, uint8_t);
template void EgaHiresPage1Write<true>(Machine&, uint16_t, uint8_t);
template void EgaHiresPage2Write<false>(Machine&, uint16_t, uint8_t);
template void EgaHiresPage2Write<true>(Machine&, uint16_t, uint8_t);

}  // namespace a2
