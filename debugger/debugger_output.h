// Printing into the debugger's windows in the colours of its scheme.
#pragma once
#include <string_view>

#include "console/format_output.h"
#include "debugger/debugger_state.h"

namespace a2 {

struct Machine;

void Print(Machine& m, std::string_view format, FormatArguments arguments = {});
void UseColour(Machine& m, ColourSlot slot);
uint16_t Colour(const Machine& m, ColourSlot slot);

// Draws one pane: remembers the current window, selects the pane with its
// foreground and the scheme's background, clears it and homes the cursor; the
// remembered window is selected again when the drawing ends.
class PaneDrawing {
public:
    PaneDrawing(Machine& m, TextWindow& pane, ColourSlot foreground);
    ~PaneDrawing();
    PaneDrawing(const PaneDrawing&) = delete;
    PaneDrawing& operator=(const PaneDrawing&) = delete;

private:
    Machine& m_;
    TextWindow* remembered_;
};

}  // namespace a2
