// The panes of the debugger screen other than the code pane (unassembler.h).
#pragma once

namespace a2 {

struct Machine;

void DrawTitle(Machine& m);
void DrawDataPane(Machine& m);
void DrawPcLine(Machine& m);
void DrawRegisterLine(Machine& m);
void DrawStackPane(Machine& m);

// Every pane, title included, as on entry.
void DrawAllPanes(Machine& m);
// Every pane but the title, as after each traced instruction.
void DrawChangingPanes(Machine& m);

// Keeps the code page as last drawn when the PC lies on it above its last row;
// otherwise the page starts at the PC.
void PlaceCodePage(Machine& m);

// The next code pane drawing starts from the page's first row again.
void RedrawCodePageInPlace(Machine& m);
// Redraws what a change to memory can affect: data, code and stack panes.
void RefreshMemoryPanes(Machine& m);

}  // namespace a2
