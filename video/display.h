// The Apple display on the PC's display adapter: initialisation, the PC mode
// for the current display state, the flip to and from the debugger's text
// screen, and the exit mode.
#pragma once
#include <cstdint>

#include "pc/adapter_choice.h"

namespace a2 {

struct Machine;

// Detects the adapter family, installs its video routines and shows the Apple display.
void InitDisplay(Machine& m);
// Back to 80 x 25 text, if the display was set up.
void RestoreDisplay(Machine& m);

// Emulation thread, outside the debugger: changes the rendering (and with it
// the PC's card, unless the monitor is chosen) and shows the Apple display.
void SelectAdapter(Machine& m, AdapterChoice choice);
// The window key's order: ega-enhanced, ega, cga, monitor, and round again.
AdapterChoice NextAdapter(AdapterChoice choice);

// Puts the adapter into the PC mode for DisplayState and draws the visible page.
void ShowAppleDisplay(Machine& m);
// The debugger's 40 x 25 text screen (cleared, blinking off) and back.
void EnterDebuggerScreen(Machine& m);
void LeaveDebuggerScreen(Machine& m);

// Redraws the whole visible Apple screen (EGA with DualPageHires in hi-res: both
// hi-res pages) from emulated memory.
void FullRedraw(Machine& m);

// Adapter operations shared by the video code and the debugger.
void BlinkOff(Machine& m);  // attribute bit 7: bright background
void BlinkOn(Machine& m);   // attribute bit 7: blink
void SetDisplayStart(Machine& m, uint16_t offset);
void SetApplePalette(Machine& m);  // EGA: the palette for DisplayState
void InitParityPlane(Machine& m);  // EGA: mode 0Dh, plane 1 = x parity in both hi-res pages

// Called by the timer tick every other tick: changes to a rendering asked for
// (outside the debugger) and hands the picture to the presenter.
void PublishFrame(Machine& m);

}  // namespace a2
