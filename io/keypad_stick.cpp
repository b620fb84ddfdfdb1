#include "io/keypad_stick.h"

#include <algorithm>

#include "core/machine.h"

namespace a2 {

namespace {

constexpr uint16_t kFarLeftOrUp = 0x0000;
constexpr uint16_t kFarRightOrDown = 0xFFFF;

bool Option(const Machine& m, uint8_t flag) { return m.stick.flags & flag; }

void PressAxis(uint16_t& position, uint16_t centre, int direction, bool snap) {
    if (snap)
        position = direction < 0 ? kFarLeftOrUp : kFarRightOrDown;
    else
        position = direction < 0 ? std::min(position, centre) : std::max(position, centre);
}

}  // namespace

void MoveStick(Machine& m, int dx, int dy, bool pressed) {
    auto& s = m.stick;
    if (!pressed) {
        if (!Option(m, kSpringOption)) return;
        if (dx) s.x = s.xCentre;
        if (dy) s.y = s.yCentre;
        return;
    }
    bool snap = Option(m, kSnapOption);
    if (!snap && !Option(m, kStopAtCentreOption)) return;
    // A key along one axis snaps the other one back to its centre unless told not to.
    if (snap && !Option(m, kKeepOtherAxisOption)) {
        if (!dx) s.x = s.xCentre;
        if (!dy) s.y = s.yCentre;
    }
    if (dx) PressAxis(s.x, s.xCentre, dx, snap);
    if (dy) PressAxis(s.y, s.yCentre, dy, snap);
}

void CentreStick(Machine& m) {
    m.stick.x = m.stick.xCentre;
    m.stick.y = m.stick.yCentre;
}

namespace {

// Upward the centre and position stop at $FFFF; downward the centre stops at 1
// and the position at 0.
void ShiftCentre(uint16_t& centre, uint16_t& position, int step) {
    centre = static_cast<uint16_t>(std::clamp(centre + step, 1, 0xFFFF));
    position = static_cast<uint16_t>(std::clamp(position + step, 0, 0xFFFF));
}

}  // namespace

void ShiftHorizontalCentre(Machine& m, int step) { ShiftCentre(m.stick.xCentre, m.stick.x, step); }
void ShiftVerticalCentre(Machine& m, int step) { ShiftCentre(m.stick.yCentre, m.stick.y, step); }

void NumLockStickAction(Machine& m, uint8_t modifiers) {
    auto& s = m.stick;
    switch (modifiers) {
        case 0:  // the mode was just switched on
            s.flags &= static_cast<uint8_t>(~(kButton0Pressed | kButton1Pressed));
            break;
        case kShiftHeld: s.flags ^= kSnapOption; break;
        case kAltHeld: s.flags ^= kSpringOption; break;
        case kCtrlHeld: s.flags ^= kKeepOtherAxisOption; break;
        case kCtrlHeld | kAltHeld: s.flags ^= kStopAtCentreOption; break;
        case kCtrlHeld | kAltHeld | kShiftHeld:
            s.x = s.y = s.xCentre = s.yCentre = kStickCentre;
            s.flags = kSnapOption;
            break;
        default: break;  // Ctrl+Shift, Alt+Shift
    }
}

}  // namespace a2

